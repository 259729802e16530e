#pragma once
#include "Utilities/SingletonComponent.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/Image.h"

// The splash scene's one component: fades the logo and the loading mark in, then brings the game's
// state up in a fixed order and loads the main menu.
class SplashScreenManager : public engine::Component {
public:
    // Authored; faded to full opacity from their authored alpha.
    engine::Ref<engine::ui::Image> logoImage;
    engine::Ref<engine::ui::Image> loadingImage;

    void Awake() override;
    void Start() override;

    engine::Routine LoadSceneIE();

private:
    bool isInitializedLoginInfo = false;
    bool isInitializedLocalData = false;
};
