/*
 * Puts strings and numbers into text components and fits the surrounding rectangle, group or image
 * to the result. The integer overloads convert the number and go through the string overload, so
 * the sizing steps live in one place. Text is assigned before it is measured or laid out, because
 * the preferred width has to come from the new string. A missing text component makes a setter
 * skip the steps that need it.
 */
#include "game/ui/layout/TextHolders.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/layout/LayoutGroups.h"

namespace wg {

namespace {
// `cache` is the caller's own field, taken by reference, so a found component is looked up once
// per wrapper. A failed lookup leaves it null and is tried again on the next call.
ui::Text* Cached(const Base& self, ui::Text*& cache) {
    if (!cache) cache = self.gameObject().GetComponent<ui::Text>();
    return cache;
}
} // namespace

ui::Text* BaseRichText::GetTextComponent() { return Cached(*this, cachedTextComponent); }

void BaseRichText::SetText(std::string_view text) {
    if (ui::Text* t = GetTextComponent()) t->text = std::string(text);
}
void BaseRichText::SetText(int value) { SetText(std::to_string(value)); }
tween::TweenHandle BaseRichText::TweenColor(glm::vec4 to, float duration) { return Color(to, duration); }
tween::TweenHandle BaseRichText::TweenFade(float to, float duration) { return Fade(to, duration); }

ui::Text* BaseText::GetTextComponent() { return Cached(*this, cachedTextComponent); }

void BaseText::SetText(std::string_view text) {
    if (ui::Text* t = GetTextComponent()) t->text = std::string(text);
}
void BaseText::SetText(int value) { SetText(std::to_string(value)); }
tween::TweenHandle BaseText::TweenColor(glm::vec4 to, float duration) { return Color(to, duration); }
tween::TweenHandle BaseText::TweenFade(float to, float duration) { return Fade(to, duration); }

tween::TweenHandle BaseText::TweenText(std::string to, float duration) {
    ui::Text* t = GetTextComponent();
    if (!t) return {};
    t->richText = true;
    // Read before the lambda's capture moves `to` away.
    const float length = static_cast<float>(to.size());
    // A tag is never cut: a reveal that stops inside one shows it whole.
    return Tweens().FromTo<float>(GetObjectRef(),
                                  [t, full = std::move(to)](float shown) {
                                      // `n` is the length of the shown prefix. With a
                                      // three-character opening tag followed by Hi, shown = 1.5
                                      // gives n = 1; the last '<' is at 0 and its '>' at 2, so n
                                      // becomes 3. At shown = 4 the '>' already lies inside the
                                      // prefix and n stays 4, the tag plus H.
                                      std::size_t n = static_cast<std::size_t>(std::floor(shown));
                                      const std::size_t open = full.rfind('<', n == 0 ? 0 : n - 1);
                                      if (n > 0 && open != std::string::npos) {
                                          const std::size_t close = full.find('>', open);
                                          if (close != std::string::npos && close >= n) n = close + 1;
                                      }
                                      t->text = full.substr(0, std::min(n, full.size()));
                                  },
                                  0.0f, length, duration);
}

void ResizableTextHolderRichText::SetText(std::string_view value) {
    if (!textComponent) return;
    textComponent->text = std::string(value);
    SetRectWidth(textComponent->PreferredWidth() + additionalSize);
}
void ResizableTextHolderRichText::SetText(int value) { SetText(std::to_string(value)); }
std::string ResizableTextHolderRichText::text() const { return textComponent ? textComponent->text : std::string(); }

void ResizableTextHolder::SetText(std::string_view value) {
    if (!text) return;
    text->text = std::string(value);
    SetRectWidth(text->PreferredWidth() + additionalSize);
}
void ResizableTextHolder::SetText(int value) { SetText(std::to_string(value)); }

void ResizableTextHolder2::SetText(std::string_view value) {
    // The pointers are checked separately: the group is laid out again even when there is no text
    // to set.
    if (text) text->text = std::string(value);
    if (layoutGroup) layoutGroup->UpdateLayout();
}
void ResizableTextHolder2::SetText(int value) { SetText(std::to_string(value)); }

// Runs once, even when neither side is a BaseText; `text` then stays null and SetText returns
// early. Assigning other components after that has no effect on the roles.
void TextWithImage::ResolveRoles() {
    _resolved = true;
    if (auto* left = dynamic_cast<BaseText*>(leftComponent)) {
        isTextAtLeft = true;
        text = left;
        image = rightComponent;
    } else {
        isTextAtLeft = false;
        text = dynamic_cast<BaseText*>(rightComponent);
        image = leftComponent;
    }
}

void TextWithImage::SetText(std::string_view value) {
    if (!_resolved) ResolveRoles();
    if (!text || !image) return;
    text->SetText(value);
    ui::Text* component = text->GetTextComponent();
    const float tw = component ? component->PreferredWidth() : 0.0f;
    const float iw = image->GetRectWidth();
    // Positions are centres, measured from the middle of the pair. With the text at left, tw =
    // 100, a gap of 10 and iw = 40, half is 75: the text goes to -75 + 50 = -25, the image to -25
    // + 50 + 10 + 20 = 55, and its right edge lands at 75.
    const float half = (tw + distanceBetween + iw) / 2.0f;
    Base& left = isTextAtLeft ? static_cast<Base&>(*text) : *image;
    Base& right = isTextAtLeft ? *image : static_cast<Base&>(*text);
    const float leftWidth = isTextAtLeft ? tw : iw;
    const float rightWidth = isTextAtLeft ? iw : tw;
    const float leftX = -half + leftWidth / 2.0f;
    left.SetAnchoredPositionX(leftX);
    right.SetAnchoredPositionX(leftX + leftWidth / 2.0f + distanceBetween + rightWidth / 2.0f);
}

} // namespace wg
