#pragma once
#include <functional>

#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/PopupBase.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"

class InGameScreenButtons;

// The black fade that covers the start, restart and end of a free-drive event. While the black
// panel shows it takes every touch, so nothing under it is pressed mid-fade.
class EventLoadingEffect : public PopupBase<EventLoadingEffect>, public InGamePartner {
public:
    static constexpr float kFadeIn = 2.0f;
    static constexpr float kCloseDelay = 1.0f;
    static constexpr float kFadeOut = 1.65f;

    engine::Ref<engine::ui::Image> blackPanelForLoading;

    // Hides the mini-map, fades to black and then runs the callback.
    void Open(std::function<void()> callback);
    // After a second, fades back in; then runs the callback, if any, and shows the mini-map again.
    void Close(std::function<void()> callback);
    // The back button does nothing while the fade is up.
    void OnClickBackButton() override {}

    Place PartnerPlace() const override { return Place::EventLoadingEffect; }
    // Adds or removes Open and Close on the hub's loading-screen lists.
    void SubscribeInGameManager(InGameManager& inGameManager) override;
    void UnsubscribeInGameManager(InGameManager& inGameManager) override;
    // Adds or removes Open and Close on the screen buttons' loading-effect lists.
    void SubscribeInGameScreenButtons(InGameScreenButtons& screenButtons);
    void UnsubscribeInGameScreenButtons(InGameScreenButtons& screenButtons);

private:
    static void ShowMiniMap(bool show);
};
