#pragma once
// Geometry the renderer makes in code, so no model files ship. CPU-side only (no GL), so it can
// be tested and reused by any back end.
//
// The jelly is a rounded, soft-edged box one unit wide and deep (x, z in [-0.5, 0.5] less a small
// gap) and one unit high (y in [0, 1]) with a gently domed top. Each vertex keeps its position as
// a core point plus a rounded offset, so the stretch blend shapes (one extra cell per axis at
// weight 100) widen the flat faces only and the rounded edges keep their size. Its bottom is
// open: it always stands on something or is seen from above.
#include <cstdint>
#include <vector>

namespace wg::gl {

// The jelly shader rebuilds the position: q = core + sign(core) * stretch / 2 + offset;
// (x, z) = ringScale * q; y = height (+ the dome on the cap).
struct JellyVertex {
    float core[2];   // corner of the flat core, -+ coreHalf or 0 at the centre
    float offset[2]; // rounded offset from the core
    float ringScale; // 1 on the sides, shrinking to 0 towards the centre of the cap
    float height;
    float cap;       // 1 on the domed cap, whose normal the shader derives from the stretch
    float pad;
    float normal[3];
};

struct LitVertex {
    float position[3];
    float normal[3];
    float tint[3]; // multiplies the material colour (a rocket's nose and fins)
};

template <class Vertex>
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
};

struct JellyShape {
    float halfExtent = 0.46f;   // leaves a gap between neighbouring jellies
    float cornerRadius = 0.22f; // of the outline seen from above
    float edgeRadiusH = 0.17f;  // top edge rounding, horizontal and vertical (the mesh is
    float edgeRadiusV = 0.34f;  // squashed to jelly height by its object, so vertical is larger)
    int cornerSegments = 6;
    int edgeSegments = 6;
    int capRings = 5;
};

MeshData<JellyVertex> BuildJellyMesh(const JellyShape& shape = {});
// A rounded slab one unit wide and deep, y in [-1, 0]: the base a block's jellies stand on.
MeshData<LitVertex> BuildBlockBaseMesh();
// A rocket along +y (its nose), about two units long, centred on its middle.
MeshData<LitVertex> BuildRocketMesh();
// A unit quad in [-0.5, 0.5]^2 for particles and sprites (position only, as LitVertex).
MeshData<LitVertex> BuildQuadMesh();

} // namespace wg::gl
