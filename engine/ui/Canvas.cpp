/*
 * Works out how many screen pixels a canvas unit covers, places a root canvas over the screen at
 * that scale and lays out the rectangles below it. Enabled canvases sit in one shared registry,
 * from which RootCanvases picks and orders those of a world. UpdateLayout runs on enabling; after
 * that LateUpdate compares the screen and scale with the values PlaceRoot stored and repeats the
 * layout when they differ.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/core/TextFormat.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"

namespace wg::ui {
namespace {

struct Registry {
    std::vector<Canvas*> enabled;
    unsigned nextSerial = 1;
};

// The first call registers the reset and the leak check. Both lambdas call Canvases() themselves,
// which works only once the initialiser has returned.
Registry& Canvases() {
    static Registry registry = [] {
        StaticState::RegisterReset("ui.Canvas", [] { Canvases() = Registry{}; });
        StaticState::RegisterLeakCheck("ui.Canvas", [] {
            const size_t n = Canvases().enabled.size();
            return n == 0 ? std::string() : std::to_string(n) + " canvas(es) still registered";
        });
        return Registry{};
    }();
    return registry;
}

} // namespace

float Canvas::ScaleFactor() const {
    if (scaleMode == CanvasScaleMode::ConstantPixelSize)
        return constantScaleFactor > 0.0f ? constantScaleFactor : 1.0f;
    const glm::vec2 screen = ScreenSize();
    // Written as a negated test so that a NaN side also ends in scale 1 instead of reaching the
    // divisions.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f)) return 1.0f;
    if (scaleMode == CanvasScaleMode::FitReference)
        return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logWidth = std::log2(screen.x / referenceResolution.x);
    const float logHeight = std::log2(screen.y / referenceResolution.y);
    // The blend is between powers of two. A 2160 x 1920 screen against 1080 x 1920 gives 1 and 0,
    // so a match of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

glm::vec2 Canvas::Size() const { return ScreenSize() / ScaleFactor(); }

bool Canvas::IsRootCanvas() const {
    for (const Transform* t = transform().Parent(); t; t = t->Parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas* Canvas::RootOf(const GameObject& object) {
    Canvas* root = nullptr;
    // The walk goes on to the top and each canvas found replaces the last, so the outermost one
    // remains.
    for (const Transform* t = &object.transform(); t; t = t->Parent())
        if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
    return root;
}

void Canvas::PlaceRoot() {
    if (!IsRootCanvas()) return;
    const glm::vec2 screen = ScreenSize();
    const float scale = ScaleFactor();
    transform().SetPosition({screen.x * 0.5f, screen.y * 0.5f, 0.0f});
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    transform().SetLocalScale(glm::vec3(scale));
    // Kept for RefreshIfScreenChanged, which compares exactly; unchanged inputs give the same
    // floats again.
    _laidOutScreen = screen;
    _laidOutScale = scale;
}

void Canvas::UpdateLayout() {
    if (RectTransform* rt = RectTransform::Of(gameObject())) {
        rt->ApplyLayout(); // places the root through PlaceRoot
        return;
    }
    PlaceRoot();
    for (Transform* child : transform().Children())
        if (RectTransform* below = RectTransform::Of(child->gameObject())) below->ApplyLayout();
}

void Canvas::RefreshIfScreenChanged() {
    if (ScreenSize() != _laidOutScreen || ScaleFactor() != _laidOutScale) UpdateLayout();
}

void Canvas::RootCanvases(const World& world, std::vector<Canvas*>& out) {
    out.clear();
    for (Canvas* c : Canvases().enabled)
        if (&c->gameObject().GetWorld() == &world && c->IsRootCanvas()) out.push_back(c);
    // The serial has to break ties, because std::sort does not keep equal elements in their order.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->_enableSerial < b->_enableSerial;
    });
}

void Canvas::OnEnable() {
    if (scaleMode == CanvasScaleMode::ScaleWithScreenSize &&
        !(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f))
        Log::Error(TextFormat::Concat("Canvas '", gameObject().Name(),
                                      "': reference resolution must be positive; using scale 1"));
    Registry& r = Canvases();
    // Enabling again hands out a later serial, so the canvas moves above others with the same
    // sortingOrder.
    _enableSerial = r.nextSerial++;
    r.enabled.push_back(this);
    UpdateLayout();
}

void Canvas::OnDisable() {
    auto& list = Canvases().enabled;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void Canvas::LateUpdate() { RefreshIfScreenChanged(); }

} // namespace wg::ui
