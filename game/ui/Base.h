#pragma once
// The base behaviour of nearly every behaviour in the game. It gives each one:
//   - a registry of the tween sequences it started, with text ids, so that it can stop, pause,
//     resume or test its own animations by id, and so that they all stop when it is disabled;
//   - delayed calls on scaled or unscaled time;
//   - one-line getters and setters of its object's values (position, rotation, scale, rectangle,
//     colour, opacity, fill);
//   - tween factories that animate one such value from its current state to a target.
//
// Factories create one tween on this object and return it unregistered, with no ease set (the
// engine's default applies); callers set the ease and normally pass the tweens to Sequence. Every
// tween carries this object's ObjectRef, so a tween outliving its object is killed, never run.
//
// Subclasses that override OnDisable must call Base::OnDisable(): that is where the sequences die.
// The registry removes a sequence through the sequence's OnKill callback; do not replace it (use
// OnComplete for your own end-of-sequence work).
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/DelayedCall.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/tween/TweenEngine.h"
#include "game/ui/ShakeSettings.h"

namespace wg {

class Renderer;
class SpriteRenderer;
namespace ui {
class Graphic;
class Image;
class RectTransform;
} // namespace ui

// One step of a sequence: a tween or a nested sequence.
struct SequencePart {
    SequencePart(tween::TweenHandle t) : tween(t) {}       // NOLINT(google-explicit-constructor)
    SequencePart(tween::SequenceHandle s) : sequence(s), isSequence(true) {} // NOLINT
    tween::TweenHandle tween;
    tween::SequenceHandle sequence;
    bool isSequence = false;
};

class Base : public Behaviour {
    WG_COMPONENT(Base)

public:
    // Objects on this layer ("UI") animate on unscaled time.
    static constexpr int kUILayer = 5;

    // Shader property ids shared by the game's materials.
    static int CorvakMainColorPropertyID();           // "_Color"
    static int CorvakSkinColorPropertyID();           // "_SkinColor"
    static int CorvakShadowColorPropertyID();         // "_ShadowColor"
    static int CorvakMainTexturePropertyID();         // "_MainTex"
    static int CorvakOverrideColorLerpPropertyID();   // "_OverrideColorLerp"
    static int CorvakOverrideColorPropertyID();       // "_OverrideColor"
    static int CorvakOverrideMainTexturePropertyID(); // "_OverrideMainTex"
    static int CorvakOverrideMainColorsLerpPropertyID(); // "_OverrideMainColorsLerp"
    static int CorvakSpecularColorPropertyID();       // "_SpecularColor"
    static int CorvakRimColorPropertyID();            // "_RimColor"

    Base() { sequences.reserve(kReservedSequences); }
    // A copy starts with no sequences.
    Base(const Base& other) : Behaviour(other) { sequences.reserve(kReservedSequences); }
    ~Base() override;

    // --- sequence registry
    // A playing sequence of the parts in order, each starting when the one before ends; on the UI
    // layer it ignores the time scale. Registered until killed (or completed). Set its id right
    // after this call: `Sequence({...}).SetId("pulse")`.
    virtual tween::SequenceHandle Sequence(std::span<const SequencePart> parts);
    tween::SequenceHandle Sequence(std::initializer_list<SequencePart> parts) {
        return Sequence(std::span<const SequencePart>(parts.begin(), parts.size()));
    }
    // Every registered sequence with that id (exact text; sequences without id never match).
    virtual void KillSequence(std::string_view id, tween::KillMode mode = tween::KillMode::Stop);
    virtual void KillSequences(tween::KillMode mode = tween::KillMode::Stop);
    virtual void PauseSequence(std::string_view id);
    virtual void PauseSequences();
    virtual void ResumeSequence(std::string_view id);
    virtual void ResumeSequences();
    virtual bool ContainsSequence(std::string_view id) const;
    virtual bool IsAnySequenceRunning() const;
    std::size_t SequenceCount() const { return sequences.size(); }

    // An unregistered sequence holding only an interval, or only a callback: building blocks for
    // Sequence.
    tween::SequenceHandle Delay(float delay);
    tween::SequenceHandle OnFinish(tween::Callback callback);
    // Sequence({Delay(delay), OnFinish(onFinish)}); a null callback is fine.
    tween::SequenceHandle DelaySequence(float delay, tween::Callback onFinish = nullptr);
    // Runs `action` once `delay` seconds have passed (checked first inside this call, so a negative
    // delay runs at once and 0 runs next frame). Stops if this object is deactivated.
    RoutineHandle DelayAction(float delay, DelayedAction action, TimeClock clock = TimeClock::Scaled);

    // --- activation and hierarchy
    virtual void Activate() { gameObject().SetActive(true); }
    virtual void Deactivate() { gameObject().SetActive(false); }
    // Keeps the world position.
    void SetParent(Transform* parent) { transform().SetParent(parent, true); }
    void Unparent() { transform().SetParent(nullptr, true); }
    void SetSiblingIndex(int index) { transform().SetSiblingIndex(index); }

