#pragma once
// Builds a flat-shaded mesh face by face and writes it in the model data form the game reads.
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace cargen {

// Numbers written to the data are rounded to this many decimals, so the output does not depend on
// the last bits of the maths library.
double Round(double value, int decimals = 4);

class MeshBuilder {
public:
    // extents: the size of the box the texture coordinates are projected from.
    MeshBuilder(std::string name, int subMeshCount, engine::Vector3 extents);

    // A flat convex polygon, wound so that its front faces `outward`.
    void Face(int subMesh, std::vector<engine::Vector3> points, engine::Vector3 outward);
    // A box; rotation about the x axis in degrees.
    void Box(int subMesh, engine::Vector3 center, engine::Vector3 size, double angleXDeg = 0);
    // A convex profile in the (z, y) plane pushed along x from x0 to x1, with its two caps.
    void Extrude(int subMesh, const std::vector<engine::Vector2>& profileZY, double x0, double x1);

    engine::Json ToJson() const;

private:
    engine::Vector2 Project(engine::Vector3 p, engine::Vector3 normal) const;

    std::string name_;
    engine::Vector3 extents_;
    std::vector<engine::Vector3> vertices_;
    std::vector<engine::Vector2> uv_;
    std::vector<std::vector<int>> subMeshes_;
};

}  // namespace cargen
