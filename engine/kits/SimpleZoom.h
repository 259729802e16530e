#pragma once
// The interface kit's zoom view: it scales a content element about a point of the view, by a
// player's pinch while its touch input is on, or animated to a value. The zoom is the content's
// scale; every value it takes is held between the minimum and the maximum.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace engine::kits {

class SimpleZoom : public Component {
public:
    // The element the zoom scales.
    Ref<ui::RectTransform> content;
    // Whether a player's pinch reaches the zoom.
    bool useTouchInput = true;
    // The point of the view (0..1 of its rectangle) that stays still while the zoom changes.
    Vector2 zoomPivot{0.5f, 0.5f};

    float minZoom() const { return minZoom_; }
    float maxZoom() const { return maxZoom_; }
    float currentZoom() const { return zoom_; }
    // A minimum above the maximum (or the other way round) moves the other bound with it.
    void SetMinZoom(float value);
    void SetMaxZoom(float value);
    // Jumps to a zoom, ending an animated one.
    void SetCurrentZoom(float value);
    // Zooms to a value over a time (seconds of real time; at once for 0 or less).
    void ZoomTo(float value, float duration);
    bool isZooming() const { return animating_; }
    // A player's pinch multiplies the zoom by the factor; only while touch input is on and the
    // view is active. Returns whether the zoom took it.
    bool Pinch(float factor);

    void Update() override;

private:
    float Clamp(float value) const;
    void Apply(float zoom);

    float minZoom_ = 1, maxZoom_ = 4, zoom_ = 1;
    float from_ = 1, to_ = 1, elapsed_ = 0, duration_ = 0;
    bool animating_ = false;
};

}  // namespace engine::kits