    // --- transform values
    glm::vec3 GetPosition() const { return transform().Position(); }
    float GetPositionX() const { return GetPosition().x; }
    float GetPositionY() const { return GetPosition().y; }
    float GetPositionZ() const { return GetPosition().z; }
    glm::vec3 GetLocalPosition() const { return transform().LocalPosition(); }
    float GetLocalPositionX() const { return GetLocalPosition().x; }
    float GetLocalPositionY() const { return GetLocalPosition().y; }
    float GetLocalPositionZ() const { return GetLocalPosition().z; }
    glm::quat GetRotation() const { return transform().Rotation(); }
    glm::quat GetLocalRotation() const { return transform().LocalRotation(); }
    glm::vec3 GetEulerRotation() const { return transform().EulerAngles(); }
    glm::vec3 GetLocalEulerRotation() const { return transform().LocalEulerAngles(); }
    float GetRotationX() const { return GetEulerRotation().x; }
    float GetRotationY() const { return GetEulerRotation().y; }
    float GetRotationZ() const { return GetEulerRotation().z; }
    float GetLocalRotationX() const { return GetLocalEulerRotation().x; }
    float GetLocalRotationY() const { return GetLocalEulerRotation().y; }
    float GetLocalRotationZ() const { return GetLocalEulerRotation().z; }
    glm::vec3 GetScale() const { return transform().LocalScale(); }
    float GetScaleX() const { return GetScale().x; }
    float GetScaleY() const { return GetScale().y; }
    float GetScaleZ() const { return GetScale().z; }

    void SetPosition(glm::vec3 p) { transform().SetPosition(p); }
    void SetPositionX(float x);
    void SetPositionY(float y);
    void SetPositionZ(float z);
    void SetLocalPosition(glm::vec3 p) { transform().SetLocalPosition(p); }
    void SetLocalPositionX(float x);
    void SetLocalPositionY(float y);
    void SetLocalPositionZ(float z);
    void SetRotation(glm::quat q) { transform().SetRotation(q); }
    void SetRotation(glm::vec3 euler) { transform().SetEulerAngles(euler); }
    void SetLocalRotation(glm::quat q) { transform().SetLocalRotation(q); }
    void SetLocalRotation(glm::vec3 euler) { transform().SetLocalEulerAngles(euler); }
    void SetRotationX(float x);
    void SetRotationY(float y);
    void SetRotationZ(float z);
    void SetLocalRotationX(float x);
    void SetLocalRotationY(float y);
    void SetLocalRotationZ(float z);
    void SetScale(glm::vec3 s) { transform().SetLocalScale(s); }
    void SetScale(float s) { SetScale(glm::vec3(s)); }
    void SetScale(float x, float y, float z) { SetScale(glm::vec3(x, y, z)); }
    void SetScaleX(float x);
    void SetScaleY(float y);
    void SetScaleZ(float z);

    // --- rectangle (the object's RectTransform)
    glm::vec2 GetAnchoredPosition() const;
    float GetAnchoredPositionX() const { return GetAnchoredPosition().x; }
    float GetAnchoredPositionY() const { return GetAnchoredPosition().y; }
    void SetAnchoredPosition(glm::vec2 position);
    void SetAnchoredPositionX(float x);
    void SetAnchoredPositionY(float y);
    // The rectangle's size (whatever its anchors); setters keep the anchors.
    glm::vec2 GetRectSize() const;
    void SetRectSize(glm::vec2 size);
    float GetRectWidth() const { return GetRectSize().x; }
    float GetRectHeight() const { return GetRectSize().y; }
    void SetRectWidth(float width);
    void SetRectHeight(float height);
    // With a UI image: the rectangle's size. Else a layout element's (a text's) preferred size.
    // Else the rectangle's size.
    float GetPreferredWidth() const;
    float GetPreferredHeight() const;

    // --- colour and opacity. Opacity is the alpha of the first of: a UI graphic (image, text), a
    // sprite renderer, the main colour (or the given property) of the renderer's own material.
    float GetFade() const;
    float GetFade(int propertyId) const;
    void SetFade(float fade);
    void SetFade(int propertyId, float fade);
    glm::vec4 GetColor() const;
    glm::vec4 GetColor(int propertyId) const;
    void SetColor(glm::vec4 color);
    void SetColor(int propertyId, glm::vec4 color);
    // Keeps the current alpha.
    void SetColorRGB(glm::vec4 color);
    void SetColorRGB(int propertyId, glm::vec4 color);
    // Every UI graphic in this object and below (inactive ones too if asked).
    void SetFadeAll(float fade, bool includeInactive = false);
    // The same over all of them, inactive included; a graphic marked CustomFadeAll gets its own
    // designed opacity instead.
    void SetFadeAllWithCustomFade(float fade);
    // Fill fraction of the UI image.
    float GetFillAmount() const;
    void SetFillAmount(float amount);

