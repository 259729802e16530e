/*
 * Combines the enabled groups from an object upwards: the flags by logical and, the alphas by
 * product. The three queries share ForEachGroup, so they agree on which groups count; where no
 * group is found they give true, true and 1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine::ui {

namespace {
// Visits the enabled groups from the object up, stopping after one that ignores its parents.
template <typename F>
void ForEachGroup(const GameObject& object, F&& f) {
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (auto* g : t->gameObject().GetComponents<CanvasGroup>()) {
            // A disabled group is skipped before its ignore flag is read, so it can't cut off the
            // groups above.
            if (!g->enabled()) continue;
            f(*g);
            if (g->ignoreParentGroups()) stop = true;
        }
        if (stop) return;
    }
}
}  // namespace

void CanvasGroup::SetAlpha(float value) {
    alpha_ = Mathf::Clamp01(value);
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    bool allowed = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { allowed = allowed && g.interactable(); });
    return allowed;
}

bool CanvasGroup::BlocksRaycasts(const GameObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { blocks = blocks && g.blocksRaycasts(); });
    return blocks;
}

float CanvasGroup::Alpha(const GameObject& object) {
    float alpha = 1;
    // Two groups of alpha 0.5 give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.alpha(); });
    return alpha;
}

}  // namespace engine::ui
