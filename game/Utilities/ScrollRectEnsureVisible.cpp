/*
 * Scrolls a list to bring one item to the middle of the view. Awake fills the references left
 * unset, and Center does nothing while the scroll view, the content or the mask is missing.
 * CenterOnItem calls Center directly once isInited is set; before that it goes through a routine
 * that lets the layout settle first.
 */
#include "Utilities/ScrollRectEnsureVisible.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/LayoutRebuilder.h"

void ScrollRectEnsureVisible::Awake() {
    if (!scrollRect) scrollRect = GetComponent<engine::ui::ScrollRect>();
    if (!scrollTransform) scrollTransform = &engine::ui::RectTransform::Of(gameObject());
    if (!maskTransform) maskTransform = scrollTransform;
    if (!content && scrollRect) content = scrollRect->content;
}

void ScrollRectEnsureVisible::CenterOnItem(engine::ui::RectTransform& target) {
    if (isInited) {
        Center(target);
        return;
    }
    StartRoutine(CenterAfterLayout(engine::Ref<engine::ui::RectTransform>(&target)));
}

engine::Routine ScrollRectEnsureVisible::CenterAfterLayout(engine::Ref<engine::ui::RectTransform> target) {
    co_await engine::EndOfFrame{};
    co_await engine::NextFrame{};
    co_await engine::EndOfFrame{};
    isInited = true;
    // The target is held as a Ref and tested again, since it may have gone during the wait.
    if (target) Center(*target);
}

void ScrollRectEnsureVisible::Center(engine::ui::RectTransform& target) {
    if (!scrollRect || !content || !maskTransform) return;
    // The layout is rebuilt first because the rectangles read below must have their final sizes.
    engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    scrollRect->LayoutContent();
    const engine::ui::Rect view = maskTransform->rect();
    const engine::ui::Rect list = content->rect();
    const engine::Vector2 itemCentre = target.rect().center();
    const engine::Vector2 viewCentre = view.center();
    engine::Vector2 position = scrollRect->normalizedPosition();
    // An axis with nothing to scroll is left alone, which also keeps the divisor above zero. With
    // a view 400 wide centred at 200, a list 1000 wide and an item centred at 500, the position
    // grows by 300 / 600 = 0.5.
    if (scrollRect->horizontal() && list.width > view.width)
        position.x -= (viewCentre.x - itemCentre.x) / (list.width - view.width);
    if (scrollRect->vertical() && list.height > view.height)
        position.y -= (viewCentre.y - itemCentre.y) / (list.height - view.height);
    position = {engine::Mathf::Clamp01(position.x), engine::Mathf::Clamp01(position.y)};
    if (snap) {
        scrollRect->SetNormalizedPosition(position);
        return;
    }
    // Ends a scroll still running on this view, so that two tweens do not pull it to different
    // places.
    engine::tween::Kill(*scrollRect);
    engine::Ref<engine::ui::ScrollRect> view_(scrollRect);
    engine::tween::To([view_] { return view_ ? view_->normalizedPosition() : engine::Vector2{}; },
                      [view_](engine::Vector2 v) {
                          if (view_) view_->SetNormalizedPosition(v);
                      },
                      position, animTime)
        .SetTarget(*scrollRect);
}
