#pragma once
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"

// Builds flat grid meshes, such as the ones ground-conforming projectors drop onto the ground.
class CreatePlane : public engine::Component {
public:
    enum class Orientation : int { Horizontal = 0, Vertical = 1 };
    enum class AnchorPoint : int {
        TopLeft = 0,
        TopHalf = 1,
        TopRight = 2,
        RightHalf = 3,
        BottomRight = 4,
        BottomHalf = 5,
        BottomLeft = 6,
        LeftHalf = 7,
        Center = 8,
    };

    int widthSegments = 1;
    int lengthSegments = 1;
    float width = 1;
    float length = 1;
    Orientation orientation = Orientation::Horizontal;
    AnchorPoint anchor = AnchorPoint::Center;
    bool createAtOrigin = true;
    engine::Ref<engine::Camera> cam;
    engine::Ref<engine::Camera> lastUsedCam;

    // A mesh named "Plane" of (widthSegments + 1) × (lengthSegments + 1) vertices, row by row, with
    // texture coordinates over the whole grid. None (and an error line) for fewer than one segment
    // either way.
    static std::shared_ptr<engine::Mesh> CreateMesh(int widthSegments, int lengthSegments, float width,
                                                    float length, AnchorPoint anchor,
                                                    Orientation orientation);
};
