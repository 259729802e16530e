#include "UI/Windows/FreeRewardsScreen.h"

#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/MainScreen.h"

void FreeRewardsScreen::OnClickBackButton() {
    MenuHelpers::Play(ClipType::Back);
    MainScreen::Instance()->Open();
}
