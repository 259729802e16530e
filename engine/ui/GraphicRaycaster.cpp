/*
 * Orders graphics by a DrawKey and uses that order to find what a touch hits. KeyOf builds the key
 * from the effective canvas order and the object's place in the hierarchy; DrawsOver and
 * SortByDrawOrder compare keys, RaycastAll filters and sorts the hits, and Reaches tests the front
 * hit against an element. Keys are built anew in each call, so a hierarchy change needs no
 * invalidation.
 */
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

namespace {
struct DrawKey {
    int sortingOrder = 0;
    std::vector<int> path;
    bool operator<(const DrawKey& o) const {
        if (sortingOrder != o.sortingOrder) return sortingOrder < o.sortingOrder;
        return path < o.path;  // a parent's path is a prefix of its children's, so it sorts first
    }
};

DrawKey KeyOf(const GameObject& object) {
    DrawKey key;
    // Without a canvas the order stays 0.
    if (auto* canvas = object.GetComponentInParent<Canvas>())
        key.sortingOrder = canvas->effectiveSortingOrder();
    std::vector<int> reversed;
    const Transform* t = &object.transform();
    // Collected from the object up, then appended backwards: the third child of the second root in
    // scene 0 gets the path {0, 1, 2}.
    for (; t->parent(); t = t->parent()) reversed.push_back(t->GetSiblingIndex());
    const GameObject& root = t->gameObject();
    auto scenes = SceneManager::AllScenes();
    int sceneIndex = 0, rootIndex = 0;
    for (size_t s = 0; s < scenes.size(); ++s) {
        auto roots = scenes[s]->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), &root);
        if (it != roots.end()) {
            sceneIndex = static_cast<int>(s);
            rootIndex = static_cast<int>(it - roots.begin());
            break;
        }
    }
    key.path = {sceneIndex, rootIndex};
    key.path.insert(key.path.end(), reversed.rbegin(), reversed.rend());
    return key;
}

bool InBranch(const GameObject& object, const GameObject& branch) {
    return &object == &branch || object.transform().IsChildOf(branch.transform());
}
}  // namespace

bool GraphicRaycaster::DrawsOver(const GameObject& a, const GameObject& b) {
    return KeyOf(b) < KeyOf(a);
}

void GraphicRaycaster::SortByDrawOrder(std::vector<Graphic*>& graphics) {
    std::vector<std::pair<DrawKey, Graphic*>> keyed;
    keyed.reserve(graphics.size());
    // Each key is built once, since KeyOf searches the scenes' roots and would be costly inside
    // the comparison.
    for (Graphic* g : graphics) keyed.emplace_back(KeyOf(g->gameObject()), g);
    // Graphics on one object share a key; the stable sort keeps their incoming order.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& x, const auto& y) { return x.first < y.first; });
    for (size_t i = 0; i < keyed.size(); ++i) graphics[i] = keyed[i].second;
}

std::vector<Graphic*> GraphicRaycaster::RaycastAll(Vector2 point) {
    std::vector<std::pair<DrawKey, Graphic*>> hits;
    for (Graphic* g : FindObjectsOfType<Graphic>()) {
        if (!g->IsRaycastable() || !g->rectTransform().rect().Contains(point)) continue;
        // A masked part is not there to be touched.
        if (auto clip = RectMask2D::ClipOf(g->gameObject());
            clip && (clip->width <= 0 || clip->height <= 0 || !clip->Contains(point)))
            continue;
        hits.emplace_back(KeyOf(g->gameObject()), g);
    }
    // Swapped operands sort descending while ties keep the order they were found in, which
    // reversing an ascending sort would not do.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const auto& x, const auto& y) { return y.first < x.first; });
    std::vector<Graphic*> out;
    for (auto& h : hits) out.push_back(h.second);
    return out;
}

bool GraphicRaycaster::Reaches(const Component& element) {
    if (!EventSystem::InputEnabled()) return false;
    GameObject& object = element.gameObject();
    if (!CanvasGroup::BlocksRaycasts(object)) return false;
    const Vector2 point = RectTransform::Of(object).rect().center();
    const auto hits = RaycastAll(point);
    // Without graphics of its own, the element is blocked only by a hit drawn over it; testing the
    // topmost hit is enough, as the others lie no higher.
    if (object.GetComponentsInChildren<Graphic>(true).empty())
        return hits.empty() || !DrawsOver(hits.front()->gameObject(), object);
    // A child's graphic, such as a button's label, counts as a hit on the element.
    return !hits.empty() && InBranch(hits.front()->gameObject(), object);
}

}  // namespace engine::ui
