/*
 * Shows dialogs, notices and the loading overlay through one shared object that is made on first
 * use. A request takes a free entry from its pool or adds a copy, fills in the content, marks the
 * entry as taken and activates it. Closing an entry frees it again: dialogs close through their
 * buttons or a caller, notices at the end of their timeline. The isUseable flag, not the active
 * state of the object, decides whether an entry can be taken.
 */
#include "SystemsAndManagers/DialogSystem.h"

#include <stdexcept>

#include "engine/core/Templates.h"
#include "engine/core/World.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutRebuilder.h"

engine::RuntimeLocal<engine::Ref<DialogSystem>> DialogSystem::_instance;

namespace {
// Puts a copy made from a template under the dialog system, on top, upright and at scale 1.
engine::GameObject* MakeCopy(const std::string& path, DialogSystem& system) {
    // The path must name an existing template; a failed copy throws here, before anything is added
    // to a pool.
    engine::GameObject* copy = engine::Instantiate(path, &system.transform());
    if (!copy) throw std::runtime_error("DialogSystem: no object template \"" + path + "\"");
    copy->transform().SetAsLastSibling();
    copy->transform().SetLocalScale({1, 1, 1});
    copy->transform().SetLocalRotation(engine::Quaternion::identity());
    return copy;
}
}  // namespace

DialogSystem* DialogSystem::Instance() {
    if (!_instance) Init();
    return _instance.get().get();
}

void DialogSystem::Init() {
    if (_instance) return;
    engine::GameObject* object = engine::Instantiate(kTemplate);
    if (!object) throw std::runtime_error("DialogSystem.Init: no object template \"DialogSystem\"");
    object->SetName("DialogSystem");
    auto* system = object->GetComponent<DialogSystem>();
    if (!system) throw std::runtime_error("DialogSystem.Init: the template has no DialogSystem");
    _instance = system;
    engine::DontDestroyOnLoad(*object);
    system->LoadingArea->SetActive(false);
    // Both lists must already hold their first entry, since front() on an empty vector is
    // undefined. Closing these entries frees them, so the first dialog and the first notice need
    // no copy.
    system->DialogList.front()->Close();
    system->NotifyList.front()->Close();
    system->NotifyList.front()->CacheComponents();
}

// Returns a dialog that is still marked free. Show marks it as taken, so a second call before that
// would return the same one.
Dialog* DialogSystem::GetDialog() {
    for (auto& dialog : DialogList)
        if (dialog && dialog->isUseable) return dialog.get();
    auto* copy = MakeCopy(dialogTemplate, *this)->GetComponent<Dialog>();
    copy->isUseable = true;
    DialogList.emplace_back(copy);
    // The new copy was just placed on top, so the overlay is raised again to keep covering it.
    LoadingArea->transform().SetAsLastSibling();
    return copy;
}

::Notify* DialogSystem::GetNotify() {
    for (auto& notice : NotifyList)
        if (notice && notice->isUseable) {
            notice->transform().SetAsLastSibling();
            return notice.get();
        }
    auto* copy = MakeCopy(notifyTemplate, *this)->GetComponent<::Notify>();
    NotifyList.emplace_back(copy);
    LoadingArea->transform().SetAsLastSibling();
    copy->CacheComponents();
    return copy;
}

// Common path of the ShowDialog forms. Both arrays must hold at least as many entries as there are
// buttons; with 0 buttons they are not read and may be null.
Dialog* DialogSystem::Show(bool autoClose, const std::string& title, const std::string& body, int buttons,
                           const std::string* texts, const Action* actions) {
    Dialog* dialog = GetDialog();
    dialog->Title->SetText(title);
    dialog->Body->SetText(body);
    engine::Ref<engine::GameObject> objects[3] = {dialog->Button1, dialog->Button2, dialog->Button3};
    engine::Ref<engine::ui::Text> labels[3] = {dialog->Button1Text, dialog->Button2Text, dialog->Button3Text};
    for (int i = 0; i < 3; ++i) {
        labels[i]->SetText(i < buttons ? texts[i] : std::string());
        objects[i]->SetActive(i < buttons);
    }
    // A reused dialog still carries the listeners of its last showing; left in place, a press
    // would run the old actions too.
    for (auto& object : objects) object->GetComponent<engine::ui::Button>()->onClick.RemoveAllListeners();
    engine::Ref<Dialog> ref(dialog);
    for (int i = 0; i < buttons; ++i) {
        Action action = actions[i];
        // The listener holds its own copy of the action and a reference that is checked before
        // closing, because the action may have destroyed the dialog.
        objects[i]->GetComponent<engine::ui::Button>()->onClick.AddListener([ref, action, autoClose] {
            // The action runs while this dialog is still marked as taken. If it opens another
            // dialog, the pool hands out a different one; closing first would let the new content
            // land in this dialog.
            if (action) action();
            if (autoClose && ref) ref->Close();
        });
    }
    dialog->isUseable = false;
    dialog->gameObject().SetActive(true);
    return dialog;
}

