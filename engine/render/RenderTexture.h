#pragma once
// A picture cameras draw into. Headless, its colour buffer is a CPU picture that exists between
// Create and Release.
#include <memory>

#include "engine/render/Texture.h"
#include "engine/render/Texture2D.h"

namespace engine {

enum class RenderTextureFormat { ARGB32 = 0, Depth = 1, ARGBHalf = 2, Default = 7 };

class RenderTexture : public Texture {
public:
    // depth: bits of the depth buffer (0, 16 or 24).
    RenderTexture(int width, int height, int depth, RenderTextureFormat format = RenderTextureFormat::ARGB32);

    int depth() const { return depth_; }
    RenderTextureFormat format() const { return format_; }

    // Makes the colour buffer (transparent black); true when it exists afterwards.
    bool Create();
    bool IsCreated() const { return colour_ != nullptr; }
    // Frees the colour buffer; Create makes it anew.
    void Release();
    // Fills the colour buffer, creating it when needed.
    void Clear(Color color);
    // The colour buffer; none while released.
    Texture2D* colorBuffer() const { return colour_.get(); }

private:
    int depth_;
    RenderTextureFormat format_;
    std::unique_ptr<Texture2D> colour_;
};

}  // namespace engine
