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
    ::ServerRegion::Region ServerRegion() const { return serverRegion_; }
    void SetServerRegion(::ServerRegion::Region value);

    template <typename V>
    void VisitMembers(V& v) {
        v.Member(
            "ServerRegion", [this] { return ServerRegion(); },
            [this](::ServerRegion::Region x) { SetServerRegion(x); });
    }

private:
    ::ServerRegion::Region serverRegion_ = ::ServerRegion::Region::Europe;
};

}  // namespace SaveSystemDataArchitecture
