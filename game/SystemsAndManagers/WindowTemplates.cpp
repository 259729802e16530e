/*
 * Builds the window framework's objects in code and registers the builders under template names.
 * BuildDialogSystem makes the canvas root, puts one dialog and one notice into the system's lists,
 * and adds the loading area. The same BuildDialog and BuildNotify are registered as templates of
 * their own, so pooled and separately created windows have the same structure. Each builder
 * returns its root object with the component's references already filled in.
 * RegisterWindowTemplates has to run before a template is requested by name.
 */
#include "SystemsAndManagers/WindowTemplates.h"

#include "SystemsAndManagers/Dialog.h"
#include "SystemsAndManagers/DialogSystem.h"
#include "SystemsAndManagers/DialogSystemLoadingRotator.h"
#include "SystemsAndManagers/Notify.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {
using engine::GameObject;
using engine::Vector2;
using namespace engine::ui;

// These names are both registered and handed to the DialogSystem component; sharing the constants
// keeps the two sides equal.
constexpr const char* kDialogTemplate = "DialogSystem/Dialog";
constexpr const char* kNotifyTemplate = "DialogSystem/Notify";
// Above every window canvas of the scenes.
constexpr int kSortingOrder = 1000;

RectTransform& Place(GameObject& object, Vector2 position, Vector2 size) {
    auto& rect = RectTransform::Of(object);
    rect.SetAnchoredPosition(position);
    rect.SetSizeDelta(size);
    return rect;
}

Text& Label(GameObject& parent, const std::string& name, Vector2 position, Vector2 size, int fontSize) {
    GameObject& object = parent.CreateChild(name);
    Place(object, position, size);
    auto& text = object.AddComponent<Text>();
    text.SetFontSize(fontSize);
    // A label that took raycasts would catch the touches meant for the button it lies on.
    text.SetRaycastTarget(false);
    return text;
}

// Returns the button's object and hands its text back through label, because the dialog stores
// both. The callers place the buttons 280 apart at a width of 240, which leaves gaps of 40.
GameObject& DialogButton(GameObject& parent, const std::string& name, float x, Text*& label) {
    GameObject& object = parent.CreateChild(name);
    Place(object, {x, -170}, {240, 90});
    auto& image = object.AddComponent<Image>();
    // The image is the button's visible face and also its target graphic, so it must be added
    // first.
    object.AddComponent<Button>().SetTargetGraphic(&image);
    label = &Label(object, "Text", {0, 0}, {220, 80}, 36);
    return object;
}

GameObject& BuildDialog(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("Dialog");
    RectTransform::Of(root).StretchToParent();
    root.AddComponent<Image>().SetColor({0, 0, 0, 0.6f});  // dims and blocks what lies under it
    GameObject& panel = root.CreateChild("Panel");
    Place(panel, {0, 0}, {900, 500});
    panel.AddComponent<Image>();
    // The component sits on the root and not on the panel, because BuildDialogSystem looks it up
    // on the object returned here.
    auto& dialog = root.AddComponent<Dialog>();
    dialog.Title = &Label(panel, "Title", {0, 170}, {800, 80}, 48);
    dialog.Body = &Label(panel, "Body", {0, 20}, {800, 200}, 36);
    // Filled by the DialogButton calls, so the text references can be assigned only after those.
    Text* labels[3] = {};
    dialog.Button1 = &DialogButton(panel, "Button1", -280, labels[0]);
    dialog.Button2 = &DialogButton(panel, "Button2", 0, labels[1]);
    dialog.Button3 = &DialogButton(panel, "Button3", 280, labels[2]);
    dialog.Button1Text = labels[0];
    dialog.Button2Text = labels[1];
    dialog.Button3Text = labels[2];
    return root;
}

GameObject& BuildNotify(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("Notify");
    // The starting height comes from DialogSystem, so the built position agrees with the constant
    // kept there.
    Place(root, {0, DialogSystem::kNotifyStartY}, {400, 80});
    auto& group = root.AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    group.SetBlocksRaycasts(false);  // a notice never stops a touch
    root.AddComponent<Image>().SetColor({0.1f, 0.1f, 0.1f, 0.9f});
    auto& notice = root.AddComponent<Notify>();
    Text& content = Label(root, "Content", {0, 0}, {350, 60}, 32);
    // The fitter is on the label alone: its width follows the text, so 350 is just a starting
    // value, while nothing here resizes the 400 wide background.
    content.gameObject().AddComponent<ContentSizeFitter>().SetHorizontalFit(
        ContentSizeFitter::FitMode::PreferredSize);
    notice.Content = &content;
    return root;
}

GameObject& BuildDialogSystem(engine::Scene& scene) {
    GameObject& root = scene.CreateObject("DialogSystem");
    root.AddComponent<Canvas>().SetSortingOrder(kSortingOrder);
    auto& system = root.AddComponent<DialogSystem>();
    system.dialogTemplate = kDialogTemplate;
    system.notifyTemplate = kNotifyTemplate;

    // The builder creates the dialog directly in the scene, as a template needs, so it has to be
    // moved under the canvas root here. The notice below goes the same way.
    GameObject& dialog = BuildDialog(scene);
    dialog.transform().SetParent(&root.transform(), false);
    // The list starts with one ready dialog; the template name set above tells the system what
    // further ones are made from.
    system.DialogList.emplace_back(dialog.GetComponent<Dialog>());

    GameObject& notice = BuildNotify(scene);
    notice.transform().SetParent(&root.transform(), false);
    system.NotifyList.emplace_back(notice.GetComponent<Notify>());

    GameObject& loading = root.CreateChild("LoadingArea");
    RectTransform::Of(loading).StretchToParent();
    loading.AddComponent<Image>().SetColor({0, 0, 0, 0.7f});
    GameObject& mark = loading.CreateChild("Mark");
    // The mark covers heights -20 to 100 and the comment below it -110 to -50, so 30 units stay
    // free between them.
    Place(mark, {0, 40}, {120, 120});
    mark.AddComponent<Image>();
    mark.AddComponent<DialogSystemLoadingRotator>();
    system.LoadingArea = &loading;
    system.LoadingCommentText = &Label(loading, "Comment", {0, -80}, {800, 60}, 32);
    return root;
}
}  // namespace

// Registers the builders without running them; no object is created until a template is used.
void RegisterWindowTemplates() {
    engine::Templates::Register(DialogSystem::kTemplate, BuildDialogSystem);
    engine::Templates::Register(kDialogTemplate, BuildDialog);
    engine::Templates::Register(kNotifyTemplate, BuildNotify);
}
