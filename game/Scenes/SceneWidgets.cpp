/*
 * Makes the basic interface elements from which the scene builders compose their windows. The
 * element builders create a named child, place it, add its components and return a reference, so
 * the caller can go on wiring it. LocalizedLabel builds on Label, and the two icon functions share
 * sprites that are kept for the run.
 */
#include "Scenes/SceneWidgets.h"

#include "SystemsAndManagers/SwitchTextWithLanguage.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/ui/Image.h"

namespace SceneWidgets {
namespace ui = engine::ui;

ui::RectTransform& Place(engine::GameObject& object, engine::Vector2 position, engine::Vector2 size) {
    auto& rect = ui::RectTransform::Of(object);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

engine::GameObject& Panel(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                          engine::Vector2 size) {
    engine::GameObject& object = parent.CreateChild(name);
    Place(object, position, size);
    return object;
}

ui::Text& Label(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                engine::Vector2 size, int fontSize) {
    engine::GameObject& object = parent.CreateChild(name);
    Place(object, position, size);
    auto& text = object.AddComponent<ui::Text>();
    text.SetFontSize(fontSize);
    // Captions often lie on top of a button, and the touch has to reach the image below.
    text.SetRaycastTarget(false);
    return text;
}

ui::Text& LocalizedLabel(engine::GameObject& parent, const std::string& name, const std::string& key,
                         engine::Vector2 position, engine::Vector2 size, int fontSize) {
    ui::Text& text = Label(parent, name, position, size, fontSize);
    // No words are set here: the key goes to the component, which shows the text for it.
    text.gameObject().AddComponent<SwitchTextWithLanguage>().id = key;
    return text;
}

ui::Button& MakeButton(engine::GameObject& parent, const std::string& name, engine::Vector2 position,
                       engine::Vector2 size) {
    engine::GameObject& object = parent.CreateChild(name);
    Place(object, position, size);
    auto& image = object.AddComponent<ui::Image>();
    auto& button = object.AddComponent<ui::Button>();
    // The image is added first because the button needs it as its graphic.
    button.SetTargetGraphic(&image);
    return button;
}

namespace {
// Made once in a run.
engine::RuntimeLocal<ui::SpriteHandle> moneyIcon, goldIcon;
}  // namespace

ui::SpriteHandle MoneyIcon() {
    // The first call makes the sprite; later calls return the same handle.
    if (!moneyIcon.get()) moneyIcon = ui::MakeSprite("Icons/Money", {64, 64});
    return moneyIcon;
}

ui::SpriteHandle GoldIcon() {
    if (!goldIcon.get()) goldIcon = ui::MakeSprite("Icons/Gold", {64, 64});
    return goldIcon;
}

}  // namespace SceneWidgets
