/*
 * Moves six suspension values between the save record, the sliders and the car. Opening and reset
 * fill the sliders silently and then call OnUpdateSuspensions once; a drag reaches the same method
 * through the listeners. That method reads the sliders back, writes their texts and applies the
 * whole set. The record is written only on closing, so until then the sliders hold the current
 * setup.
 */
#include "UI/MainMenu/TuningMenuSuspensions.h"

#include <optional>

#include "Car/CarCustomizationApplier.h"
#include "Car/CarDefaultSettingsManager.h"
#include "UI/MainMenu/MenuHelpers.h"
#include "UI/Windows/GarageScreen.h"
#include "Utilities/NumberFormat.h"

namespace {
// Silent on purpose: a notifying write would run OnUpdateSuspensions after each slider and apply a
// mix of new and old values to the car.
void Put(const engine::Ref<engine::ui::Slider>& slider, float value) {
    if (slider) slider->SetValueWithoutNotify(value);
}
// A slider that is not assigned reads as 0, and that 0 is what gets applied and saved for its
// value.
float Read(const engine::Ref<engine::ui::Slider>& slider) {
    return slider ? slider->value() : 0.0f;
}
}  // namespace

void TuningMenuSuspensions::Subscribe() {
    if (subscribed) return;
    engine::Ref<TuningMenuSuspensions> self(this);
    // One listener serves all the sliders and ignores the value it is given, because
    // OnUpdateSuspensions reads every slider again.
    for (auto* slider : {&frontSuspensionsSlider, &rearSuspensionsSlider, &frontSpringForceSlider,
                         &rearSpringForceSlider, &frontSuspensionsDampSlider, &rearSuspensionsDampSlider})
        if (*slider)
            (*slider)->onValueChanged.AddListener(this, [self](float) {
                if (self) self->OnUpdateSuspensions();
            });
    subscribed = true;
}

void TuningMenuSuspensions::OnMenuShow() {
    TuningMenuBase::OnMenuShow();
    Subscribe();
    const auto& record = Record();
    if (!record) return;
    // A record without suspension values takes the car's factory ones.
    std::optional<CarDefaultSettings> factory;
    // Each value falls back on its own, so a record with distances but no dampers keeps its
    // distances. The factory settings are looked up at the first gap and kept for the rest; a
    // complete record causes no lookup.
    auto saved = [&](std::optional<float> value, float CarDefaultSettings::*field) {
        if (value) return *value;
        if (!factory) factory = CarDefaultSettingsManager::Instance()->Find(RecordId());
        return (*factory).*field;
    };
    Put(frontSuspensionsSlider,
        saved(record->FSuspensionDistance(), &CarDefaultSettings::frontSuspensionDistance));
    Put(rearSuspensionsSlider,
        saved(record->RSuspensionDistance(), &CarDefaultSettings::rearSuspensionDistance));
    Put(frontSpringForceSlider,
        saved(record->FSuspensionSpringForce(), &CarDefaultSettings::frontSpringForce));
    Put(rearSpringForceSlider, saved(record->RSuspensionSpringForce(), &CarDefaultSettings::rearSpringForce));
    Put(frontSuspensionsDampSlider, saved(record->FSuspensionDamper(), &CarDefaultSettings::frontDamper));
    Put(rearSuspensionsDampSlider, saved(record->RSuspensionDamper(), &CarDefaultSettings::rearDamper));
    // The writes above raise no event, so the texts and the car have to be refreshed here by hand.
    OnUpdateSuspensions();
}

void TuningMenuSuspensions::UpdateSliderTexts() {
    const NumberFormat& format = NumberFormat::EnUS();
    const std::pair<engine::Ref<engine::ui::Slider>*, engine::Ref<engine::ui::Text>*> pairs[] = {
        {&frontSuspensionsSlider, &frontSuspensionsSliderText},
        {&rearSuspensionsSlider, &rearSuspensionsSliderText},
        {&frontSpringForceSlider, &frontSpringForceSliderText},
        {&rearSpringForceSlider, &rearSpringForceSliderText},
        {&frontSuspensionsDampSlider, &frontSuspensionsDampSliderText},
        {&rearSuspensionsDampSlider, &rearSuspensionsDampSliderText},
    };
    // A pair with a missing slider or text is skipped; the others get two decimals, so 0.5 reads
    // 0.50.
    for (auto [slider, text] : pairs)
        if (*slider && *text) (*text)->SetText(format.FormatFixed((*slider)->value(), 2));
}

void TuningMenuSuspensions::OnUpdateSuspensions() {
    UpdateSliderTexts();
    if (CarCustomizationApplier* applier = Applier())
        applier->ApplySuspensions(Read(frontSuspensionsSlider), Read(rearSuspensionsSlider),
                                  Read(frontSpringForceSlider), Read(rearSpringForceSlider),
                                  Read(frontSuspensionsDampSlider), Read(rearSuspensionsDampSlider));
}

// Changes only the sliders and the car. The record keeps its former values until the menu closes
// and saves what the sliders then show.
void TuningMenuSuspensions::OnClickResetButton() {
    MenuHelpers::Play(ClipType::Forward);
    const CarDefaultSettings& factory = CarDefaultSettingsManager::Instance()->Find(RecordId());
    Put(frontSuspensionsSlider, factory.frontSuspensionDistance);
    Put(rearSuspensionsSlider, factory.rearSuspensionDistance);
    Put(frontSpringForceSlider, factory.frontSpringForce);
    Put(rearSpringForceSlider, factory.rearSpringForce);
    Put(frontSuspensionsDampSlider, factory.frontDamper);
    Put(rearSuspensionsDampSlider, factory.rearDamper);
    OnUpdateSuspensions();
}

void TuningMenuSuspensions::OnMenuClose() {
    TuningMenuBase::OnMenuClose();
    const auto& record = Record();
    if (!record) return;
    // All the values are stored even if no slider was touched, so factory values shown for a
    // record without its own become saved ones here.
    record->SetFSuspensionDistance(Read(frontSuspensionsSlider));
    record->SetRSuspensionDistance(Read(rearSuspensionsSlider));
    record->SetFSuspensionSpringForce(Read(frontSpringForceSlider));
    record->SetRSuspensionSpringForce(Read(rearSpringForceSlider));
    record->SetFSuspensionDamper(Read(frontSuspensionsDampSlider));
    record->SetRSuspensionDamper(Read(rearSuspensionsDampSlider));
}
