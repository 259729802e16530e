#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/ScrollRect.h"

class ParkingLevelsUIManager;

// Scrolls the horizontal parking map so that a level, by default the one to play, is in view.
class MapEnsureVisible : public engine::Component {
public:
    engine::Ref<ParkingLevelsUIManager> levels;
    // Taken from the same object when not set.
    engine::Ref<engine::ui::ScrollRect> scrollRect;
    bool snap = false;
    // Seconds to scroll to the last level; nearer levels take a share of it.
    float animTime = 1.5f;
    // Set once the first centring has waited for the map's layout.
    bool isInited = false;

    // Centres on the level to play (the left end when there is none).
    void CenterOnItem();
    void CenterOnItem(int levelIndex);
    // Back to the left end at once.
    void ResetScrollRect();
    // Where the scroll view goes for a level (0 the left end, 1 the right end), and how long it takes.
    float TargetPosition(int levelIndex) const;
    float Duration(int levelIndex) const;

    void Awake() override;

private:
    engine::Routine CenterAfterLayout(int levelIndex);
    engine::tween::Tween scrollTween_;
};
