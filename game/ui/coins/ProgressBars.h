/*
 * Puts one progress interface over two ways of drawing a bar. Neither class stores the progress:
 * it lives in the fill amount or the rectangle's width and is read back from there, so a width
 * changed elsewhere changes the reported progress too.
 */
#pragma once
// Progress bars for the loading screen: a filled image, or a rectangle whose width grows.
#include "game/ui/Base.h"

namespace wg {

class IProgressBar : public Base {
public:
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    // 0 to 1.
    virtual float GetProgress01() const = 0;
    virtual void SetProgress01(float progress) = 0;

protected:
    IProgressBar() = default;
    IProgressBar(const IProgressBar& other) = default;
};

class ProgressBarFill : public IProgressBar {
    WG_COMPONENT(ProgressBarFill)

public:
    ProgressBarFill() = default;
    ProgressBarFill(const ProgressBarFill& other) = default;

    float GetProgress01() const override { return GetFillAmount(); }
    void SetProgress01(float progress) override { SetFillAmount(progress); }
};

class ProgressBarWidthChange : public IProgressBar {
    WG_COMPONENT(ProgressBarWidthChange)

public:
    ProgressBarWidthChange() = default;
    ProgressBarWidthChange(const ProgressBarWidthChange& other) = default;

    float startWidth = 0.0f;
    float endWidth = 100.0f;

    float GetProgress01() const override;
    // Linear and not clamped here: with widths 20 and 100, a progress of 0.25 gives 40, and 1.5
    // gives 140.
    void SetProgress01(float progress) override { SetRectWidth(startWidth + (endWidth - startWidth) * progress); }
};

} // namespace wg
