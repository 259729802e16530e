#pragma once
#include <string>

#include "engine/core/Component.h"

// Authoring aid: the path of the object template an object came from. No behaviour while the game runs.
class RePrefable : public engine::Component {
public:
    std::string originalPrefabPathInProject = "Assets/";
};
