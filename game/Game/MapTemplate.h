#pragma once
#include <string>
#include <vector>

#include "Car/ModelTemplate.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

// A map's data asset ("Maps/Map_City"): its ground, roads, buildings, barriers and border as a
// model, and the map's own sections: the drivable area, the spawn points, the traffic lanes with
// their turners and the names of the parents for levels, event areas and pickups.
class MapTemplate {
public:
    struct Pose {
        engine::Vector3 position;
        engine::Quaternion rotation;
    };
    struct Lane {
        std::string name;
        std::vector<engine::Vector3> points;
        bool loop = true;
        int opposite = -1;
    };
    struct Turner {
        std::string name;
        Pose pose;
        engine::Vector3 size;
    };

    // Throws std::runtime_error naming the path when the data is missing or malformed.
    explicit MapTemplate(const std::string& resourcePath);

    const ModelTemplate& model() const { return model_; }
    engine::Vector3 areaMin, areaMax;
    std::vector<Pose> freeDriveSpawnPoints;
    std::vector<Pose> multiplayerSpawnPoints;
    std::vector<Lane> lanes;
    std::vector<Turner> turners;
    std::vector<std::string> parents;

private:
    ModelTemplate model_;
};
