#pragma once
#include <string>

#include "UI/Windows/PopupBase.h"
#include "WebServer/PromoReward.h"
#include "engine/core/RuntimeLocal.h"
#include "engine/ui/InputField.h"

// The popup in which the player types a promotion code and redeems it once. It also asks the web
// server, once per run, for a private promotion held for this player.
class EnterPromotionCodePopup : public PopupBase<EnterPromotionCodePopup> {
public:
    // The private promotion has been asked for in this run.
    static inline engine::RuntimeLocal<bool> CheckedPlayerPrivatePromo{false};

    // Authored.
    engine::Ref<engine::ui::InputField> inputField;

    // Empties the code field without telling its listeners.
    void OnShow(const WindowData& data) override;
    // Redeems the typed code, without the blanks around it: a code this player redeemed before is
    // refused with a notice and not sent; a redeemed code is recorded in the player's taken codes.
    void OnClickApplyPromoCode();
    void OnClickBackButton() override;
    // Asks for this player's private promotion; a reward opens the reward popup, anything else is
    // ignored.
    void CheckPlayerPrivatePromo();
    // Opens the reward popup with the reward and closes this one when it is open.
    void OnReward(const PromoReward& reward);

    // The code as it is sent and recorded: the text without the spaces, tabs and line breaks around it.
    static std::string TrimCode(const std::string& typed);

    // For a player signed in through the game services with a server user id who finished the
    // main-menu tutorial, asks for the private promotion once per run.
    void Start() override;
};
