#pragma once
// A lens flare drawn where its object is seen from the camera; brightness 0 shows nothing.
#include <string>

#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class LensFlare : public Component {
public:
    float brightness() const { return brightness_; }
    void SetBrightness(float value) { brightness_ = value; }
    Color color() const { return color_; }
    void SetColor(Color value) { color_ = value; }
    // How fast the flare fades in and out when it is hidden or shown.
    float fadeSpeed() const { return fadeSpeed_; }
    void SetFadeSpeed(float value) { fadeSpeed_ = value; }
    // The name of the flare picture set.
    const std::string& flare() const { return flare_; }
    void SetFlare(std::string value) { flare_ = std::move(value); }

private:
    float brightness_ = 1;
    Color color_ = Color::white();
    float fadeSpeed_ = 3;
    std::string flare_;
};

}  // namespace engine
