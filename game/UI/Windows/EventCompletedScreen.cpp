/*
 * Builds the timed reveal of a result screen's rows. Reveal first hides everything and notes where
 * each row rests, then fades the panel in, and its completion builds one sequence with the row
 * fades, moves, counting texts and buttons. The times are worked out from the style's d, so
 * changing d shifts the whole reveal. The sequence is kept in sequence_, so that the next opening
 * can stop it.
 */
#include "UI/Windows/EventCompletedScreen.h"

#include <vector>

#include "UI/Windows/CountingText.h"
#include "UI/Windows/EventResultReveal.h"
#include "Utilities/NumberFormat.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/RectTransform.h"

namespace {
namespace R = EventResultReveal;
using engine::Ref;
using engine::ui::CanvasGroup;

CanvasGroup* PanelGroup(engine::GameObject& content) {
    if (content.transform().childCount() == 0) return nullptr;
    return content.transform().GetChild(0)->gameObject().GetComponent<CanvasGroup>();
}
}  // namespace

void EventCompletedScreenParts::Reveal(engine::Object& screen, engine::GameObject& content,
                                       const Style& style, int reward, int expReward,
                                       const std::string& timeText, CanvasGroup* timePanel,
                                       engine::ui::Text* timeTextWidget) {
    // A reveal left over from an earlier opening would go on moving the rows and writing their
    // texts.
    sequence_.Kill();
    CanvasGroup* panel = PanelGroup(content);
    if (panel) panel->SetAlpha(0);
    R::Hide(rewardPanel);
    R::Hide(expPanel);
    R::Hide(buttons);
    if (timePanel) R::Hide(Ref<CanvasGroup>(timePanel));
    struct Row {
        Ref<CanvasGroup> group;
        Ref<engine::ui::Text> text;
        float base = 0;
    };
    // Order matters: the first row is treated as the reward and the last as the experience, and a
    // row between them as the time.
    std::vector<Row> rows{{rewardPanel, rewardText, 0}};
    if (style.timeRow)
        rows.push_back({Ref<CanvasGroup>(timePanel), Ref<engine::ui::Text>(timeTextWidget), 0});
    rows.push_back({expPanel, expText, 0});
    // The resting heights are read before this reveal moves anything, because each move ends at
    // its row's base.
    for (auto& row : rows)
        if (row.group) row.base = R::HeightOf(*row.group);

    const float d = style.d;
    const NumberFormat& numbers = NumberFormat::EnUS();
    const std::string rewardFinal = numbers.FormatGrouped(reward);
    const std::string expFinal = numbers.FormatGrouped(expReward);
    const std::string expPlain = std::to_string(expReward);
    Ref<CanvasGroup> panelRef(panel);
    Ref<CanvasGroup> buttonsRef(buttons);
    engine::Ref<engine::Object> owner(&screen);
    // Runs after the panel fade, so it holds the rows and texts by value. It also uses this, which
    // is why owner is tested before anything else.
    auto reveal = [this, rows, style, d, rewardFinal, expFinal, expPlain, timeText, buttonsRef, owner] {
        if (!owner) return;
        auto seq = engine::tween::Sequence::Create();
        // Rows: reward at 0, (time at d,) experience after them; each moves back d - 0.3 later.
        const float expAlphaAt = style.timeRow ? 2 * d : d;
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            // A missing row keeps its index, so the times of the others do not change.
            if (!row.group) continue;
            if (row.text) row.text->SetText("");
            // Rows that rise first are shifted by rise at time 0 and later slide back to base.
            if (style.riseFirst)
                seq.Insert(0, R::MoveTo(*row.group, row.base + style.rise, 0.1f, style.ease));
            // With d = 0.75 and a time row, the rows appear at 0, 0.75 and 1.5 s and move at 0.45,
            // 1.2 and 1.95 s. Without a time row, experience appears at 0.75 s and moves at 1.2 s.
            // Each fade lasts d - 0.3, so a move starts as its row's fade ends; d must stay above
            // 0.3 to keep that length positive.
            const float alphaAt = i == 0 ? 0 : i + 1 == rows.size() ? expAlphaAt : d;
            const float moveAt = alphaAt == 0 ? d - 0.3f : alphaAt + d - 0.3f;
            Ref<CanvasGroup> group = row.group;
            const float base = row.base, rise = style.rise;
            const bool drop = !style.riseFirst;
            seq.InsertCallback(alphaAt, [group] {
                if (group) group->gameObject().SetActive(true);
            });
            seq.Insert(alphaAt, R::FadeIn(*row.group, d - 0.3f));
            // Rows that drop in fade in at their resting height, then jump up by rise at the
            // moment their move back down begins; x is kept.
            if (drop)
                seq.InsertCallback(moveAt, [group, base, rise] {
                    if (!group) return;
                    auto& rect = engine::ui::RectTransform::Of(group->gameObject());
                    rect.SetAnchoredPosition({rect.anchoredPosition().x, base + rise});
                });
            seq.Insert(moveAt, R::MoveTo(*row.group, base, d, style.ease));
            if (!row.text) continue;
            const bool isExp = i + 1 == rows.size();
            if (!isExp) {
                seq.Insert(
                    moveAt,
                    CountingText::Make(*row.text, i == 0 ? rewardFinal : timeText, d).SetEase(style.ease));
            } else if (style.expTypedTwice) {
                // An experience of 12500 is typed as "12500" during the move, then as "12,500"
                // over another d.
                seq.Insert(moveAt, CountingText::Make(*row.text, expPlain, d).SetEase(style.ease));
                seq.Insert(moveAt + d, CountingText::Make(*row.text, expFinal, d).SetEase(style.ease));
            } else {
                seq.Insert(moveAt, CountingText::Make(*row.text, expFinal, d).SetEase(style.ease));
            }
        }
        // This is when the experience row's move ends: for d = 0.75, 2.7 s with a time row and
        // 1.95 s without. The second typing of the experience, if there is one, runs while the
        // buttons fade in.
        const float buttonsAt = style.timeRow ? 4 * d - 0.3f : 3 * d - 0.3f;
        seq.InsertCallback(buttonsAt, [buttonsRef, d] {
            if (!buttonsRef) return;
            buttonsRef->gameObject().SetActive(true);
            engine::tween::Fade(*buttonsRef, 1, d + 0.3f).SetEase(engine::tween::Ease::InOutQuad);
        });
        seq.SetTarget(*owner);
        sequence_ = seq;
    };
    // Without a panel there is no fade to wait for, so the reveal starts at once.
    if (!panel) {
        reveal();
        return;
    }
    engine::tween::Fade(*panel, 1, kPanelFade).OnComplete(reveal);
}
