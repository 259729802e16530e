#include "UI/Windows/GarageScreen.h"

void GarageScreen::UpdateGarageUI() {
    onUpdateGarageUI.Invoke();
}
