// Base's operations on rectangles, UI graphics, sprites and materials.
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Base.h"
#include "game/ui/CustomFadeAll.h"

namespace wg {

namespace {
// Each lookup gives nullptr when the component is absent. That lets callers chain them as tests,
// in the order graphic, sprite, renderer.
ui::Graphic* GraphicOf(const GameObject& o) { return o.GetComponent<ui::Graphic>(); }
SpriteRenderer* SpriteOf(const GameObject& o) { return o.GetComponent<SpriteRenderer>(); }
Renderer* RendererOf(const GameObject& o) { return o.GetComponent<Renderer>(); }

// Works on a copy, so the result must be written back, as the material setters below do.
glm::vec4 WithAlpha(glm::vec4 c, float a) {
    c.w = a;
    return c;
}
// The w of `rgb` is ignored; the result's alpha comes only from `a`.
glm::vec4 WithRGB(glm::vec4 rgb, float a) { return {rgb.x, rgb.y, rgb.z, a}; }
} // namespace

// `operation` is the caller's name for the log. After a nullptr, getters in this file return zero,
// setters do nothing and tween factories return an empty handle.
ui::RectTransform* Base::RequireRect(const char* operation) const {
    if (auto* rt = ui::RectTransform::Of(gameObject())) return rt;
    NotImplemented(operation);
    return nullptr;
}

ui::Image* Base::RequireImage(const char* operation) const {
    if (auto* image = gameObject().GetComponent<ui::Image>()) return image;
    NotImplemented(operation);
    return nullptr;
}

// ----------------------------------------------------------------------------- rectangle

glm::vec2 Base::GetAnchoredPosition() const {
    const ui::RectTransform* rt = RequireRect("GetAnchoredPosition");
    return rt ? rt->AnchoredPosition() : glm::vec2(0.0f);
}
void Base::SetAnchoredPosition(glm::vec2 position) {
    if (auto* rt = RequireRect("SetAnchoredPosition")) rt->SetAnchoredPosition(position);
}
void Base::SetAnchoredPositionX(float x) {
    // Position is written as a pair, so the other coordinate is read back and passed on unchanged:
    // with (10, 40), x = 25 gives (25, 40).
    if (auto* rt = RequireRect("SetAnchoredPositionX")) rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
}
void Base::SetAnchoredPositionY(float y) {
    if (auto* rt = RequireRect("SetAnchoredPositionY")) rt->SetAnchoredPosition({rt->AnchoredPosition().x, y});
}
glm::vec2 Base::GetRectSize() const {
    const ui::RectTransform* rt = RequireRect("GetRectSize");
    // A zero size can also mean that there is no rectangle; only the log tells the two apart.
    return rt ? rt->Size() : glm::vec2(0.0f);
}
void Base::SetRectSize(glm::vec2 size) {
    if (auto* rt = RequireRect("SetRectSize")) {
        rt->SetWidth(size.x);
        rt->SetHeight(size.y);
    }
}
void Base::SetRectWidth(float width) {
    if (auto* rt = RequireRect("SetRectWidth")) rt->SetWidth(width);
}
void Base::SetRectHeight(float height) {
    if (auto* rt = RequireRect("SetRectHeight")) rt->SetHeight(height);
}

float Base::GetPreferredWidth() const {
    const GameObject& o = gameObject();
    // Uses the silent lookup instead of RequireRect, because a missing rectangle is no failure
    // while a layout element can still answer.
    const ui::RectTransform* rt = ui::RectTransform::Of(o);
    // Tested before the layout element, so that an image reports its actual width even if a layout
    // element on the same object would give another. An image without a rectangle falls through to
    // the next test.
    if (o.GetComponent<ui::Image>() && rt) return rt->Width();
    if (auto* element = o.GetComponent<ui::ILayoutElement>()) return element->PreferredWidth();
    if (rt) return rt->Width();
    NotImplemented("GetPreferredWidth");
    return 0.0f;
}

float Base::GetPreferredHeight() const {
    const GameObject& o = gameObject();
    const ui::RectTransform* rt = ui::RectTransform::Of(o);
    // Same order of sources as GetPreferredWidth; keep the two in step, or width and height could
    // come from different sources.
    if (o.GetComponent<ui::Image>() && rt) return rt->Height();
    if (auto* element = o.GetComponent<ui::ILayoutElement>()) return element->PreferredHeight();
    if (rt) return rt->Height();
    NotImplemented("GetPreferredHeight");
    return 0.0f;
}

// ----------------------------------------------------------------------------- colour and opacity

float Base::GetFade() const { return GetColor().w; }

// Reads the renderer's material only. Unlike the overload without an id, it doesn't look at a UI
// graphic or at a sprite's own colour.
float Base::GetFade(int propertyId) const { return GetColor(propertyId).w; }

glm::vec4 Base::GetColor() const {
    const GameObject& o = gameObject();
    // The first match wins, and SetFade, SetColor, SetColorRGB, Fade and Color test in the same
    // order. If one of them differed, a value set on one component would be read back from
    // another.
    if (auto* g = GraphicOf(o)) return g->color;
    if (auto* s = SpriteOf(o)) return s->color;
    if (auto* r = RendererOf(o)) return r->material().Color();
    NotImplemented("GetColor");
    // Transparent black, so GetFade gives 0 for an object with nothing to read.
    return glm::vec4(0.0f);
}

glm::vec4 Base::GetColor(int propertyId) const {
    if (auto* r = RequireRenderer("GetColor")) return r->material().GetColor(propertyId);
    return glm::vec4(0.0f);
}

void Base::SetFade(float fade) {
    const GameObject& o = gameObject();
    if (auto* g = GraphicOf(o)) g->color.w = fade;
    else if (auto* s = SpriteOf(o)) s->color.w = fade;
    else if (auto* r = RendererOf(o)) r->material().SetColor(WithAlpha(r->material().Color(), fade));
    else NotImplemented("SetFade");
}

void Base::SetFade(int propertyId, float fade) {
    if (auto* r = RequireRenderer("SetFade"))
        r->material().SetColor(propertyId, WithAlpha(r->material().GetColor(propertyId), fade));
}

void Base::SetColor(glm::vec4 color) {
    const GameObject& o = gameObject();
    if (auto* g = GraphicOf(o)) g->color = color;
    else if (auto* s = SpriteOf(o)) s->color = color;
    else if (auto* r = RendererOf(o)) r->material().SetColor(color);
    else NotImplemented("SetColor");
}

void Base::SetColor(int propertyId, glm::vec4 color) {
    if (auto* r = RequireRenderer("SetColor")) r->material().SetColor(propertyId, color);
}

void Base::SetColorRGB(glm::vec4 color) {
    const GameObject& o = gameObject();
    // Example: {1, 0, 0, 1} on a graphic whose alpha is 0.25 gives {1, 0, 0, 0.25}; the alpha
    // passed in is dropped.
    if (auto* g = GraphicOf(o)) g->color = WithRGB(color, g->color.w);
    else if (auto* s = SpriteOf(o)) s->color = WithRGB(color, s->color.w);
    else if (auto* r = RendererOf(o)) r->material().SetColor(WithRGB(color, r->material().Color().w));
    else NotImplemented("SetColorRGB");
}

void Base::SetColorRGB(int propertyId, glm::vec4 color) {
    if (auto* r = RequireRenderer("SetColorRGB"))
        r->material().SetColor(propertyId, WithRGB(color, r->material().GetColor(propertyId).w));
}

// Sets the same alpha on every graphic found, whether or not it is marked CustomFadeAll.
void Base::SetFadeAll(float fade, bool includeInactive) {
    std::vector<ui::Graphic*> graphics;
    gameObject().GetComponentsInChildren(graphics, includeInactive);
    for (ui::Graphic* g : graphics) g->color.w = fade;
}

void Base::SetFadeAllWithCustomFade(float fade) {
    std::vector<ui::Graphic*> graphics;
    gameObject().GetComponentsInChildren(graphics, true);
    for (ui::Graphic* g : graphics) {
        // The marker is looked up on the graphic's own object, so one on a parent has no effect on
        // its children. For a marked graphic `fade` is ignored altogether: with a CustomFade of
        // 0.4, a call with 0 still leaves it at 0.4.
        auto* custom = g->gameObject().GetComponent<CustomFadeAll>();
        g->color.w = custom ? custom->CustomFade() : fade;
    }
}

float Base::GetFillAmount() const {
    const ui::Image* image = RequireImage("GetFillAmount");
    return image ? image->FillAmount() : 0.0f;
}

void Base::SetFillAmount(float amount) {
    if (auto* image = RequireImage("SetFillAmount")) image->SetFillAmount(amount);
}

// ----------------------------------------------------------------------------- tween factories

tween::TweenHandle Base::MoveAnchored(glm::vec2 end, float duration) {
    ui::RectTransform* rt = RequireRect("MoveAnchored");
    if (!rt) return {};
    // The lambdas hold the bare rectangle pointer. The ObjectRef passed with them is what keeps
    // them from running once the object is gone, so it must belong to the object that owns the
    // pointer.
    return Tweens().To<glm::vec2>(GetObjectRef(), [rt] { return rt->AnchoredPosition(); },
                                  [rt](glm::vec2 v) { rt->SetAnchoredPosition(v); }, end, duration);
}
tween::TweenHandle Base::MoveAnchoredX(float end, float duration) {
    ui::RectTransform* rt = RequireRect("MoveAnchoredX");
    if (!rt) return {};
    // The setter reads y afresh at each step instead of keeping the value from the start, so
    // MoveAnchoredY can run alongside. If y goes from 40 to 60 meanwhile, this tween writes 60
    // back, not 40.
    return Tweens().To<float>(GetObjectRef(), [rt] { return rt->AnchoredPosition().x; },
                              [rt](float v) { rt->SetAnchoredPosition({v, rt->AnchoredPosition().y}); }, end, duration);
}
tween::TweenHandle Base::MoveAnchoredY(float end, float duration) {
    ui::RectTransform* rt = RequireRect("MoveAnchoredY");
    if (!rt) return {};
    return Tweens().To<float>(GetObjectRef(), [rt] { return rt->AnchoredPosition().y; },
                              [rt](float v) { rt->SetAnchoredPosition({rt->AnchoredPosition().x, v}); }, end, duration);
}
tween::TweenHandle Base::DoRectSizeDelta(glm::vec2 end, float duration) {
    ui::RectTransform* rt = RequireRect("DoRectSizeDelta");
    if (!rt) return {};
    // Animates SizeDelta, while DoRectWidth, DoRectHeight and SetRectSize work on the rectangle's
    // width and height; `end` must be given in SizeDelta terms.
    return Tweens().To<glm::vec2>(GetObjectRef(), [rt] { return rt->SizeDelta(); },
                                  [rt](glm::vec2 v) { rt->SetSizeDelta(v); }, end, duration);
}
tween::TweenHandle Base::DoRectWidth(float end, float duration) {
    ui::RectTransform* rt = RequireRect("DoRectWidth");
    if (!rt) return {};
    return Tweens().To<float>(GetObjectRef(), [rt] { return rt->Width(); }, [rt](float v) { rt->SetWidth(v); }, end,
                              duration);
}
tween::TweenHandle Base::DoRectHeight(float end, float duration) {
    ui::RectTransform* rt = RequireRect("DoRectHeight");
    if (!rt) return {};
    return Tweens().To<float>(GetObjectRef(), [rt] { return rt->Height(); }, [rt](float v) { rt->SetHeight(v); }, end,
                              duration);
}
tween::TweenHandle Base::FillAmount(float end, float duration) {
    ui::Image* image = RequireImage("FillAmount");
    if (!image) return {};
    return Tweens().To<float>(GetObjectRef(), [image] { return image->FillAmount(); },
                              [image](float v) { image->SetFillAmount(v); }, end, duration);
}

namespace {
// Tied to the graphic's own object, not to the behaviour that asked for the fade: FadeAll passes
// graphics of child objects, which may be destroyed earlier, and the lambdas hold a bare pointer
// to the graphic.
tween::TweenHandle FadeGraphic(tween::TweenEngine& tweens, ui::Graphic& graphic, float end, float duration) {
    ui::Graphic* g = &graphic;
    return tweens.To<float>(graphic.GetObjectRef(), [g] { return g->color.w; }, [g](float a) { g->color.w = a; }, end,
                            duration);
}
} // namespace

tween::TweenHandle Base::Fade(float end, float duration) {
    const GameObject& o = gameObject();
    if (ui::Graphic* g = GraphicOf(o)) return FadeGraphic(Tweens(), *g, end, duration);
    if (SpriteRenderer* s = SpriteOf(o))
        return Tweens().To<float>(GetObjectRef(), [s] { return s->color.w; }, [s](float a) { s->color.w = a; }, end,
                                  duration);
    // Hands over to the property overload, which animates the renderer's own material instance and
    // leaves other users of the shared one alone.
    if (RendererOf(o)) return Fade(CorvakMainColorPropertyID(), end, duration);
    NotImplemented("Fade");
    return {};
}

tween::TweenHandle Base::Fade(int propertyId, float end, float duration) {
    Renderer* r = RequireRenderer("Fade");
    if (!r) return {};
    // Each step rereads the colour and replaces only its alpha, so a change to red, green or blue
    // during the fade is kept.
    return Tweens().To<float>(
        GetObjectRef(), [r, propertyId] { return r->material().GetColor(propertyId).w; },
        [r, propertyId](float a) { r->material().SetColor(propertyId, WithAlpha(r->material().GetColor(propertyId), a)); },
        end, duration);
}

tween::TweenHandle Base::FadeSharedMaterial(float end, float duration) {
    return FadeSharedMaterial(CorvakMainColorPropertyID(), end, duration);
}

tween::TweenHandle Base::FadeSharedMaterial(int propertyId, float end, float duration) {
    Renderer* r = RequireRenderer("FadeSharedMaterial");
    // RequireRenderer has already logged a missing renderer, so only a renderer without a shared
    // material is logged here.
    if (!r || !r->sharedMaterial) {
        if (r) NotImplemented("FadeSharedMaterial");
        return {};
    }
    // The material itself, not the renderer's current pointer: the fade stays on what was shared.
    Material* m = r->sharedMaterial.get();
    return Tweens().To<float>(
        GetObjectRef(), [m, propertyId] { return m->GetColor(propertyId).w; },
        [m, propertyId](float a) { m->SetColor(propertyId, WithAlpha(m->GetColor(propertyId), a)); }, end, duration);
}

tween::TweenHandle Base::Color(glm::vec4 end, float duration) {
    const GameObject& o = gameObject();
    // The tween writes all four components, alpha included. A Fade running on the same colour at
    // the same time would compete with it for the alpha.
    if (ui::Graphic* g = GraphicOf(o))
        return Tweens().To<glm::vec4>(GetObjectRef(), [g] { return g->color; }, [g](glm::vec4 c) { g->color = c; }, end,
                                      duration);
    if (SpriteRenderer* s = SpriteOf(o))
        return Tweens().To<glm::vec4>(GetObjectRef(), [s] { return s->color; }, [s](glm::vec4 c) { s->color = c; }, end,
                                      duration);
    if (RendererOf(o)) return Color(CorvakMainColorPropertyID(), end, duration);
    NotImplemented("Color");
    return {};
}

tween::TweenHandle Base::Color(int propertyId, glm::vec4 end, float duration) {
    Renderer* r = RequireRenderer("Color");
    if (!r) return {};
    return Tweens().To<glm::vec4>(
        GetObjectRef(), [r, propertyId] { return r->material().GetColor(propertyId); },
        [r, propertyId](glm::vec4 c) { r->material().SetColor(propertyId, c); }, end, duration);
}

tween::SequenceHandle Base::FadeAll(float end, float duration, tween::Ease ease, tween::Callback onFinish) {
    std::vector<ui::Graphic*> graphics;
    // Inactive graphics are skipped and keep their opacity, unlike in SetFadeAllWithCustomFade.
    gameObject().GetComponentsInChildren(graphics, false);
    for (ui::Graphic* g : graphics) {
        auto* custom = g->gameObject().GetComponent<CustomFadeAll>();
        const float target = custom ? custom->CustomFade() : end;
        // One sequence per graphic makes the fades run together. As parts of a single sequence
        // they would run in turn: three graphics at 0.5 seconds would take 1.5. Registering them
        // here also means that disabling this object stops the fades of its children.
        Sequence({FadeGraphic(Tweens(), *g, target, duration).SetEase(ease)});
    }
    // The returned handle covers only the wait and the callback. Killing it, or giving it an id,
    // does not touch the fades above. With no graphics found, `onFinish` still runs after
    // `duration`.
    return DelaySequence(duration, std::move(onFinish));
}

} // namespace wg
