#pragma once
// What the three result screens of free-drive events share: the opening (the panel fades in over
// 0.5 s) and the reveal of their rows after it, as each screen's table gives it; their buttons
// appear when the reveal ends and are served by the in-game screen buttons.
#include <optional>
#include <string>

#include "Game/InGameEvents.h"
#include "SystemsAndManagers/InGameManager.h"
#include "SystemsAndManagers/InGamePartner.h"
#include "UI/Windows/ScreenBase.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class EventCompletedScreenParts {
public:
    static constexpr float kPanelFade = 0.5f;

    engine::Ref<engine::ui::CanvasGroup> rewardPanel;
    engine::Ref<engine::ui::CanvasGroup> expPanel;
    engine::Ref<engine::ui::CanvasGroup> buttons;
    engine::Ref<engine::ui::Text> rewardText;
    engine::Ref<engine::ui::Text> expText;

    // How a screen reveals: a time row, rows that rise first (else they drop in from above), the
    // experience typed twice (plain digits, then grouped).
    struct Style {
        bool timeRow = false;
        bool riseFirst = true;
        bool expTypedTwice = true;
        float d = 0.75f;
        float rise = 40;
        engine::tween::Ease ease = engine::tween::Ease::InOutQuad;
    };

protected:
    // Hides the rows and buttons, fades the panel (child 0 of content) in and then reveals. The
    // sequence dies with the screen.
    void Reveal(engine::Object& screen, engine::GameObject& content, const Style& style, int reward,
                int expReward, const std::string& timeText, engine::ui::CanvasGroup* timePanel,
                engine::ui::Text* timeTextWidget);

private:
    engine::tween::Sequence sequence_;
};

// The checkpoint and parkour result screens: reward and experience rows, opened through the screen
// manager, their texts emptied at the opening. T gives its hub list (kHubList), its partner place
// (kPlace) and whether its rows rise first (kRowsRiseFirst).
template <typename T>
class TwoRowEventCompletedScreen : public ScreenBase<T>,
                                   public EventCompletedScreenParts,
                                   public InGamePartner {
public:
    float duration = 0.75f;
    engine::tween::Ease animationEase = engine::tween::Ease::InOutQuad;
    int panelPositionChange = 40;

    // The kind and the time text are not shown.
    void Open(InGameEvents::Event, int reward, int expReward, const std::string&) {
        if (!this->content) return;
        ScreenBase<T>::Open();
        this->ShowContent(true);
        if (rewardText) rewardText->SetText("");
        if (expText) expText->SetText("");
        Style style;
        style.riseFirst = T::kRowsRiseFirst;
        style.d = duration;
        style.rise = static_cast<float>(panelPositionChange);
        style.ease = animationEase;
        Reveal(*this, *this->content, style, reward, expReward, "", nullptr, nullptr);
    }

    InGamePartner::Place PartnerPlace() const override { return T::kPlace; }
    // Adds or removes Open on the hub's list of the screen's event kind.
    void SubscribeInGameManager(InGameManager& inGameManager) override {
        (inGameManager.*T::kHubList)
            .Add(this, [this](InGameEvents::Event kind, int reward, int exp, const std::string& time) {
                Open(kind, reward, exp, time);
            });
    }
    void UnsubscribeInGameManager(InGameManager& inGameManager) override {
        (inGameManager.*T::kHubList).Remove(this);
    }
};
