#pragma once
// A world with one screen canvas over a 1080 x 1920 screen (one canvas unit per pixel) and helpers
// to hang rectangles and images under it.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiScreen.h"
#include "tests/support/WorldFixture.h"

namespace wg::test {

class UiTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        ui::SetScreenSize({1080.0f, 1920.0f});
        canvas = &MakeCanvas("Canvas");
    }

    ui::Canvas& MakeCanvas(std::string name, int sortingOrder = 0) {
        GameObject& o = world().CreateObject(std::move(name));
        o.SetActive(false);
        o.AddComponent<ui::RectTransform>();
        auto& c = o.AddComponent<ui::Canvas>();
        c.sortingOrder = sortingOrder;
        o.SetActive(true);
        return c;
    }

    // A rectangle with its lower-left corner at `min` (screen pixels, the canvas unscaled) when
    // parented straight under the canvas.
    ui::RectTransform& MakeRect(std::string name, glm::vec2 min, glm::vec2 size, GameObject* parent = nullptr) {
        GameObject& o = world().CreateObject(std::move(name), &(parent ? *parent : canvas->gameObject()).transform());
        auto& rt = o.AddComponent<ui::RectTransform>();
        rt.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
        rt.SetPivot({0.0f, 0.0f});
        rt.SetSizeDelta(size);
        rt.SetAnchoredPosition(min);
        return rt;
    }

    ui::Image& MakeImage(std::string name, glm::vec2 min, glm::vec2 size, GameObject* parent = nullptr) {
        return MakeRect(std::move(name), min, size, parent).gameObject().AddComponent<ui::Image>();
    }

    ui::Canvas* canvas = nullptr;
};

} // namespace wg::test
