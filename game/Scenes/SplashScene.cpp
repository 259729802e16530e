/*
 * Builds the splash scene in three steps: the managers, a canvas with a black backdrop, logo and
 * loading mark, and the SplashScreenManager. The backdrop is the first child so that the artwork
 * draws over it. The manager comes last because it takes the addresses of both images.
 */
#include "Core/SplashScreenManager.h"
#include "Scenes/PersistentManagers.h"
#include "Scenes/SceneBuilders.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

void BuildSplashScene(engine::Scene& scene) {
    AddSplashManagers(scene);

    // The splash art: the logo and the loading mark start transparent and fade in.
    auto& canvas = scene.CreateObject("SplashCanvas");
    canvas.AddComponent<engine::ui::Canvas>();
    auto& background = canvas.CreateChild("Background");
    engine::ui::RectTransform::Of(background).StretchToParent();
    background.AddComponent<engine::ui::Image>().SetColor(engine::Color::black());
    auto& logo = canvas.CreateChild("Logo");
    engine::ui::RectTransform::Of(logo).SetSizeDelta({800, 300});
    auto& logoImage = logo.AddComponent<engine::ui::Image>();
    logoImage.SetSprite(engine::ui::MakeSprite("CurbsideLogo", {800, 300}));
    // White with zero alpha: raising alpha alone reveals the sprite in its own colours.
    logoImage.SetColor({1, 1, 1, 0});
    auto& mark = canvas.CreateChild("LoadingMark");
    engine::ui::RectTransform::Of(mark).SetAnchoredPosition({0, -380});
    // Matches the sprite's 96 by 96, so the mark keeps its proportions.
    engine::ui::RectTransform::Of(mark).SetSizeDelta({96, 96});
    auto& markImage = mark.AddComponent<engine::ui::Image>();
    markImage.SetSprite(engine::ui::MakeSprite("LoadingMark", {96, 96}));
    markImage.SetColor({1, 1, 1, 0});

    auto& splash = scene.CreateObject("SplashScreenManager").AddComponent<SplashScreenManager>();
    splash.logoImage = &logoImage;
    splash.loadingImage = &markImage;
}
