#pragma once
// A board that takes the slide input's and the level controller's calls and writes each one down,
// so tests see exactly what reached the board and in which order.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/TextFormat.h"
#include "game/board/input/IJellyBlocksBoard.h"

namespace wg::test {

class FakeBoard : public IJellyBlocksBoard {
public:
    bool ready = true;
    std::vector<std::string> calls;
    // Run inside Build, so a test can look at what the others had done by then.
    std::function<void()> onBuild;
    Multicast<> readyForSlide;

    bool IsAlive() const override { return true; }
    bool IsReadyForSlide() const override { return ready; }
    void StartSlideHorizontal(JellyBlock&) override { calls.push_back("StartSlideHorizontal"); }
    void StartSlideVertical(JellyBlock&) override { calls.push_back("StartSlideVertical"); }
    void ApplyHorizontalSlideDelta(float delta) override { calls.push_back("ApplyHorizontal " + TextFormat::Number(delta)); }
    void ApplyVerticalSlideDelta(float delta) override { calls.push_back("ApplyVertical " + TextFormat::Number(delta)); }
    void FinishSlideHorizontal() override { calls.push_back("FinishSlideHorizontal"); }
    void FinishSlideVertical() override { calls.push_back("FinishSlideVertical"); }
    void Clear() override { calls.push_back("Clear"); }
    void Build(const Level&) override {
        calls.push_back("Build");
        if (onBuild) onBuild();
    }
    void DisableActions() override { calls.push_back("DisableActions"); }
    void HideAllJellies() override { calls.push_back("HideAllJellies"); }
    void PrintBlocksColorMatrix() override { calls.push_back("PrintBlocksColorMatrix"); }
    Multicast<>& ReadyForSlideEvent() override { return readyForSlide; }
};

} // namespace wg::test
