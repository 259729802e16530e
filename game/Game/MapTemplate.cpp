/*
 * Reads a map's data asset into typed members, once, while the object is built. The model is
 * loaded first in the initializer list, and the sections the model does not cover are then copied
 * out of the JSON it holds. That load runs before the try block, so its own exceptions pass on
 * unwrapped.
 */
#include "Game/MapTemplate.h"

#include <stdexcept>

namespace {
engine::Vector3 Vec(const engine::Json& v) {
    return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

MapTemplate::Pose PoseOf(const engine::Json& j) {
    return {Vec(j.at("position")), engine::Quaternion::Euler(Vec(j.at("rotation")))};
}
}  // namespace

MapTemplate::MapTemplate(const std::string& resourcePath) : model_(resourcePath) {
    try {
        const engine::Json& data = model_.data();
        const auto& area = data.at("area");
        // The asset gives the area as pairs of x and z, so the second number goes to z and y stays
        // 0: min [-500, -300] becomes (-500, 0, -300).
        areaMin = {area.at("min").at(0).get<float>(), 0, area.at("min").at(1).get<float>()};
        areaMax = {area.at("max").at(0).get<float>(), 0, area.at("max").at(1).get<float>()};
        const auto& spawns = data.at("spawnPoints");
        for (const auto& p : spawns.at("freeDrive")) freeDriveSpawnPoints.push_back(PoseOf(p));
        for (const auto& p : spawns.at("multiplayer")) multiplayerSpawnPoints.push_back(PoseOf(p));
        const auto& traffic = data.at("traffic");
        for (const auto& l : traffic.at("lanes")) {
            Lane lane{
                l.at("name").get<std::string>(), {}, l.at("loop").get<bool>(), l.at("opposite").get<int>()};
            for (const auto& p : l.at("points")) lane.points.push_back(Vec(p));
            lanes.push_back(std::move(lane));
        }
        // A turner's position and rotation sit beside its name and size, so the same entry is
        // passed to PoseOf.
        for (const auto& t : traffic.at("turners"))
            turners.push_back({t.at("name").get<std::string>(), PoseOf(t), Vec(t.at("size"))});
        parents = data.at("parents").get<std::vector<std::string>>();
    } catch (const std::exception& e) {
        // A missing key or wrong type throws from the JSON library without naming the asset, so
        // the path is added here.
        throw std::runtime_error("MapTemplate " + resourcePath + ": " + e.what());
    }
}
