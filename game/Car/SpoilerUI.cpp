#include "Car/SpoilerUI.h"

#include "UI/MainMenu/MenuHelpers.h"
#include "UI/MainMenu/TuningMenuSpoilers.h"

// The price depends on the name alone, so it works without a menu set.
Cost SpoilerUI::cost() const {
    return TuningMenuSpoilers::PartCost(spoilerName);
}

void SpoilerUI::OnClick() {
    MenuHelpers::Play(ClipType::CustomizationEquip);
    if (tuningMenuSpoilers) tuningMenuSpoilers->OnClickAnySpoiler(spoilerName);
}
