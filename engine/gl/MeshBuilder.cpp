#include "engine/gl/MeshBuilder.h"

#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

namespace wg::gl {

namespace {

// One point of the rounded outline seen from above: which core corner it hangs on and the
// outward direction of its rounding.
struct OutlinePoint {
    glm::vec2 sign;
    glm::vec2 direction;
};

std::vector<OutlinePoint> RoundedOutline(int segments) {
    std::vector<OutlinePoint> out;
    const glm::vec2 signs[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int corner = 0; corner < 4; ++corner)
        for (int i = 0; i <= segments; ++i) {
            const float angle = (static_cast<float>(corner) + static_cast<float>(i) / static_cast<float>(segments)) *
                                glm::half_pi<float>();
            out.push_back({signs[corner], {std::cos(angle), std::sin(angle)}});
        }
    return out;
}

// Appended one by one: the general insert at any place is much more code than a push_back.
void AddIndices(std::vector<uint16_t>& indices, std::initializer_list<uint16_t> more) {
    for (uint16_t i : more) indices.push_back(i);
}

// Quads between two consecutive rings of `count` points each, closed around.
void StitchRings(std::vector<uint16_t>& indices, size_t lower, size_t upper, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const size_t j = (i + 1) % count;
        const auto a = static_cast<uint16_t>(lower + i), b = static_cast<uint16_t>(lower + j);
        const auto c = static_cast<uint16_t>(upper + i), d = static_cast<uint16_t>(upper + j);
        AddIndices(indices, {a, b, d, a, d, c});
    }
}

void AddLit(MeshData<LitVertex>& mesh, glm::vec3 p, glm::vec3 n, glm::vec3 tint) {
    mesh.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {tint.x, tint.y, tint.z}});
}

// A closed surface of revolution around +y from a profile of (radius, height) points, bottom to
// top; radius 0 at either end closes it.
void AddRevolved(MeshData<LitVertex>& mesh, const std::vector<glm::vec2>& profile, int sides, glm::vec3 tint,
                 float yOffset) {
    const size_t first = mesh.vertices.size();
    for (size_t k = 0; k < profile.size(); ++k) {
        // Normal from the profile's slope (a flat ring gets its neighbours' average).
        const glm::vec2 prev = profile[k > 0 ? k - 1 : k], next = profile[k + 1 < profile.size() ? k + 1 : k];
        const glm::vec2 along = next - prev;
        const glm::vec2 outward = glm::normalize(glm::vec2(along.y, -along.x));
        for (int s = 0; s <= sides; ++s) {
            const float a = static_cast<float>(s) / static_cast<float>(sides) * glm::two_pi<float>();
            const glm::vec3 dir(std::cos(a), 0.0f, std::sin(a));
            AddLit(mesh, dir * profile[k].x + glm::vec3(0, profile[k].y + yOffset, 0),
                   glm::normalize(dir * outward.x + glm::vec3(0, outward.y, 0)), tint);
        }
    }
    const auto ring = static_cast<size_t>(sides + 1);
    for (size_t k = 0; k + 1 < profile.size(); ++k)
        for (size_t s = 0; s < static_cast<size_t>(sides); ++s) {
            const auto a = static_cast<uint16_t>(first + k * ring + s), b = static_cast<uint16_t>(a + 1);
            const auto c = static_cast<uint16_t>(a + ring), d = static_cast<uint16_t>(c + 1);
            AddIndices(mesh.indices, {a, c, d, a, d, b});
        }
}

} // namespace

