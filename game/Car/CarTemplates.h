#pragma once
#include <string>

#include "engine/core/Json.h"

class MaterialPickerForRenderer;
namespace engine {
class GameObject;
}

// The car, wheel and spoiler templates: each is built from its model data asset (ModelTemplate) and
// wired with the game's components. A car's data holds, besides the model, a "car" section: its
// "carInfo" asset, the material pickers ({"object": path under the root, "slots": [i, ...]}) of the
// body paint, glass, neon and lamps, the "spoilersParent" mount (absent on cars without one), the
// four "wheelModels" (front left, front right, rear left, rear right), "positionOfIdCard" and the
// "vehicle" figures (mass, engine torque, top speed, brake torque, gear shifting delay, steering).
class CarTemplates {
public:
    // Registers a template under the resource path of every catalogue car, wheel and spoiler that
    // has none yet. The model data is read at the first copy.
    static void EnsureRegistered();
    // The text under `key` in a part template's data, read without building it ("" when absent).
    static std::string PartIdOf(const std::string& templatePath, const char* key);
    // The renderer and slots a picker entry of the data names on a built copy.
    static MaterialPickerForRenderer ReadPicker(const engine::Json& entry, engine::GameObject& root);
};