Dialog* DialogSystem::ShowDialog(bool, const std::string& Title, const std::string& Body) {
    return Instance()->Show(false, Title, Body, 0, nullptr, nullptr);
}

Dialog* DialogSystem::ShowDialog(bool AutoClose, const std::string& Title, const std::string& Body,
                                 const std::string& Button1Text, Action OnClickButton1) {
    // These arrays live only until Show returns, which is enough because each listener copies its
    // action.
    const std::string texts[] = {Button1Text};
    const Action actions[] = {std::move(OnClickButton1)};
    return Instance()->Show(AutoClose, Title, Body, 1, texts, actions);
}

Dialog* DialogSystem::ShowDialog(bool AutoClose, const std::string& Title, const std::string& Body,
                                 const std::string& Button1Text, const std::string& Button2Text,
                                 Action OnClickButton1, Action OnClickButton2) {
    const std::string texts[] = {Button1Text, Button2Text};
    const Action actions[] = {std::move(OnClickButton1), std::move(OnClickButton2)};
    return Instance()->Show(AutoClose, Title, Body, 2, texts, actions);
}

Dialog* DialogSystem::ShowDialog(bool AutoClose, const std::string& Title, const std::string& Body,
                                 const std::string& Button1Text, const std::string& Button2Text,
                                 const std::string& Button3Text, Action OnClickButton1, Action OnClickButton2,
                                 Action OnClickButton3) {
    const std::string texts[] = {Button1Text, Button2Text, Button3Text};
    const Action actions[] = {std::move(OnClickButton1), std::move(OnClickButton2),
                              std::move(OnClickButton3)};
    return Instance()->Show(AutoClose, Title, Body, 3, texts, actions);
}

::Notify* DialogSystem::Notify(const std::string& Content) {
    namespace tw = engine::tween;
    ::Notify* notice = Instance()->GetNotify();
    // Marked as taken at once, so another notice requested while this one is showing gets its own
    // object.
    notice->isUseable = false;
    // A notice closed early by a caller may still have its old timeline running.
    tw::Kill(*notice);
    notice->Content->SetText(Content);
    auto& rect = *notice->_rectTransform;
    auto& group = *notice->_canvasGroup;
    // The notice is made transparent and moved to its start position before it is activated, so it
    // does not appear where its last showing ended.
    group.SetAlpha(0);
    rect.SetAnchoredPosition({rect.anchoredPosition().x, kNotifyStartY});
    notice->gameObject().SetActive(true);
    // The width read below must belong to the new text, so the layout is rebuilt now. A text 300
    // wide then gives a notice 350 wide.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(notice->Content->rectTransform());
    rect.SetSizeDelta({notice->Content->rectTransform().rect().width + 50, rect.sizeDelta().y});

    engine::Ref<::Notify> ref(notice);
    auto timeline = tw::Sequence::Create();
    // The slide-in takes 0.35 s and the fade beside it 0.45 s, so the pause runs from 0.45 to 3.20
    // s. The slide-out ends at 3.43 s, after the fade-out at 3.33 s.
    timeline.Insert(0, tw::AnchorPosY(rect, kNotifyShownY, 0.35f))
        .Join(tw::Fade(group, 1, 0.45f))
        .AppendInterval(2.75f)
        .Append(tw::AnchorPosY(rect, kNotifyLeaveY, 0.23f))
        .Join(tw::Fade(group, 0, 0.13f));
    // The target ties the timeline to the notice, which is what lets the Kill call above find it
    // on reuse. Unscaled time keeps it running while game time is stopped.
    timeline.SetUpdate(tw::UpdateType::Unscaled).SetTarget(*notice).OnComplete([ref] {
        if (ref) ref->Close();
    });
    return notice;
}

void DialogSystem::ShowLoading(const std::string& comment) {
    DialogSystem* system = Instance();
    system->LoadingCommentText->SetText(comment);
    system->LoadingArea->SetActive(true);
}

// Calls are not counted: one hide ends the overlay however many times it was shown.
void DialogSystem::HideLoading() {
    Instance()->LoadingArea->SetActive(false);
}

// Closes the dialogs without running any button action; notices and the loading overlay stay as
// they are.
void DialogSystem::CloseAllDialogs() {
    for (auto& dialog : Instance()->DialogList)
        if (dialog) dialog->Close();
}

// Goes by the taken mark of the dialogs alone, so a visible notice or loading overlay does not
// count.
bool DialogSystem::IsAnyActiveDialog() const {
    for (auto& dialog : DialogList)
        if (dialog && !dialog->isUseable) return true;
    return false;
}
