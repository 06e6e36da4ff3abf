#include "engine/gl/MeshBuilder.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace wg::gl {
namespace {

// Where the jelly shader puts a vertex for a stretch (in cells beyond one), without the dome.
float StretchedX(const JellyVertex& v, float stretchX) {
    const float core = v.core[0];
    const float sign = core > 0.0f ? 1.0f : core < 0.0f ? -1.0f : 0.0f;
    return (core + sign * 0.5f * stretchX + v.offset[0]) * v.ringScale;
}

template <class Mesh>
void ExpectIndicesInRange(const Mesh& mesh) {
    ASSERT_FALSE(mesh.indices.empty());
    EXPECT_EQ(mesh.indices.size() % 3, 0u);
    const auto highest = *std::max_element(mesh.indices.begin(), mesh.indices.end());
    EXPECT_LT(highest, mesh.vertices.size());
}

TEST(MeshBuilder, EveryMeshIndexesOnlyItsOwnVertices) {
    ExpectIndicesInRange(BuildJellyMesh());
    ExpectIndicesInRange(BuildBlockBaseMesh());
    ExpectIndicesInRange(BuildRocketMesh());
    ExpectIndicesInRange(BuildQuadMesh());
}

// A stretch by whole cells widens the jelly by exactly that many cells and moves only its flat
// faces: the rounded corners keep their radius, so a two-cell jelly is not a blown-up one-cell one.
TEST(MeshBuilder, StretchWidensTheFlatFacesByWholeCells) {
    const JellyShape shape;
    const MeshData<JellyVertex> mesh = BuildJellyMesh(shape);
    for (float stretch : {0.0f, 1.0f, 2.0f}) {
        SCOPED_TRACE(stretch);
        float lo = 1e9f, hi = -1e9f;
        for (const JellyVertex& v : mesh.vertices) {
            lo = std::min(lo, StretchedX(v, stretch));
            hi = std::max(hi, StretchedX(v, stretch));
        }
        EXPECT_NEAR(hi - lo, 2.0f * shape.halfExtent + stretch, 1e-4f);
        EXPECT_NEAR(hi + lo, 0.0f, 1e-4f) << "stretched about the centre";
    }
    for (const JellyVertex& v : mesh.vertices)
        EXPECT_LE(std::hypot(v.offset[0], v.offset[1]), shape.cornerRadius + 1e-5f);
}

} // namespace
} // namespace wg::gl
