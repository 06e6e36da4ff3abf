#pragma once
// The coin fly-in layer: a burst of coin pictures from where coins were won to the counter. 0.9 s
// after a fly-in starts it asks the counter to count up (over 0.6 s, while the coins arrive), and
// it hides itself after 1.5 s. Its random spread comes from the cosmetic stream, never the board's.
#include <vector>

#include <glm/glm.hpp>

#include "game/ui/CanvasElement.h"

namespace wg {

class CoinsPickUpAnimation : public CanvasElement {
    WG_COMPONENT(CoinsPickUpAnimation)

public:
    static constexpr float coinsMoveToTime = 0.6f;
    static constexpr float coinsDeviation = 220.0f;
    static constexpr glm::vec2 coinsDeviationTime{0.4f, 0.5f};
    static constexpr glm::vec2 coinsDelay{0.1f, 0.3f};
    static constexpr float countUpDelay = 0.9f;
    static constexpr float hideDelay = 1.5f;

    CoinsPickUpAnimation() = default;
    CoinsPickUpAnimation(const CoinsPickUpAnimation& other)
        : CanvasElement(other), coinHolder(other.coinHolder), coins(other.coins), coinsMoveTo(other.coinsMoveTo) {}

    Base* coinHolder = nullptr;
    std::vector<Base*> coins;
    Base* coinsMoveTo = nullptr;

    void Subscribe() override;
    void Unsubscribe() override;

    void OnRequestFrom(glm::vec3 from, int coinsCount);
    void OnRequestFromTo(glm::vec3 from, glm::vec3 to, int coinsCount);
    // coinsCount -1 flies every picture; otherwise it is clamped to the number of pictures.
    void AnimateMoveFromTo(glm::vec3 from, glm::vec3 to, int coinsCount);

private:
    glm::vec3 coinsMoveToPosition{0.0f};
};

} // namespace wg
