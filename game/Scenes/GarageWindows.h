#pragma once
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/math/Vector2.h"

class ColorPicker;
class GarageScreen;
class MainScreen;

// What an editor would have authored for the garage of the main menu: the three garages'
// surroundings with the car stand, the menu camera with its orbit and its close-up poses, the
// screen fader, and the garage screen with its tabs, action buttons, figures and tuning menus.
namespace GarageWindows {
// The garage's scene objects (manager, surroundings, camera, the interface's event system, fader).
void AddGarage(engine::Scene& scene, engine::GameObject& canvas);
// The garage screen under `parent`; still to be listed in the scene's ScreenManager.
GarageScreen& BuildGarageScreen(engine::GameObject& parent);
// A tuning menu's colour panel: a hue, saturation and lightness box and a hue, saturation and value
// box, three sliders each, with the two mode buttons.
ColorPicker& BuildColorPicker(engine::GameObject& parent, engine::Vector2 position);
// The main screen's button that opens the garage.
void AddGarageButton(MainScreen& mainScreen);
}  // namespace GarageWindows
