#pragma once
// A text sticker's picture: a canvas holding one text, drawn by a camera into the render texture
// that the decal painter uses as its shape mask. The text is drawn white on transparent black with
// FreeType from the font's face files (bold and italic from their own faces, made from the regular
// face when the font has none), centred, and made smaller until it fits the picture.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"

namespace engine::kits {

class DecalText : public Component {
public:
    DecalText();
    ~DecalText() override;

    Ref<ui::Canvas> canvas;
    Ref<ui::Text> textComponent;
    Ref<Camera> camera;

    // The current text.
    std::string Text() const;
    // Enables or disables the canvas.
    void SetActive(bool active);
    // The camera's target (none clears it).
    void SetCameraRenderTexture(std::shared_ptr<RenderTexture> target);
    // Text, font and character spacing, then the bold and italic style flags, each only when it
    // differs from what the text has.
    void SetText(const std::string& text, std::shared_ptr<const ui::Font> font, bool bold, bool italic,
                 float characterSpacing);

    // Draws the canvas into the camera's target now; nothing without a target, with the canvas
    // disabled or the object inactive. The setters above draw by themselves.
    void Render();

    void OnEnable() override;

private:
    struct FreeType;
    std::unique_ptr<FreeType> freeType_;
};

}  // namespace engine::kits
