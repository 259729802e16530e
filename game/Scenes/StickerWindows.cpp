/*
 * Builds the garage's sticker editor in two halves: a UI panel with the catalogue, the current
 * stickers, the text controls and the buttons, and a scene object with the gizmo, the text
 * renderer and the camera views. BuildStickerMenu first registers the templates, since the lists
 * instantiate their first rows from them. It then adds one TuningMenuDecalPaint, and the helpers
 * fill its fields with pointers to what they make. The render texture created with the text panel
 * is passed on to the text renderer near the end, so the panel has to be built before it.
 */
#include "Scenes/StickerWindows.h"

#include <memory>
#include <string>

#include "Car/CarCustomizationApplier.h"
#include "Scenes/GarageWindows.h"
#include "Scenes/SceneWidgets.h"
#include "UI/MainMenu/CurrentStickersScrollItem.h"
#include "UI/MainMenu/CustomTransformGizmoForStickers.h"
#include "UI/MainMenu/StickerDecalPreview.h"
#include "UI/MainMenu/StickerUIScrollItem.h"
#include "UI/MainMenu/TuningMenuDecalPaint.h"
#include "UI/Windows/GarageScreen.h"
#include "Utilities/CustomDropdown.h"
#include "Utilities/CustomDropdownItem.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/kits/DecalPainter.h"
#include "engine/kits/DecalText.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace StickerWindows {
namespace {
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;
namespace ui = engine::ui;
using namespace SceneWidgets;

// These sizes fit the lists that hold the rows: 180 high in a catalogue strip of 200, and 240 wide
// in a current-stickers list of 280.
constexpr Vector2 kStickerRowSize{180, 180};
constexpr Vector2 kCurrentStickerRowSize{240, 110};

// A picture that takes no touches, shown or hidden as asked.
ui::Image& Picture(GameObject& parent, const std::string& name, Vector2 size, bool shown) {
    GameObject& object = Panel(parent, name, {0, 0}, size);
    auto& image = object.AddComponent<ui::Image>();
    // As a raycast target the picture would catch touches meant for the row's button beneath it.
    image.SetRaycastTarget(false);
    // The object is switched, not the Image, so code that reveals a hidden picture has to activate
    // its object.
    object.SetActive(shown);
    return image;
}

// A row's object: its backdrop, its row component and the button that presses it.
template <typename Row>
Row& RowObject(engine::Scene& scene, const char* name, Vector2 size) {
    // The row starts at the scene's root, and its parent is given when the template is
    // instantiated. Row can be a component type that has a `button` pointer.
    GameObject& object = scene.CreateObject(name);
    Place(object, {0, 0}, size);
    object.AddComponent<ui::Image>().SetColor({0.2f, 0.2f, 0.22f, 1});
    auto& row = object.AddComponent<Row>();
    row.button = &object.AddComponent<ui::Button>();
    return row;
}

// Factory for a catalogue row. The sprite and the text are both centred at y 20 and overlap, while
// the price line sits below them: the sprite covers y -40 to 80 and the currency icon -81 to -49,
// inside the row's -90 to 90.
GameObject& BuildStickerRow(engine::Scene& scene) {
    auto& row = RowObject<StickerUIScrollItem>(scene, "StickerRow", kStickerRowSize);
    GameObject& object = row.gameObject();
    // Made before the other children so that they draw over the highlight. The row keeps the
    // object, not the Image, because selection is shown by activating it.
    row.selectBG = &Picture(object, "SelectBG", kStickerRowSize, false).gameObject();
    row.selectBG->GetComponent<ui::Image>()->SetColor({1, 0.76f, 0.03f, 0.5f});
    row.spriteImage = &Picture(object, "SpriteImage", {120, 120}, true);
    // Picture centres what it makes, so the sprite is placed again here; Place takes the size as
    // well, which is why it is repeated.
    Place(row.spriteImage->gameObject(), {0, 20}, {120, 120});
    row.text = &Label(object, "Text", {0, 20}, {160, 80}, 44);
    row.text->SetText("Abc");
    row.currencyImage = &Picture(object, "CurrencyImage", {32, 32}, true);
    Place(row.currencyImage->gameObject(), {-55, -65}, {32, 32});
    row.currencyValue = &Label(object, "CurrencyValue", {20, -65}, {120, 40}, 26);
    // The button's listener is added when the row wakes, after this factory.
    return object;
}

// Factory for a row of the current-stickers list. The image and the text share the row's centre,
// so a row showing both would have them overlap.
GameObject& BuildCurrentStickerRow(engine::Scene& scene) {
    auto& row = RowObject<CurrentStickersScrollItem>(scene, "CurrentStickerRow", kCurrentStickerRowSize);
    GameObject& object = row.gameObject();
    row.image = &Picture(object, "Image", {90, 90}, true);
    row.text = &Label(object, "Text", {0, 0}, {220, 90}, 28);
    return object;
}

// Factory for one entry of the font dropdown, as large as the closed dropdown itself, 300 by 60,
// so that the entries line up with it.
GameObject& BuildFontOption(engine::Scene& scene) {
    GameObject& object = scene.CreateObject("FontOption");
    Place(object, {0, 0}, {300, 60});
    object.AddComponent<ui::Image>();
    auto& item = object.AddComponent<CustomDropdownItem>();
    item.button = &object.AddComponent<ui::Button>();
    item.text = &Label(object, "Text", {0, 0}, {280, 56}, 30);
    return object;
}

// A flat square facing the camera side of its object (the stickers and the gizmo look into the body).
std::shared_ptr<engine::Mesh> Square() {
    auto mesh = std::make_shared<engine::Mesh>("StickerEditorSquare");
    // The corners run lower left, lower right, upper left, upper right, and the UVs below follow
    // the same order. The sides are one unit long, so an object's local scale is directly the
    // square's size.
    mesh->SetVertices({{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}});
    mesh->SetUVs({{0, 0}, {1, 0}, {0, 1}, {1, 1}});
    // Both triangles wind the same way: for 0, 2, 1 the edges (0, 1, 0) and (1, 0, 0) have the
    // cross product (0, 0, -1), so the square faces -z. Swapping two indices would turn that half
    // to face the other way.
    mesh->SetTriangles({0, 2, 1, 1, 2, 3});
    mesh->RecalculateBounds();
    return mesh;
}

// A handle of the gizmo: a coloured square the player sees and a sphere the pointer grabs.
engine::Collider& Handle(GameObject& parent, const std::string& name, Vector3 at, engine::Color color,
                         float size) {
    GameObject& object = parent.CreateChild(name);
    object.transform().SetLocalPosition(at);
    // Has to be the same layer as in the gizmo's mask, or a pointer test using that mask would
    // miss the handle.
    object.SetLayer(kGizmoLayer);
    auto& sphere = object.AddComponent<engine::SphereCollider>();
    // Half the size makes the sphere as wide as the square: the move handle's 0.24 gives a radius
    // of 0.12.
    sphere.SetRadius(size / 2);
    GameObject& model = object.CreateChild("Model");
    // Shifted towards -z, the side the square faces, so that it stands slightly in front of the
    // handle's own plane.
    model.transform().SetLocalPosition({0, 0, -0.02f});
    model.transform().SetLocalScale({size, size, 1});
    model.AddComponent<engine::MeshFilter>().SetSharedMesh(Square());
    // A material per handle lets one be recoloured without changing the others.
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor(color);
    model.AddComponent<engine::MeshRenderer>().SetSharedMaterial(material);
    return sphere;
}

CustomTransformGizmoForStickers& BuildGizmo(GameObject& root) {
    GameObject& object = root.CreateChild("CustomTransformGizmo");
    auto& gizmo = object.AddComponent<CustomTransformGizmoForStickers>();
    // The mask needs a bit and SetLayer an index: layer 5, for example, would give the mask 32.
    gizmo.customTransformGizmoLayer = 1 << kGizmoLayer;
    engine::Collider& move = Handle(object, "MoveHandle", {0, 0, 0}, {0.2f, 0.6f, 1, 0.8f}, 0.24f);
    gizmo.moveHandleCollider = &move;
    gizmo.moveHandleTransform = &move.transform();
    // The rotate handle hangs 0.7 above this pivot, so turning the pivot carries the handle round
    // a circle of that radius, well outside the move handle.
    GameObject& rotateAxis = object.CreateChild("RotateAxisPivot");
    gizmo.rotateAxisPivotTransform = &rotateAxis.transform();
    engine::Collider& rotate = Handle(rotateAxis, "RotateHandle", {0, 0.7f, 0}, {0.2f, 1, 0.3f, 0.9f}, 0.18f);
    gizmo.rotateHandleCollider = &rotate;
    gizmo.rotateHandleTransform = &rotate.transform();
    // The scale handle moves in its parent's y-z plane; the parent is turned so that its z runs
    // along the sticker's width and its y along the sticker's height.
    GameObject& scaleAxis = object.CreateChild("ScaleAxis");
    scaleAxis.transform().SetLocalRotation(engine::Quaternion::Euler(0, 90, 0));
    GameObject& bar = scaleAxis.CreateChild("ScaleAxisPivot");
    gizmo.scaleAxisPivotTransform = &bar.transform();
    GameObject& barModel = bar.CreateChild("Model");
    // The bar is one unit long and centred half a unit along z, so it runs from the pivot at 0 to
    // 1. Scaling the pivot along z therefore stretches the bar from its starting end.
    barModel.transform().SetLocalPosition({0, 0, 0.5f});
    // Cancels the parent's 90 degree turn, so that the bar's square faces the same way as the
    // sticker instead of standing edge-on.
    barModel.transform().SetLocalRotation(engine::Quaternion::Euler(0, -90, 0));
    barModel.transform().SetLocalScale({1, 0.03f, 1});
    barModel.AddComponent<engine::MeshFilter>().SetSharedMesh(Square());
    auto barMaterial = std::make_shared<engine::Material>("ScaleAxisBar");
    barMaterial->SetColor({1, 0.76f, 0.03f, 0.9f});
    barModel.AddComponent<engine::MeshRenderer>().SetSharedMaterial(barMaterial);
    // Half a unit along the width and half along the height puts the scale handle at the corner of
    // a sticker one unit in size.
    engine::Collider& scale =
        Handle(scaleAxis, "ScaleHandle", {0, 0.5f, 0.5f}, {1, 0.76f, 0.03f, 0.9f}, 0.18f);
    gizmo.scaleHandleCollider = &scale;
    gizmo.scaleHandleTransform = &scale.transform();
    // Comes last, once the gizmo's pivots and handles are all in place and assigned.
    gizmo.AdjustScaleAxisObject();
    return gizmo;
}

void RegisterTemplates() {
    // The registry outlives a single call, so building the menu again must not register twice. The
    // sticker row stands for the whole group: if its path were registered elsewhere first, the
    // templates below would be skipped.
    if (engine::Templates::Has(kStickerRowTemplate)) return;
    engine::Templates::Register(kStickerRowTemplate, BuildStickerRow);
    engine::Templates::Register(kCurrentStickerRowTemplate, BuildCurrentStickerRow);
    engine::Templates::Register(kFontOptionTemplate, BuildFontOption);
    engine::Templates::Register(kLiveDecalTemplate, [](engine::Scene& scene) -> GameObject& {
        GameObject& object = scene.CreateObject("LiveDecal");
        auto& preview = object.AddComponent<StickerDecalPreview>();
        preview.decal = &object.AddComponent<engine::kits::DecalPainter>();
        GameObject& picture = object.CreateChild("Picture");
        // Just off the surface, on the camera's side.
        picture.transform().SetLocalPosition({0, 0, -0.01f});
        picture.AddComponent<engine::MeshFilter>().SetSharedMesh(Square());
        auto& renderer = picture.AddComponent<engine::MeshRenderer>();
        // Made inside the factory, so two live decals do not share a material and can show
        // different pictures.
        renderer.SetSharedMaterial(std::make_shared<engine::Material>("LiveSticker"));
        preview.picture = &renderer;
        return object;
    });
    CarCustomizationApplier::RegisterStickerTemplates();
}

// A template row placed where the list starts, its object built by the row's own factory.
template <typename Row>
Row& FirstRow(GameObject& content, const char* path, Vector2 at) {
    // The path must already be registered and its object must carry a Row, since both results are
    // used directly. Place then sets the position and passes back the size the factory chose.
    GameObject* object = engine::Instantiate(path, &content.transform());
    Place(*object, at, ui::RectTransform::Of(*object).sizeDelta());
    return *object->GetComponent<Row>();
}

void BuildCatalogue(GameObject& panel, TuningMenuDecalPaint& menu) {
    GameObject& view = Panel(panel, "StickersScrollView", {0, -400}, {1600, 200});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetVertical(false);
    // The content is 3800 wide, so its left edge is at -1900. The first row, 180 wide and centred
    // at -1800, starts at -1890, which leaves a margin of 10.
    GameObject& content = Panel(view, "Content", {0, 0}, {3800, 200});
    scroll.content = &ui::RectTransform::Of(content);
    menu.stickersScrollRect = &scroll;
    // The menu gets the template's path as well as the first row, so that further rows can be made
    // from the same factory.
    menu.stickerRowTemplate = kStickerRowTemplate;
    menu.stickersUIScrollItem = &FirstRow<StickerUIScrollItem>(content, kStickerRowTemplate, {-1800, 0});
}

void BuildCurrentStickers(GameObject& panel, TuningMenuDecalPaint& menu) {
    GameObject& box = Panel(panel, "CurrentStickersPanel", {780, 60}, {300, 760});
    box.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.4f});
    menu.currentStickersPanel = &box;
    menu.currentStickersCountText = &Label(box, "CountText", {0, 340}, {280, 50}, 32);
    GameObject& view = Panel(box, "CurrentStickersScrollView", {0, -40}, {280, 560});
    auto& scroll = view.AddComponent<ui::ScrollRect>();
    scroll.SetHorizontal(false);
    // The content's top edge is at 1950. The first row, 110 high and centred at 1880, reaches
    // 1935, 15 below that edge; a change of height has to move the row too.
    GameObject& content = Panel(view, "Content", {0, 0}, {280, 3900});
    scroll.content = &ui::RectTransform::Of(content);
    menu.currentStickersScrollRect = &scroll;
    menu.currentStickerRowTemplate = kCurrentStickerRowTemplate;
    menu.currentStickersScrollItem =
        &FirstRow<CurrentStickersScrollItem>(content, kCurrentStickerRowTemplate, {0, 1880});
    ui::Button& cleanAll = MakeButton(box, "CleanAllButton", {0, -345}, {260, 60});
    LocalizedLabel(cleanAll.gameObject(), "Text", "cleanStickers", {0, 0}, {250, 56}, 26);
    menu.currentStickersPanelCleanAllButton = &cleanAll;
}

