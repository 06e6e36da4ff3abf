/*
 * Builds jelly blocks from a colour matrix without the shipped settings, and offers checks on how
 * their jellies fill and draw the cells. SetUp wires one jelly template and one block template and
 * puts a pool around each. BuildBlock then takes a block from its pool and gives it the jelly
 * pool, the materials and the tuning values. Tests merge jellies through MergeAt, read the result
 * as text through Layout, and compare geometry through the two Expect helpers.
 */
#pragma once
// A world with a jelly pool and a block pool around small templates, fixed tuning values and
// plain colour materials, for building blocks and watching their jellies.
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Ease.h"
#include "game/board/ColorTypeMatrix.h"
#include "game/framework/TemplatePool.h"
#include "game/presentation/IColorMaterialProvider.h"
#include "game/presentation/IGameStaticDataService.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyBlockView.h"
#include "game/presentation/JellyEffectDeviationProvider.h"
#include "game/presentation/JellyView.h"
#include "game/presentation/StretchableMesh.h"
#include "tests/support/GameFixture.h"

namespace wg::test {

struct FakeStaticDataService final : IGameStaticDataService {
    // Plain members, so a test can set a value before building a block or read it to know how long
    // to step the world.
    float jellyViewWidth = 1.0f;
    float extendDuration = 0.2f;
    float showDuration = 0.2f;
    float hideDuration = 0.2f;
    float flyDuration = 0.3f;
    float flyToCounterDuration = 0.2f;
    float scaleDuration = 0.1f;

    float JellyViewWidth() const override { return jellyViewWidth; }
    float DistanceBetweenJellyBlocks() const override { return 0.0f; }
    float DelayBeforeMerge() const override { return 0.0f; }
    float DelayAfterMerge() const override { return 0.0f; }
    float DelayBetweenMerge() const override { return 0.0f; }
    float MergeAnimationFlyDuration() const override { return flyDuration; }
    tween::Ease MergeAnimationFlyEase() const override { return tween::Ease::Linear; }
    float MergeAnimationFlyToCounterDuration() const override { return flyToCounterDuration; }
    tween::Ease MergeAnimationFlyToCounterEase() const override { return tween::Ease::Linear; }
    float MergeAnimationScaleDuration() const override { return scaleDuration; }
    tween::Ease MergeAnimationScaleEase() const override { return tween::Ease::Linear; }
    float ExtendAnimationDuration() const override { return extendDuration; }
    float DelayAfterExtend() const override { return 0.0f; }
    float JellyShowAnimationDuration() const override { return showDuration; }
    tween::Ease JellyShowAnimationEase() const override { return tween::Ease::Linear; }
    float JellyHideAnimationDuration() const override { return hideDuration; }
    tween::Ease JellyHideAnimationEase() const override { return tween::Ease::Linear; }
};

// One material object per colour and kind, made on first request.
struct FakeColorMaterialProvider final : IColorMaterialProvider {
    // Keyed by colour and kind: 0 is the normal material, 1 the highlighted one and 2 the
    // non-highlighted one. Asking twice gives the same object, so tests can compare pointers to
    // learn which material a jelly wears.
    std::map<std::pair<JellyColorType, int>, MaterialPtr> materials;

    MaterialPtr Get(JellyColorType color, int kind) {
        // The lookup inserts a null pointer for a new key and m refers to that map entry, so the
        // assignment below also stores the material.
        MaterialPtr& m = materials[{color, kind}];
        if (!m) m = std::make_shared<Material>(std::string(EnumName(color)) + "." + std::to_string(kind));
        return m;
    }
    MaterialPtr ProvideMaterial(JellyColorType colorType) override { return Get(colorType, 0); }
    MaterialPtr ProvideHighlightedMaterial(JellyColorType colorType) override { return Get(colorType, 1); }
    MaterialPtr ProvideNonHighlightedMaterial(JellyColorType colorType) override { return Get(colorType, 2); }
    void AnimateHighlightMaterials() override {}
    void AnimateNonHighlightMaterials() override {}
};

inline constexpr JellyColorType R = JellyColorType::red;
inline constexpr JellyColorType G = JellyColorType::green;
inline constexpr JellyColorType P = JellyColorType::purple;
inline constexpr JellyColorType Y = JellyColorType::yellow;
inline constexpr JellyColorType B = JellyColorType::blue;

class JellyBlockTest : public GameWorldTest {
protected:
    // Blocks and jellies need no settings assets: the values come from the fakes above.
    bool RunsStartup() const override { return false; }

    void SetUp() override {
        GameWorldTest::SetUp();
        GameObject& jelly = world().CreateTemplate("Jelly");
        GameObject& mesh = world().CreateObject("Mesh", &jelly.transform());
        auto& renderer = mesh.AddComponent<SkinnedMeshRenderer>();
        renderer.SetBlendShapeCount(2);
        auto& stretch = jelly.AddComponent<StretchableMesh>();
        stretch.skinRenderer = &renderer;
        auto& effect = jelly.AddComponent<JellyEffectDeviationProvider>();
        effect.deltaDistanceForMaxDeviation = 0.5f;
        effect.moveBackLerp = 10.0f;
        effect.moveBackDeceleration = 0.5f;
        auto& view = jelly.AddComponent<JellyView>();
        view.jellyRenderer = &renderer;
        view.stretchableMesh = &stretch;
        view.jellyEffect = &effect;

        GameObject& block = world().CreateTemplate("JellyBlock");
        GameObject& mainParent = world().CreateObject("MainBlockView", &block.transform());
        GameObject& portalParent = world().CreateObject("PortalBlockView", &block.transform());
        auto& jellyBlock = block.AddComponent<JellyBlock>();
        jellyBlock.mainBlockViewParent = &mainParent.transform();
        jellyBlock.portalBlockViewParent = &portalParent.transform();

        jellyPool = std::make_unique<TemplatePool<JellyView>>(view);
        blockPool = std::make_unique<TemplatePool<JellyBlock>>(jellyBlock);
        board = &world().CreateObject("Board");
    }

