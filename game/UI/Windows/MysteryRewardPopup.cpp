/*
 * Reacts to a collected mystery reward in two steps that share the same event: one handler puts
 * the reward's icon, amount and colour on the banner, the next shows the banner, launches the
 * flying icons and schedules the close. The event is subscribed to in that order, so the banner is
 * dressed before it is seen. The delayed calls made here have this popup as their target, which
 * lets closing cancel whatever is still waiting with a single kill.
 */
#include "UI/Windows/MysteryRewardPopup.h"

#include <string>
#include <vector>

#include "SystemsAndManagers/InGameManager.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

// Finds the banner by climbing two levels from the icons' parent, and gives null when a level is
// missing, so callers test the result before they show or hide it.
engine::GameObject* MysteryRewardPopup::Banner() const {
    if (!mysteryRewardAnimMoneyIconsParent) return nullptr;
    engine::Transform* parent = mysteryRewardAnimMoneyIconsParent->parent();
    engine::Transform* banner = parent ? parent->parent() : nullptr;
    return banner ? &banner->gameObject() : nullptr;
}

void MysteryRewardPopup::ChangeRewardInformations(MysteryReward& mysteryReward) {
    // Cash is the starting choice rather than a tested case: a kind that is neither Gold nor Exp
    // keeps this icon and the green.
    engine::ui::SpriteHandle icon = cashIcon;
    engine::Color color{70 / 255.0f, 188 / 255.0f, 40 / 255.0f, 1};
    if (mysteryReward._reward == MysteryReward::Reward::Gold) {
        icon = goldIcon;
        color = {253 / 255.0f, 181 / 255.0f, 43 / 255.0f, 1};
    } else if (mysteryReward._reward == MysteryReward::Reward::Exp) {
        icon = expIcon;
        color = {203 / 255.0f, 67 / 255.0f, 212 / 255.0f, 1};
    }
    if (mysteryRewardBigRewardIcon) mysteryRewardBigRewardIcon->SetSprite(icon);
    if (mysteryRewardAnimMoneyIconsParent) {
        engine::Transform& icons = *mysteryRewardAnimMoneyIconsParent;
        // Stops one short of the end because the last child is not a flying icon: with 5 children,
        // 0 to 3 get the sprite, and with one or none the loop does nothing.
        for (int i = 0; i + 1 < icons.childCount(); ++i)
            if (auto* image = icons.GetChild(i)->gameObject().GetComponent<engine::ui::Image>())
                image->SetSprite(icon);
    }
    if (mysteryRewardText) {
        mysteryRewardText->SetText("+" + std::to_string(mysteryReward.rewardAmount));
        mysteryRewardText->SetColor(color);
    }
}

// The reward itself goes unread, since ChangeRewardInformations has already put it on the banner.
void MysteryRewardPopup::OpenMysteryRewardPanel(MysteryReward&) {
    if (engine::GameObject* banner = Banner()) banner->SetActive(true);
    if (mysteryRewardAnimMoneyIconsParent) MoneyAnimation(*mysteryRewardAnimMoneyIconsParent);
    CloseMysteryRewardPanel();
}

void MysteryRewardPopup::CloseMysteryRewardPanel() {
    // The delayed call holds a reference that is tested when it fires, so a popup destroyed during
    // the wait is not touched.
    engine::Ref<MysteryRewardPopup> self(this);
    closeCall_ = engine::tween::DelayedCall(kCloseDelay, [self] {
                     if (self) self->CloseMysteryReward();
                 }).SetTarget(*this);
}

void MysteryRewardPopup::CloseMysteryReward() {
    if (engine::GameObject* banner = Banner()) banner->SetActive(false);
    // Every close still scheduled goes too, that of a later pickup included.
    engine::tween::Kill(*this);
}

void MysteryRewardPopup::MoneyAnimation(engine::Transform& moneysParent) {
    for (int i = 0; i + 1 < moneysParent.childCount(); ++i) {
        engine::GameObject& icon = moneysParent.GetChild(i)->gameObject();
        auto& rect = engine::ui::RectTransform::Of(icon);
        // The resting place is read before anything moves, because the delayed call first throws
        // the icon to the origin and needs this point to bring it back.
        const engine::Vector2 place = rect.anchoredPosition();
        // Icons leave 0.2 s apart and fly for 1 s: the first lands at 1 s, the sixth (i = 5)
        // starts at 1 s and lands at 2 s. An icon with i above 15 would still be flying when the 4
        // s close comes.
        const float delay = static_cast<float>(i) * 0.2f;
        engine::Ref<engine::ui::RectTransform> iconRect(&rect);
        engine::tween::DelayedCall(delay, [iconRect, place] {
            if (!iconRect) return;
            engine::GameObject& object = iconRect->gameObject();
            if (auto* image = object.GetComponent<engine::ui::Image>()) {
                // The current alpha is kept as the end of the fade: the icon jumps to opaque, then
                // returns within a second to the alpha it had, so one that rested at 0 shows only
                // in flight.
                const float alpha = image->color().a;
                engine::Color c = image->color();
                c.a = 1;
                image->SetColor(c);
                engine::tween::Fade(*image, alpha, 1);
            }
            iconRect->SetAnchoredPosition({0, 0});
            engine::tween::AnchorPos(*iconRect, place, 1);
        }).SetTarget(*this);
    }
}

void MysteryRewardPopup::SubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.onCollectMysteryReward.Add(
        this, [this](MysteryReward& reward) { ChangeRewardInformations(reward); });
    inGameManager.onCollectMysteryReward.Add(
        this, [this](MysteryReward& reward) { OpenMysteryRewardPanel(reward); });
}

void MysteryRewardPopup::UnsubscribeInGameManager(InGameManager& inGameManager) {
    inGameManager.onCollectMysteryReward.Remove(this);
    inGameManager.onCollectMysteryReward.Remove(this);
}
