#pragma once
// How the map and level files write their numbers and pieces: coordinates to the centimetre,
// headings as Euler angles about the vertical axis, and plain coloured materials.
#include <string>

#include "MeshBuilder.h"
#include "engine/core/Json.h"
#include "engine/math/Vector3.h"

namespace mapgen::json {

inline double Cm(float value) {
    return cargen::Round(value, 2);
}
inline engine::Json Vec(engine::Vector3 v) {
    return engine::Json::array({Cm(v.x), Cm(v.y), Cm(v.z)});
}
inline engine::Json Yaw(float yaw) {
    return engine::Json::array({0, Cm(yaw), 0});
}
inline engine::Json Material(const std::string& name, const std::string& color) {
    return {{"name", name}, {"shader", "Standard"}, {"colors", {{"_Color", color}}}};
}

}  // namespace mapgen::json
