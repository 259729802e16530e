/*
 * Recurses through the whole branch before sizing an object, so a fitter runs after those below
 * it; a disabled fitter is skipped without stopping the walk.
 */
#include "engine/ui/LayoutRebuilder.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
void Rebuild(GameObject& object) {
    for (Transform* child : object.transform().children()) Rebuild(child->gameObject());
    for (auto* fitter : object.GetComponents<ContentSizeFitter>())
        if (fitter->enabled()) fitter->SetLayout();
}
}  // namespace

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    Rebuild(root.gameObject());
}

}  // namespace engine::ui
