#pragma once
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

// The scene object whose position and scale give the ground rectangle the mini-map shows.
class MiniMapSafeArea : public engine::Component {
public:
    // The world bounds of the object's mesh, taken when it starts.
    engine::Bounds bounds;
    engine::Ref<engine::Transform> leftUpCorner, rightUpCorner, leftDownCorner, rightDownCorner;

    void Start() override;
};
