#pragma once
// The geometry a mesh collider is built from: vertices in the object's local space and triangles as
// triples of vertex indices, front faces wound so that Cross(b - a, c - a) points out of them.
#include <vector>

#include "engine/math/Vector3.h"

namespace engine {

struct CollisionMesh {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
};

}  // namespace engine