void BuildTextPanel(GameObject& panel, TuningMenuDecalPaint& menu) {
    GameObject& box = Panel(panel, "TextPanel", {-620, -120}, {560, 360});
    box.AddComponent<ui::Image>().SetColor({0, 0, 0, 0.4f});
    menu.textPanel = &box;
    GameObject& field = Panel(box, "InputField", {0, 130}, {520, 70});
    auto& fieldImage = field.AddComponent<ui::Image>();
    menu.textPanelInputField = &field.AddComponent<ui::InputField>();
    menu.textPanelInputField->SetTargetGraphic(&fieldImage);
    menu.textPanelInputField->textComponent = &Label(field, "Text", {0, 0}, {500, 64}, 32);
    GameObject& fonts = Panel(box, "FontsDropdown", {-110, 40}, {300, 60});
    fonts.AddComponent<ui::Image>();
    auto& dropdown = fonts.AddComponent<CustomDropdown>();
    // A template path, not an object: the font entries come from the factory registered under it.
    dropdown.itemTemplate = kFontOptionTemplate;
    dropdown.text = &Label(fonts, "Caption", {0, 0}, {280, 56}, 30);
    // The list is 200 high and centred at -130, so its top is at -30, exactly the bottom edge of
    // the 60 high dropdown.
    dropdown.template_ = &Panel(fonts, "List", {0, -130}, {300, 200});
    BindClick(fonts.AddComponent<ui::Button>(), dropdown, &CustomDropdown::OnPointerClick);
    menu.textPanelFontsDropdown = &dropdown;
    // Builds a small labelled toggle in the text box. Capturing by reference is fine because the
    // lambda is used only within this function.
    auto toggle = [&](const char* name, const char* label, float x) -> ui::Toggle& {
        GameObject& object = Panel(box, name, {x, 40}, {90, 60});
        object.AddComponent<ui::Image>();
        Label(object, "Label", {0, 0}, {80, 56}, 32).SetText(label);
        return object.AddComponent<ui::Toggle>();
    };
    menu.textPanelBoldToggle = &toggle("BoldToggle", "B", 120);
    menu.textPanelItalicToggle = &toggle("ItalicToggle", "I", 220);
    GameObject& spacing = Panel(box, "CharacterSpacingSlider", {-60, -60}, {400, 40});
    spacing.AddComponent<ui::Image>();
    menu.textPanelCharacterSpacingSlider = &spacing.AddComponent<ui::Slider>();
    menu.textPanelCharacterSpacingSliderValueText =
        &Label(box, "CharacterSpacingValueText", {200, -60}, {120, 40}, 28);
    // Square, with the side the car's own decal text uses. The menu shares ownership of it with
    // whatever it is handed to, and BuildStickerMenu needs it to exist before setting up the text
    // renderer.
    menu.textRenderTexture = std::make_shared<engine::RenderTexture>(
        CarCustomizationApplier::kDecalTextSize, CarCustomizationApplier::kDecalTextSize, 24);
}

