/*
 * Shows a panel on a car's border event and hides it again through a timed routine. The handler is
 * added with this panel as its key, and the same key removes it.
 */
#include "Game/WorldEndPanel.h"

#include "Car/CarCollisionAndTriggerManager.h"

void WorldEndPanel::SubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onExitMapBorders.Add(this, [this](engine::Transform* t) { Open(t); });
}

void WorldEndPanel::UnsubscribeCarTriggerManager(CarCollisionAndTriggerManager& triggerManager) {
    triggerManager.onExitMapBorders.Remove(this);
}

void WorldEndPanel::Open(engine::Transform*) {
    if (content) content->SetActive(true);
    // With exits at 0 s and 1.5 s, the first wait hides the panel at 2 s and the second finds it
    // hidden at 3.5 s.
    StartRoutine(HideLater());
}

void WorldEndPanel::Close() {
    if (content) content->SetActive(false);
}

engine::Routine WorldEndPanel::HideLater() {
    co_await engine::WaitForSeconds{kShowSeconds};
    Close();
}
