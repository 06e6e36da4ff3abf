#pragma once
// The frame-time overlay of the developer tools: a smoothed frame time and its rate, in the
// top-left corner, on the label of its own object.
#include <glm/glm.hpp>

#include "game/ui/Base.h"

namespace wg {

class FPSDisplay : public Base {
    WG_COMPONENT(FPSDisplay)

public:
    FPSDisplay() = default;
    FPSDisplay(const FPSDisplay& other) : Base(other), color(other.color), deltaTime(other.deltaTime) {}

    glm::vec4 color{1.0f, 0.0f, 0.0f, 1.0f};
    float deltaTime = 0.0f;

    // "16.7 ms (60 fps)"; a frame time of 0 reads as 0 fps, never a division by zero.
    static std::string Format(float deltaTime);

protected:
    void Start() override;
    void Update() override;
};

} // namespace wg