    // --- materials (mesh or sprite renderer on this object)
    void SetMaterial(MaterialPtr material);
    void SetSharedMaterial(MaterialPtr material);
    // On the renderer's own instance of its material.
    void SetMaterialFloat(int propertyId, float value);

    // --- tween factories: from the current value to `end` over `duration` seconds
    tween::TweenHandle Move(glm::vec3 end, float duration);
    tween::TweenHandle MoveX(float end, float duration);
    tween::TweenHandle MoveY(float end, float duration);
    tween::TweenHandle MoveZ(float end, float duration);
    tween::TweenHandle MoveLocal(glm::vec3 end, float duration);
    tween::TweenHandle MoveLocalX(float end, float duration);
    tween::TweenHandle MoveLocalY(float end, float duration);
    tween::TweenHandle MoveLocalZ(float end, float duration);
    // Catmull-Rom through the current world position and `points`.
    tween::TweenHandle MovePath(std::span<const glm::vec3> points, float duration);
    // Shortest way; Euler forms end at the rotation those angles describe.
    tween::TweenHandle Rotate(glm::quat end, float duration);
    tween::TweenHandle Rotate(glm::vec3 endEuler, float duration);
    tween::TweenHandle RotateX(float end, float duration); // keeps the other two Euler angles
    tween::TweenHandle RotateY(float end, float duration);
    tween::TweenHandle RotateZ(float end, float duration);
    tween::TweenHandle RotateLocal(glm::quat end, float duration);
    tween::TweenHandle RotateLocal(glm::vec3 endEuler, float duration);
    tween::TweenHandle RotateLocalX(float end, float duration);
    tween::TweenHandle RotateLocalY(float end, float duration);
    tween::TweenHandle RotateLocalZ(float end, float duration);
    // Local scale.
    tween::TweenHandle Scale(glm::vec3 end, float duration);
    tween::TweenHandle Scale(float end, float duration) { return Scale(glm::vec3(end), duration); }
    tween::TweenHandle ScaleX(float end, float duration);
    tween::TweenHandle ScaleY(float end, float duration);
    tween::TweenHandle ScaleZ(float end, float duration);
    tween::TweenHandle MoveAnchored(glm::vec2 end, float duration);
    tween::TweenHandle MoveAnchoredX(float end, float duration);
    tween::TweenHandle MoveAnchoredY(float end, float duration);
    tween::TweenHandle DoRectSizeDelta(glm::vec2 end, float duration);
    tween::TweenHandle DoRectWidth(float end, float duration);  // keeps the height
    tween::TweenHandle DoRectHeight(float end, float duration); // keeps the width
    tween::TweenHandle FillAmount(float end, float duration);
    tween::TweenHandle Fade(float end, float duration);
    tween::TweenHandle Fade(int propertyId, float end, float duration); // the renderer's own material
    // The shared material: every renderer sharing it fades too.
    tween::TweenHandle FadeSharedMaterial(float end, float duration);
    tween::TweenHandle FadeSharedMaterial(int propertyId, float end, float duration);
    tween::TweenHandle Color(glm::vec4 end, float duration);
    tween::TweenHandle Color(int propertyId, glm::vec4 end, float duration);
    // Fades every active UI graphic here and below to `end` (a CustomFadeAll graphic to its own
    // opacity), each as a registered one-tween sequence with `ease`; then registers and returns
    // Sequence({Delay(duration), OnFinish(onFinish)}).
    tween::SequenceHandle FadeAll(float end, float duration, tween::Ease ease, tween::Callback onFinish = nullptr);
    // A float property of the renderer's own material instance.
    tween::TweenHandle MaterialFloat(int propertyId, float end, float duration);
    // Shakes the world position around where it is when the shake starts (randomness 90).
    tween::TweenHandle ShakePosition(const ShakeSettings& settings);
    tween::TweenHandle ShakePosition(float duration, glm::vec3 strength, int vibrato = 10, bool fadeOut = true);
    tween::TweenHandle ShakePosition(float duration, float strength, int vibrato = 10, bool fadeOut = true);

protected:
    // The disable step: every registered sequence dies without completing.
    void OnDisable() override;

    tween::TweenEngine& Tweens() const;
    // The mesh or sprite renderer of this object, or nullptr after logging that `operation` has
    // nothing to work on.
    Renderer* RequireRenderer(const char* operation) const;
    ui::RectTransform* RequireRect(const char* operation) const;
    ui::Image* RequireImage(const char* operation) const;
    // Logs that this object has nothing `operation` can work on.
    void NotImplemented(const char* operation) const;

    // Registered sequences in creation order; room for a few made with the behaviour, so starting
    // its animations does not grow the list in play.
    static constexpr std::size_t kReservedSequences = 4;
    std::vector<tween::SequenceHandle> sequences;

private:
    void Unregister(tween::SequenceHandle sequence);
};

} // namespace wg