void BuildViewButtons(GameObject& panel, TuningMenuDecalPaint& menu) {
    GameObject& tools = Panel(panel, "TopLeftEditTools", {-620, 300}, {560, 100});
    menu.topLeftEditToolsRectTransform = &ui::RectTransform::Of(tools);
    // These strings are the arguments OnClickChangeCameraMode receives, and the button names and
    // captions derive from them, so changing one changes all three.
    const char* modes[] = {"front", "rear", "left", "right"};
    for (int i = 0; i < 4; ++i) {
        const std::string mode = modes[i];
        std::string name = mode;
        // Raises the first letter by its distance from 'a': "front" becomes "Front" and the button
        // "FrontViewButton". This works for words that begin with a plain lower-case letter.
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
        // The centres fall at -210, -70, 70 and 210; buttons 120 wide leave gaps of 20 and stay
        // within the 560 wide strip.
        ui::Button& button =
            MakeButton(tools, name + "ViewButton", {-210.0f + 140.0f * static_cast<float>(i), 0}, {120, 90});
        Label(button.gameObject(), "Text", {0, 0}, {110, 80}, 26).SetText(name);
        // The listener keeps its own copy of the mode, as the loop's string is gone by the time of
        // a click, and checks its reference to the menu before calling it.
        Bind(button, "TuningMenuDecalPaint.OnClickChangeCameraMode",
             [m = engine::Ref<TuningMenuDecalPaint>(&menu), mode] {
                 if (m) m->OnClickChangeCameraMode(mode);
             });
    }
}

