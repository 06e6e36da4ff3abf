/*
 * Finds the graphics under a screen point by walking each root canvas in draw order. VisitGraphics
 * does the walk for all three public functions and hands each live graphic to a callback, with its
 * draw position and whether canvas groups let it take hits. RaycastAll gathers and sorts the hits,
 * RaycastTop keeps the last one of the highest canvas that has any, and CollectGraphics takes
 * everything.
 */
#include "engine/ui/UiRaycaster.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace wg::ui {
namespace {

// Folds the object's live groups, in component order, into the inherited answer. One blocking
// group cannot undo a false from above unless it ignores its parents: inherited false with
// blocksRaycasts true stays false, but gives true with ignoreParentGroups.
bool GroupsBlock(const GameObject& object, bool inherited) {
    bool blocks = inherited;
    for (const auto& c : object.Components()) {
        auto* group = dynamic_cast<const CanvasGroup*>(c.get());
        if (!group || group->IsDestroyRequested() || !group->IsActiveAndEnabled()) continue;
        blocks = group->ignoreParentGroups ? group->blocksRaycasts : (blocks && group->blocksRaycasts);
    }
    return blocks;
}

// Visits the active graphics below `t` in draw order; `blocks` says whether canvas groups let
// them take hits.
template <class Fn>
void VisitGraphics(const Transform& t, bool blocks, int& depth, Fn& fn) {
    // The depth is shared by reference through the recursion, and graphics that take no hits use
    // up a number too, so it stays the draw position within the whole canvas.
    const GameObject& o = t.gameObject();
    if (!o.ActiveInHierarchy()) return;
    blocks = GroupsBlock(o, blocks);
    for (const auto& c : o.Components()) {
        auto* g = dynamic_cast<Graphic*>(c.get());
        if (!g || g->IsDestroyRequested() || !g->IsActiveAndEnabled()) continue;
        fn(*g, blocks, depth++);
    }
    for (const Transform* child : t.Children()) VisitGraphics(*child, blocks, depth, fn);
}

// Both raycasts refill this one list, which keeps its capacity between calls; its contents hold
// only until the next raycast.
std::vector<Canvas*>& CanvasScratch() {
    static std::vector<Canvas*> canvases = [] {
        std::vector<Canvas*> v;
        v.reserve(16);
        return v;
    }();
    return canvases;
}

} // namespace

namespace UiRaycaster {

void RaycastAll(const World& world, glm::vec2 screenPoint, std::vector<UiRaycastHit>& out) {
    out.clear();
    std::vector<Canvas*>& canvases = CanvasScratch();
    Canvas::RootCanvases(world, canvases);
    int rank = 0;
    for (Canvas* canvas : canvases) {
        canvas->RefreshIfScreenChanged();
        int depth = 0;
        auto visit = [&](Graphic& g, bool blocks, int d) {
            if (blocks && g.HitsScreenPoint(screenPoint)) out.push_back({&g, &g.gameObject(), rank, d});
        };
        VisitGraphics(canvas->transform(), true, depth, visit);
        ++rank;
    }
    // No two hits share both rank and depth, so the order is fully determined although std::sort
    // is not stable.
    std::sort(out.begin(), out.end(), [](const UiRaycastHit& a, const UiRaycastHit& b) {
        if (a.canvasRank != b.canvasRank) return a.canvasRank > b.canvasRank;
        return a.depth > b.depth;
    });
}

GameObject* RaycastTop(const World& world, glm::vec2 screenPoint) {
    std::vector<Canvas*>& canvases = CanvasScratch();
    Canvas::RootCanvases(world, canvases);
    // Top canvas first; inside a canvas the last hit in draw order is the topmost.
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        (*it)->RefreshIfScreenChanged();
        GameObject* top = nullptr;
        int depth = 0;
        // Later graphics are drawn over earlier ones, so each hit replaces the one before.
        auto visit = [&](Graphic& g, bool blocks, int) {
            if (blocks && g.HitsScreenPoint(screenPoint)) top = &g.gameObject();
        };
        VisitGraphics((*it)->transform(), true, depth, visit);
        if (top) return top;
    }
    return nullptr;
}

// Groups that refuse hits are still drawn, so the flag is ignored here.
void CollectGraphics(const Canvas& canvas, std::vector<Graphic*>& out) {
    out.clear();
    int depth = 0;
    auto visit = [&](Graphic& g, bool, int) { out.push_back(&g); };
    VisitGraphics(canvas.transform(), true, depth, visit);
}

} // namespace UiRaycaster
} // namespace wg::ui
