#pragma once
// The mesh-painting kit's paint manager: paints wait in its queue until Process draws them, in the
// order they were asked for, into the painted textures on the CPU. Every paint drawn is written to
// the draw log.
//
// A decal is drawn into a painted texture through the paintable mesh's texture coordinates: each
// triangle of the texture's sub-mesh that faces the decal is clipped to the decal's box and the
// texels it covers take the decal's colour, blended over what they hold. A texel takes one decal
// once, also where two triangles share it.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture.h"

namespace engine::kits {

class DecalPainter;
class Paintable;

// One paint the manager drew.
struct PaintDraw {
    enum class Kind { Decal, Clear };
    Kind kind = Kind::Decal;
    // The painter's object name (empty for a clear) and the painted object's name.
    std::string painter;
    std::string target;
    int slot = 0;
    Color color;
    bool textured = false;
    bool masked = false;
    // Texels the paint changed.
    int texels = 0;
};

class PaintManager : public Component {
public:
    // The manager of the loaded scenes, made in the active scene when there is none.
    static PaintManager& Get();

    // Draws every queued paint, in order.
    void Process();
    // Paints waiting for Process.
    int pendingCount() const { return static_cast<int>(pending_.size()); }

    void QueueDecal(const DecalPainter& painter);
    void QueueClear(Paintable& paintable, Color color);

    // The last kDrawLogLength paints drawn, oldest first.
    static constexpr size_t kDrawLogLength = 4096;
    const std::deque<PaintDraw>& drawLog() const { return drawLog_; }
    void ClearDrawLog() { drawLog_.clear(); }

private:
    struct Pending {
        PaintDraw::Kind kind;
        std::string painter;
        Ref<Paintable> clearTarget;
        Color color;
        // The decal's box in the world as it stood when the paint was asked for.
        Vector3 position;
        Quaternion rotation;
        Vector3 size;
        std::shared_ptr<const Texture> texture, shape;
    };
    void DrawDecal(const Pending& paint, Paintable& target);

    std::vector<Pending> pending_;
    void Log(PaintDraw draw);
    std::deque<PaintDraw> drawLog_;
};

}  // namespace engine::kits