    void TearDown() override {
        // Blocks go first because they were built with jellies from the other pool, and both pools
        // go while the world that holds their templates still exists.
        blockPool.reset();
        jellyPool.reset();
        GameWorldTest::TearDown();
    }

    JellyBlock& BuildBlock(const ColorMatrix& colors, glm::vec3 position = glm::vec3(0.0f)) {
        JellyBlock* block = blockPool->RetrieveElement();
        block->Build(colors, PositionProvider{&board->transform(), position}, *jellyPool, materials, service);
        return *block;
    }

    // Merges every jelly of `block` whose first cell is listed, with no counter flight.
    static void MergeAt(JellyBlock& block, std::initializer_list<MatrixIndex> cells) {
        // The jellies are looked up before the first merge, because a merge empties the cells it
        // leaves. List one cell per jelly, since two cells of the same jelly would merge it twice.
        std::vector<JellyView*> jellies;
        for (MatrixIndex cell : cells) jellies.push_back(block.FindJellyViewAt(cell));
        // A failed assertion returns from this helper only; the calling test carries on.
        for (JellyView* jelly : jellies) ASSERT_TRUE(jelly && jelly->Merge(glm::vec3(0, 2, 0), glm::vec3(0.0f)));
    }

    // Each cell as the letter of its jelly: jellies are lettered a, b, ... in visit order; '.' is an
    // empty cell. Rows joined with '/'.
    static std::string Layout(const JellyBlockView& view) {
        // The block {{R, R}, {B, G}} has three jellies and gives "aa/bc". Equal strings mean the
        // same arrangement, not the same objects, which is how a portal copy is compared with its
        // source.
        std::vector<const JellyView*> order;
        view.ForEachJelly([&](JellyView& j) { order.push_back(&j); });
        std::string out;
        for (std::size_t r = 0; r < view.Cells().size(); ++r) {
            if (r > 0) out += '/';
            for (const JellyView* j : view.Cells()[r]) {
                if (!j) {
                    out += '.';
                    continue;
                }
                // A jelly that sits in a cell but is missed by the visit gets the letter after the
                // last one, so it shows up as a mismatch.
                const auto it = std::find(order.begin(), order.end(), j);
                out += static_cast<char>('a' + (it - order.begin()));
            }
        }
        return out;
    }

    // Every jelly covers exactly the cells of its rectangle, and is drawn stretched over it and
    // centred on it.
    void ExpectDrawnAsRectangles(const JellyBlockView& view) {
        const int n = view.RowsCount();
        view.ForEachJelly([&](JellyView& jelly) {
            SCOPED_TRACE(jelly.gameObject().Name());
            for (int r = 0; r < n; ++r)
                for (int c = 0; c < view.ColumnsCount(); ++c) {
                    // Checked both ways: a cell inside the rectangle must refer to this jelly and
                    // a cell outside must not. In {{R, R}, {B, R}} the red rectangle takes in the
                    // blue cell, so such a block fails here. Cells() is indexed row first,
                    // MatrixIndex is column first.
                    const bool referenced = view.Cells()[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == &jelly;
                    EXPECT_EQ(referenced, jelly.Covers({c, r})) << "cell " << c << ":" << r;
                }
            ExpectDrawnOver(jelly, n);
        });
    }

    // n is used for both sides, so the block must be square.
    void ExpectDrawnOver(const JellyView& jelly, int n) {
        const AxisMatrixRange cols = jelly.ColumnExtendRange();
        const AxisMatrixRange rows = jelly.RowExtendRange();
        const MatrixSize size{n, n};
        const float w = service.jellyViewWidth;
        // The centre is halfway between the first and last cell. In a 2 x 2 block of width 1 a
        // jelly over the top row spans (-0.5, 0, 0.5) to (0.5, 0, 0.5), so it must sit at (0, 0,
        // 0.5).
        const glm::vec3 centre = (IGameStaticDataService::CalculateLocalPosition(w, 0, size, {cols.From, rows.From}) +
                                  IGameStaticDataService::CalculateLocalPosition(w, 0, size, {cols.To, rows.To})) *
                                 0.5f;
        const glm::vec3 at = jelly.transform().LocalPosition();
        EXPECT_NEAR(at.x, centre.x, 1e-4f);
        EXPECT_NEAR(at.z, centre.z, 1e-4f);
        const glm::vec2 stretch = jelly.stretchableMesh->ExtendSize();
        // Stretch counts the cells beyond the first, so a single cell has 0. It can be negative
        // for a jelly that grew left from its anchor, while the range runs from low to high, hence
        // the absolute value.
        EXPECT_NEAR(std::fabs(stretch.x), static_cast<float>(cols.To - cols.From), 1e-4f);
        EXPECT_NEAR(std::fabs(stretch.y), static_cast<float>(rows.To - rows.From), 1e-4f);
    }

    // Blocks keep the services they were built with, so these must outlive the pools.
    FakeStaticDataService service;
    FakeColorMaterialProvider materials;
    std::unique_ptr<TemplatePool<JellyView>> jellyPool;
    std::unique_ptr<TemplatePool<JellyBlock>> blockPool;
    GameObject* board = nullptr;
};

} // namespace wg::test
