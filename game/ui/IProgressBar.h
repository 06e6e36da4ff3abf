#pragma once
// A bar that shows a value from 0 to 1 (the loading screen's).
#include "game/ui/Base.h"

namespace wg {

class IProgressBar : public Base {
public:
    virtual float GetProgress01() const = 0;
    virtual void SetProgress01(float progress) = 0;

protected:
    IProgressBar() = default;
    IProgressBar(const IProgressBar& other) : Base(other) {}
};

} // namespace wg
