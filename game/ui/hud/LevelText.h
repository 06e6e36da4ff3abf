#pragma once
// Level number labels that keep themselves up to date at every reset while enabled.
#include "game/ui/Base.h"

namespace wg {

namespace ui {
class Text;
}

// "LEVEL n" (or n) counting only regular levels; a bonus level reads "BONUS LEVEL" or "B".
class LevelText : public Base {
    WG_COMPONENT(LevelText)

public:
    LevelText() = default;
    LevelText(const LevelText& other) = default;

    bool consideringBonusLevels = true;
    bool withLevelPrefix = true;

    void UpdateText();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ui::Text* text = nullptr;
};

// The level after the current one: "LEVEL n+1" (or the number).
class NextLevelText : public Base {
    WG_COMPONENT(NextLevelText)

public:
    NextLevelText() = default;
    NextLevelText(const NextLevelText& other) = default;

    bool withLevelPrefix = true;

    void UpdateText();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    ui::Text* text = nullptr;
};

} // namespace wg
