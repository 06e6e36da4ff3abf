#pragma once
// Wrappers of interface texts: a cached text component (BaseRichText, BaseText), holders that
// widen their rectangle to the text (ResizableTextHolderRichText, ResizableTextHolder) or lay a
// group out again (ResizableTextHolder2), and a text centred as a pair with an image (TextWithImage).
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "game/ui/Base.h"

namespace wg {

namespace ui {
class Text;
}
class IBaseLayoutGroup;

class BaseRichText : public Base {
    WG_COMPONENT(BaseRichText)

public:
    BaseRichText() = default;
    BaseRichText(const BaseRichText&) : Base() {}

    // The text on this object, fetched on first use.
    ui::Text* GetTextComponent();
    ui::Text* TextComponent() { return GetTextComponent(); }
    void SetText(std::string_view text);
    void SetText(int value);
    tween::TweenHandle TweenColor(glm::vec4 to, float duration);
    tween::TweenHandle TweenFade(float to, float duration);

private:
    ui::Text* cachedTextComponent = nullptr;
};

// The same for a plain (non-rich) text, with a typewriter tween.
class BaseText : public Base {
    WG_COMPONENT(BaseText)

public:
    BaseText() = default;
    BaseText(const BaseText&) : Base() {}

    ui::Text* GetTextComponent();
    void SetText(std::string_view text);
    void SetText(int value);
    tween::TweenHandle TweenColor(glm::vec4 to, float duration);
    tween::TweenHandle TweenFade(float to, float duration);
    // Reveals `to` character by character (markup tags appear whole).
    tween::TweenHandle TweenText(std::string to, float duration);

private:
    ui::Text* cachedTextComponent = nullptr;
};

// Sets the text, then the holder's own width = the text's preferred width + additionalSize.
class ResizableTextHolderRichText : public Base {
    WG_COMPONENT(ResizableTextHolderRichText)

public:
    ResizableTextHolderRichText() = default;
    ResizableTextHolderRichText(const ResizableTextHolderRichText& other) = default;

    float additionalSize = 0.0f;
    ui::Text* textComponent = nullptr;

    void SetText(std::string_view text);
    void SetText(int value);
    std::string text() const;
};

class ResizableTextHolder : public Base {
    WG_COMPONENT(ResizableTextHolder)

public:
    ResizableTextHolder() = default;
    ResizableTextHolder(const ResizableTextHolder& other) = default;

    float additionalSize = 0.0f;
    ui::Text* text = nullptr;

    void SetText(std::string_view value);
    void SetText(int value);
};

// Sets the text, then lays its group out again.
class ResizableTextHolder2 : public Base {
    WG_COMPONENT(ResizableTextHolder2)

public:
    ResizableTextHolder2() = default;
    ResizableTextHolder2(const ResizableTextHolder2& other) = default;

    ui::Text* text = nullptr;
    IBaseLayoutGroup* layoutGroup = nullptr;

    void SetText(std::string_view value);
    void SetText(int value);
};

// A text and an image centred together as one pair, `distanceBetween` apart. Which member is the
// text is found once, on the first SetText: the left one if it is a BaseText, else the right one.
class TextWithImage : public Base {
    WG_COMPONENT(TextWithImage)

public:
    TextWithImage() = default;
    TextWithImage(const TextWithImage& other) = default;

    Base* leftComponent = nullptr;
    Base* rightComponent = nullptr;
    float distanceBetween = 0.0f;

    void SetText(std::string_view value);

private:
    void ResolveRoles();
    bool _resolved = false;
    bool isTextAtLeft = false;
    Base* image = nullptr;
    BaseText* text = nullptr;
};

} // namespace wg
