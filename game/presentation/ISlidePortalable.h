#pragma once

namespace wg {

// Bracket around the wrap-around jump of a sliding line: between enter and exit the blocks of the
// line are repositioned, and whatever reads motion (the wobble) must not take the jump for motion.
class ISlidePortalable {
public:
    virtual ~ISlidePortalable() = default;
    virtual void OnEnterSlidePortal() = 0;
    virtual void OnExitSlidePortal() = 0;
};

} // namespace wg
