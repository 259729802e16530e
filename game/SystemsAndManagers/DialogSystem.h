#pragma once
#include <functional>
#include <string>
#include <vector>

#include "SystemsAndManagers/Dialog.h"
#include "SystemsAndManagers/Notify.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/ui/Text.h"

// Modal dialogs, short notices and the busy overlay, above every window in every scene. Made on
// first use from the object template "DialogSystem" and kept across scene changes. Dialogs and
// notices are pooled: a free one is reused, and when none is free a new one is made from the same
// template the first one was made from. All texts arrive already localized.
class DialogSystem : public engine::Component {
public:
    using Action = std::function<void()>;

    static constexpr const char* kTemplate = "DialogSystem";
    // Anchored vertical positions of a notice: where it appears, where it stays, where it leaves to.
    static constexpr float kNotifyStartY = 357;
    static constexpr float kNotifyShownY = 438;
    static constexpr float kNotifyLeaveY = 551;

    static engine::RuntimeLocal<engine::Ref<DialogSystem>> _instance;

    // Authored with the template dialog and notice; copies are appended.
    std::vector<engine::Ref<Dialog>> DialogList;
    std::vector<engine::Ref<::Notify>> NotifyList;
    // The busy overlay, kept the topmost child.
    engine::Ref<engine::GameObject> LoadingArea;
    engine::Ref<engine::ui::Text> LoadingCommentText;
    // The object templates the pooled dialogs and notices are made from.
    std::string dialogTemplate;
    std::string notifyTemplate;

    // The instance; made when there is none or it was destroyed.
    static DialogSystem* Instance();
    static void Init();

    // With AutoClose a pressed button closes the dialog after running its action; without it the
    // dialog stays until a caller closes it. The no-button form ignores AutoClose.
    static Dialog* ShowDialog(bool AutoClose, const std::string& Title, const std::string& Body);
    static Dialog* ShowDialog(bool AutoClose, const std::string& Title, const std::string& Body,
                              const std::string& Button1Text, Action OnClickButton1);
    static Dialog* ShowDialog(bool AutoClose, const std::string& Title, const std::string& Body,
                              const std::string& Button1Text, const std::string& Button2Text,
                              Action OnClickButton1, Action OnClickButton2);
    static Dialog* ShowDialog(bool AutoClose, const std::string& Title, const std::string& Body,
                              const std::string& Button1Text, const std::string& Button2Text,
                              const std::string& Button3Text, Action OnClickButton1, Action OnClickButton2,
                              Action OnClickButton3);
    // Shows a notice that slides in, stays 2.75 s and slides away, on real time.
    static ::Notify* Notify(const std::string& Content);
    static void ShowLoading(const std::string& comment);
    static void HideLoading();
    static void CloseAllDialogs();

    bool IsAnyActiveDialog() const;

private:
    Dialog* GetDialog();
    ::Notify* GetNotify();
    Dialog* Show(bool autoClose, const std::string& title, const std::string& body, int buttons,
                 const std::string* texts, const Action* actions);
};
