/*
 * Holds the player's multiplayer region in a Reported field, so that only a differing value raises
 * the change report, and lists it for the JSON form.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Core/ServerRegion.h"
#include "SystemsAndManagers/SaveSystem/RecordValues.h"

namespace SaveSystemDataArchitecture {

// Multiplayer choices.
class NetworkData {
public:
    // The multiplayer region the player chose.
    ::ServerRegion::Region ServerRegion() const { return serverRegion_.Get(); }
    void SetServerRegion(::ServerRegion::Region value) { serverRegion_.Set(value); }

    template <typename V>
    void VisitMembers(V& v) {
        VisitField(v, "ServerRegion", serverRegion_);
    }

private:
    // Europe stays in force until a region is set or loaded.
    Reported<::ServerRegion::Region> serverRegion_{::ServerRegion::Region::Europe};
};

}  // namespace SaveSystemDataArchitecture
