#pragma once
#include <string>
#include <vector>

#include "Utilities/ScriptableObjectSingletonComponent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"

// The wheel catalogue (data asset "WheelDatabase"): the wheel models a car can be fitted with.
class WheelDatabase : public ScriptableObjectSingletonComponent<WheelDatabase> {
public:
    struct ChangableWheel {
        // Resource path of the wheel's template (a WheelPrefab on its root).
        std::string wheelPrefab;
        // The wheelId of that template's WheelPrefab.
        std::string wheelId;
        // A copy of the template; none when it is not registered.
        engine::GameObject* Instantiate(engine::Transform* parent = nullptr) const;
    };

    std::vector<ChangableWheel> wheels;

    // The first row whose template carries the id; none when no row does.
    const ChangableWheel* FindWheel(const std::string& wheelId) const;
};

void from_json(const engine::Json& j, WheelDatabase::ChangableWheel& row);
void from_json(const engine::Json& j, WheelDatabase& database);
