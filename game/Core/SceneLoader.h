#pragma once
#include <string>

#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/math/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// Changes scene behind the loading screen: music fade-out, the nearly empty loading scene, asset
// unloading, then the target's asynchronous load with a percentage. Survives scene changes.
class SceneLoader : public SingletonComponent<SceneLoader> {
public:
    // Authored on the loader's object.
    engine::Ref<engine::GameObject> loadingCanvas;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::ui::SpriteHandle citySprite;
    engine::ui::SpriteHandle mountainSprite;
    engine::ui::SpriteHandle racetrackSprite;
    engine::Ref<engine::ui::Text> loadingText;
    engine::Ref<engine::ui::Image> varnholtLogo;
    engine::Ref<engine::ui::Text> mapNameText;
    engine::Ref<engine::ui::Text> gameModeText;
    engine::Color cityLogoColor{0, 0, 0, 1};
    engine::Color mountainLogoColor{1, 1, 1, 1};
    engine::Color racetrackLogoColor{1, 1, 1, 1};

    // Finds the scene's build index by name or path; an unknown name is an error naming it.
    void ChangeScene(const std::string& sceneName);
    // Returns at once; a change already running makes this call do nothing but log.
    void ChangeScene(int sceneIndex);
    void SetUIElements();

    // The whole percentage shown for an engine load progress ("%0" to "%100").
    static int PercentOf(float progress);
    bool isChanging() const { return changing_; }

private:
    engine::Routine LoadAsynchronously(int sceneIndex);
    bool changing_ = false;
};