// The four views of the car the view buttons fly to, looking at its centre from the orbit distance.
void AddCameraViews(GameObject& root, TuningMenuDecalPaint& menu) {
    // The views are set in world space around this point, with the car's front towards +z. They
    // all stand 5.4 out and 1 above the centre, so the distance is the same, about 5.49, and
    // switching views does not change the zoom.
    const Vector3 centre{0, 0.6f, 0};
    auto view = [&](const char* name, Vector3 from) {
        GameObject& object = root.CreateChild(name);
        object.transform().SetPosition(from);
        object.transform().SetRotation(engine::Quaternion::LookRotation(centre - from));
        return engine::Ref<engine::Transform>(&object.transform());
    };
    menu.cameraModesFrontOrbitTransform = view("FrontView", {0, 1.6f, 5.4f});
    menu.cameraModesRearOrbitTransform = view("RearView", {0, 1.6f, -5.4f});
    menu.cameraModesLeftOrbitTransform = view("LeftView", {-5.4f, 1.6f, 0});
    menu.cameraModesRightOrbitTransform = view("RightView", {5.4f, 1.6f, 0});
}
}  // namespace

TuningMenuDecalPaint& BuildStickerMenu(GameObject& menusRoot, GarageScreen& screen) {
    // Has to precede the panels, because FirstRow instantiates from these templates at once.
    RegisterTemplates();
    GameObject& panel = menusRoot.CreateChild("DecalPaint");
    ui::RectTransform::Of(panel).StretchToParent();
    auto& menu = panel.AddComponent<TuningMenuDecalPaint>();
    menu.hideChangeGarageButtons = true;
    menu.paintDecalPrefab = kLiveDecalTemplate;
    // The garage screen finds this menu through its list, which pairs the panel's object with the
    // component under the DecalPaint type.
    screen.tuningMenus.push_back({GarageScreen::TuningMenuType::DecalPaint, &panel, &menu});

    BuildCatalogue(panel, menu);
    BuildCurrentStickers(panel, menu);
    BuildTextPanel(panel, menu);
    BuildViewButtons(panel, menu);
    menu.colorPicker = &GarageWindows::BuildColorPicker(panel, {-620, -40});
    GameObject& actions = Panel(panel, "ActionButtons", {300, -250}, {600, 120});
    menu.actionButtons = &actions;
    menu.applyStickerButton = &MakeButton(actions, "ApplyStickerButton", {-150, 0}, {260, 110});
    LocalizedLabel(menu.applyStickerButton->gameObject(), "Text", "apply", {0, 0}, {240, 90}, 36);
    menu.removeStickerButton = &MakeButton(actions, "RemoveStickerButton", {150, 0}, {260, 110});
    LocalizedLabel(menu.removeStickerButton->gameObject(), "Text", "remove", {0, 0}, {240, 90}, 36);
    menu.touchCarToApplyStickerHintingImage =
        &LocalizedLabel(panel, "TouchCarToApplyStickerHint", "touchCarToApplySticker", {0, -250}, {900, 60},
                        36)
             .gameObject();
    // Built hidden; the menu holds the object, so activating that shows the hint.
    menu.touchCarToApplyStickerHintingImage->SetActive(false);

    // The garage's part of the editor: the gizmo, the text stickers' renderer and the camera views.
    GameObject& garagePart = menusRoot.scene().CreateObject("StickerEditor");
    menu.customTransformGizmo = &BuildGizmo(garagePart);
    GameObject* text =
        engine::Instantiate(CarCustomizationApplier::kDecalTextTemplate, &garagePart.transform());
    // Without an instance the menu's decalText stays unset and the rest of the editor is still
    // built.
    if (text) {
        menu.decalText = text->GetComponent<engine::kits::DecalText>();
        // The texture comes from BuildTextPanel, so the menu and the renderer share one: what is
        // drawn here is what the menu reads.
        menu.decalText->SetCameraRenderTexture(menu.textRenderTexture);
        menu.decalText->SetActive(false);
        // Its canvas draws into the texture only: its text stands far off the screen.
        if (menu.decalText->textComponent)
            ui::RectTransform::Of(menu.decalText->textComponent->gameObject())
                .SetAnchoredPosition({1e5f, 1e5f});
    }
    AddCameraViews(garagePart, menu);
    return menu;
}

}  // namespace StickerWindows
