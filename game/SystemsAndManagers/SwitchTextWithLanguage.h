#pragma once
// Keeps the text element (or, without one, the world text) of its object showing one key's text in
// the current language.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Text.h"

class LanguageManager;

class SwitchTextWithLanguage : public engine::Component {
public:
    // Authored.
    std::string id;
    std::vector<std::string> params;
    bool isAllUppercase = false;
    // Taken when the component starts.
    engine::Ref<engine::ui::Text> text;
    // The world text of its object, used when it has no interface text.
    engine::Ref<engine::TextMesh> textMesh;
    engine::Ref<LanguageManager> languageManager;

    void UpdateText();
    void OnChangedLanguage();

    void Start() override;
    void OnDestroy() override;
};
