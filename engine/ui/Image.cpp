/*
 * Clamps the fill amount so that the shown part stays within 0..1.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"

namespace engine::ui {

void Image::SetFillAmount(float value) {
    fillAmount_ = Mathf::Clamp01(value);
}

}  // namespace engine::ui
