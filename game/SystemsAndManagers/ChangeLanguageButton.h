#pragma once
// A language button: switches to its language and shows whether that language is the active one.
#include "SystemsAndManagers/LanguageType.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"

class ChangeLanguageButton : public engine::Component {
public:
    engine::Color activatedColor{0.3272072f, 0.3776414f, 0.4056604f, 1.0f};
    engine::Color inactivatedColor{0.125712f, 0.1965144f, 0.2358491f, 1.0f};
    LanguageType nextLanguage = LanguageType::English;

    // The button on the same object, looked up on first use.
    engine::ui::Button* Button();

    void SetButtonColor();
    // Bound to the button's click.
    void OnClickLanguage();
    void OnChangedLanguage();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<engine::ui::Button> button;
};
