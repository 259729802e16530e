#pragma once
#include "MainMenu/GarageType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector2.h"

class ColorPicker;
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui
class GarageScreen;
class MainScreen;

// What an editor would have authored for the garage of the main menu: the three garages'
// surroundings with the car stand, the menu camera with its orbit and its close-up poses, the
// screen fader, and the garage screen with its tabs, action buttons, figures and tuning menus.
namespace GarageWindows {
// The scenes the garages' surroundings are in, each the name of the multi-scene loader's child for
// that garage: the player's own garage is the main menu's scene, the store and tuning are scenes
// of their own loaded beside it.
inline constexpr const char* kMyGarageSceneName = "MainMenu";
inline constexpr const char* kCarStoreSceneName = "Garage_CarStore";
inline constexpr const char* kTuningSceneName = "Garage_Tuning";

// The main screen's garage button and the spinner on it.
struct GarageButton {
    engine::ui::Button& button;
    engine::ui::Image& loadingImage;
};

// The garage's scene objects (manager, the multi-scene loader with one child per garage, the own
// garage's surroundings, camera, the interface's event system, fader). The loader blocks the
// garage button and turns its spinner while the other garages' scenes load.
void AddGarage(engine::Scene& scene, engine::GameObject& canvas, const GarageButton& garageButton);
// A garage's surroundings under `parent`: the floor the shown car stands on, in the garage's colour.
void AddSurroundings(engine::GameObject& parent, GarageType garage);
// The garage screen under `parent`; still to be listed in the scene's ScreenManager.
GarageScreen& BuildGarageScreen(engine::GameObject& parent);
// A tuning menu's colour panel: a hue, saturation and lightness box and a hue, saturation and value
// box, three sliders each, with the two mode buttons.
ColorPicker& BuildColorPicker(engine::GameObject& parent, engine::Vector2 position);
// The main screen's button that opens the garage, with its loading spinner (hidden).
GarageButton AddGarageButton(MainScreen& mainScreen);
}  // namespace GarageWindows