MeshData<JellyVertex> BuildJellyMesh(const JellyShape& shape) {
    MeshData<JellyVertex> mesh;
    const std::vector<OutlinePoint> outline = RoundedOutline(shape.cornerSegments);
    const size_t count = outline.size();
    const float coreHalf = shape.halfExtent - shape.cornerRadius;
    auto addRing = [&](float inset, float height, float ringScale, float cap, float nH, float nV) {
        for (const OutlinePoint& p : outline) {
            const glm::vec2 offset = p.direction * (shape.cornerRadius - inset);
            const glm::vec3 n = glm::normalize(glm::vec3(p.direction.x * nH, nV, p.direction.y * nH));
            mesh.vertices.push_back({{p.sign.x * coreHalf, p.sign.y * coreHalf},
                                     {offset.x, offset.y},
                                     ringScale,
                                     height,
                                     cap,
                                     0.0f,
                                     {n.x, n.y, n.z}});
        }
    };
    // Straight sides from the floor up to where the top edge starts to round.
    const float sideTop = 1.0f - shape.edgeRadiusV;
    addRing(0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
    size_t lower = 0;
    for (int i = 0; i <= shape.edgeSegments; ++i) {
        const float phi = static_cast<float>(i) / static_cast<float>(shape.edgeSegments) * glm::half_pi<float>();
        const size_t upper = mesh.vertices.size();
        // An elliptic quarter: its normal is (cos / a, sin / b) for radii a and b.
        addRing(shape.edgeRadiusH * (1.0f - std::cos(phi)), sideTop + shape.edgeRadiusV * std::sin(phi), 1.0f, 0.0f,
                std::cos(phi) / shape.edgeRadiusH, std::sin(phi) / shape.edgeRadiusV);
        StitchRings(mesh.indices, lower, upper, count);
        lower = upper;
    }
    // The cap: rings shrinking towards the centre; the shader domes them.
    for (int r = 1; r < shape.capRings; ++r) {
        const float s = 1.0f - static_cast<float>(r) / static_cast<float>(shape.capRings);
        const size_t upper = mesh.vertices.size();
        addRing(shape.edgeRadiusH, 1.0f, s, 1.0f, 0.0f, 1.0f);
        StitchRings(mesh.indices, lower, upper, count);
        lower = upper;
    }
    const auto centre = static_cast<uint16_t>(mesh.vertices.size());
    mesh.vertices.push_back({{0.0f, 0.0f}, {0.0f, 0.0f}, 0.0f, 1.0f, 1.0f, 0.0f, {0.0f, 1.0f, 0.0f}});
    for (size_t i = 0; i < count; ++i)
        AddIndices(mesh.indices, {static_cast<uint16_t>(lower + i), static_cast<uint16_t>(lower + (i + 1) % count), centre});
    return mesh;
}

MeshData<LitVertex> BuildBlockBaseMesh() {
    // The same rounded box, flattened into plain positions: no stretch, no dome.
    JellyShape shape;
    shape.halfExtent = 0.5f;
    shape.cornerRadius = 0.09f;
    shape.edgeRadiusH = 0.03f;
    shape.edgeRadiusV = 0.35f;
    shape.capRings = 1;
    const MeshData<JellyVertex> jelly = BuildJellyMesh(shape);
    MeshData<LitVertex> mesh;
    mesh.indices = jelly.indices;
    for (const JellyVertex& v : jelly.vertices) {
        const glm::vec2 q = (glm::vec2(v.core[0], v.core[1]) + glm::vec2(v.offset[0], v.offset[1])) * v.ringScale;
        AddLit(mesh, {q.x, v.height - 1.0f, q.y}, {v.normal[0], v.normal[1], v.normal[2]}, glm::vec3(1.0f));
    }
    return mesh;
}

MeshData<LitVertex> BuildRocketMesh() {
    // Drawn at about a third of a cell on a jelly and seen from above while it waits there, so it
    // is stout, with wide fins and a bright nose that read as a rocket from any side.
    MeshData<LitVertex> mesh;
    // Seen from above, a rocket waiting on a jelly shows its nose: white with a dark ring, which
    // stands out on every jelly colour.
    const glm::vec3 body(1.0f), nose(1.0f), ring(0.2f, 0.22f, 0.42f), fin(1.0f, 0.36f, 0.3f), flame(1.0f, 0.78f, 0.3f);
    const int sides = 16;
    AddRevolved(mesh, {{0.0f, -0.9f}, {0.3f, -0.86f}, {0.4f, -0.7f}, {0.44f, -0.2f}, {0.42f, 0.25f}, {0.36f, 0.5f}},
                sides, body, 0.0f);
    AddRevolved(mesh, {{0.37f, 0.46f}, {0.4f, 0.5f}, {0.37f, 0.58f}}, sides, ring, 0.0f);
    AddRevolved(mesh, {{0.36f, 0.5f}, {0.3f, 0.7f}, {0.18f, 0.88f}, {0.0f, 1.0f}}, sides, nose, 0.0f);
    AddRevolved(mesh, {{0.0f, -1.2f}, {0.18f, -1.05f}, {0.22f, -0.92f}, {0.0f, -0.9f}}, 10, flame, 0.0f);
    // A band round the middle, as a window ring.
    AddRevolved(mesh, {{0.445f, 0.02f}, {0.46f, 0.08f}, {0.445f, 0.14f}}, sides, fin, 0.0f);
    for (int f = 0; f < 4; ++f) {
        const float a = (static_cast<float>(f) + 0.5f) / 4.0f * glm::two_pi<float>();
        const glm::vec3 out(std::cos(a), 0.0f, std::sin(a));
        const glm::vec3 side(-out.z, 0.0f, out.x);
        const glm::vec3 p0 = out * 0.38f + glm::vec3(0, -0.05f, 0), p1 = out * 0.38f + glm::vec3(0, -0.8f, 0);
        const glm::vec3 p2 = out * 0.8f + glm::vec3(0, -1.0f, 0), p3 = out * 0.78f + glm::vec3(0, -0.55f, 0);
        for (float facing : {1.0f, -1.0f}) {
            const auto first = static_cast<uint16_t>(mesh.vertices.size());
            const glm::vec3 n = side * facing;
            for (const glm::vec3& p : {p0, p1, p2, p3}) AddLit(mesh, p + n * 0.03f, glm::normalize(n + glm::vec3(0, 0.6f, 0)), fin);
            AddIndices(mesh.indices, {first, static_cast<uint16_t>(first + 1), static_cast<uint16_t>(first + 2), first,
                                      static_cast<uint16_t>(first + 2), static_cast<uint16_t>(first + 3)});
        }
    }
    return mesh;
}

MeshData<LitVertex> BuildQuadMesh() {
    MeshData<LitVertex> mesh;
    const glm::vec3 n(0.0f, 0.0f, -1.0f);
    for (const glm::vec2 p : {glm::vec2(-0.5f, -0.5f), glm::vec2(0.5f, -0.5f), glm::vec2(0.5f, 0.5f), glm::vec2(-0.5f, 0.5f)})
        AddLit(mesh, {p.x, p.y, 0.0f}, n, glm::vec3(1.0f));
    mesh.indices = {0, 1, 2, 0, 2, 3};
    return mesh;
}

} // namespace wg::gl
