#pragma once
#include "engine/core/GameObject.h"

class GarageScreen;
class TuningMenuDecalPaint;

// What an editor would have authored for the sticker editor of the tuning garage: its panel among
// the tuning menus (the sticker catalogue, the list of the car's stickers, the colour picker, the
// text panel, the view buttons, apply and remove), the transform gizmo in the garage and the
// templates of the rows and of the live decal.
namespace StickerWindows {
// The templates' resource paths.
constexpr const char* kStickerRowTemplate = "StickerEditor/StickerRow";
constexpr const char* kCurrentStickerRowTemplate = "StickerEditor/CurrentStickerRow";
constexpr const char* kFontOptionTemplate = "StickerEditor/FontOption";
constexpr const char* kLiveDecalTemplate = "StickerEditor/LiveDecal";
// The layer of the gizmo's handles.
constexpr int kGizmoLayer = 8;

// The editor's panel under the tuning menus' root, listed in the screen's tuning menus; the gizmo
// joins the root's scene.
TuningMenuDecalPaint& BuildStickerMenu(engine::GameObject& menusRoot, GarageScreen& screen);
}  // namespace StickerWindows
