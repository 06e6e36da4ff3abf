/*
 * Holds the GLSL text of four programs (jelly, lit, quad and background) and assembles each stage
 * on request from a version header, shared helper chunks and one body. The chunks are joined in a
 * fixed order because GLSL needs a function, uniform or macro declared before its first use. In
 * the first three programs the vertex stage places an instance in the world and works out its fog
 * amount, and the fragment stage shades it and mixes it towards the fog colour last. The
 * background reads neither camera nor fog. The builders share no mutable state, so they can be
 * called in any order.
 */
#include "engine/gl/Shaders.h"

namespace wg::gl::shaders {

namespace {

// The #version directive must be the first thing in a shader, so every stage starts with this
// string. ES fragment shaders have no default float precision, and a uniform declared in both
// stages must have the same precision in each or the program does not link; one shared highp line
// meets both rules.
constexpr const char* kHeader = "#version 300 es\nprecision highp float;\n";

// Scene fog on the camera-space depth, as SceneFog::Amount computes it: 0 clear, 1 all fog.
constexpr const char* kFog = R"(
uniform vec4 uFog; // enabled, mode (0 linear, 1 exp, 2 exp2), start, end
uniform float uFogDensity;
float FogAmount(float depth) {
    if (uFog.x < 0.5) return 0.0;
    float d = max(depth, 0.0);
    float visibility;
    if (uFog.y < 0.5) {
        visibility = uFog.w > uFog.z ? (uFog.w - d) / (uFog.w - uFog.z) : (d < uFog.w ? 1.0 : 0.0);
    } else if (uFog.y < 1.5) {
        visibility = exp(-uFogDensity * d);
    } else {
        float k = uFogDensity * d;
        visibility = exp(-k * k);
    }
    return 1.0 - clamp(visibility, 0.0, 1.0);
}
)";

// Rotates v by a unit quaternion without building a matrix; a quaternion of another length would
// also distort v. Example: q = (0, 0, 0.7071, 0.7071), a quarter turn about z, and v = (1, 0, 0):
// the inner sum is (0.7071, 0.7071, 0), the outer cross (-0.5, 0.5, 0), and the result (0, 1, 0).
constexpr const char* kQuatRotate = R"(
vec3 Rotate(vec4 q, vec3 v) { return v + 2.0 * cross(q.xyz, cross(q.xyz, v) + q.w * v); }
)";

// Normals under a rotation-and-scale matrix without a per-vertex inverse: M * S^-2.
constexpr const char* kAffine = R"(
vec3 ToWorld(vec4 r0, vec4 r1, vec4 r2, vec3 p) { return vec3(dot(r0, vec4(p, 1.0)), dot(r1, vec4(p, 1.0)), dot(r2, vec4(p, 1.0))); }
vec3 NormalToWorld(vec4 r0, vec4 r1, vec4 r2, vec3 n) {
    vec3 c0 = vec3(r0.x, r1.x, r2.x), c1 = vec3(r0.y, r1.y, r2.y), c2 = vec3(r0.z, r1.z, r2.z);
    vec3 s2 = max(vec3(dot(c0, c0), dot(c1, c1), dot(c2, c2)), vec3(1e-8));
    vec3 m = n / s2;
    return c0 * m.x + c1 * m.y + c2 * m.z;
}
)";

// Joined into both stages of a program, where each name is one uniform set once. The vertex bodies
// hand the view-space z to FogAmount unnegated, so uView must give points in front of the camera a
// positive z; otherwise the depth clamps to 0.
constexpr const char* kCamera = R"(
uniform mat4 uViewProj;
uniform mat4 uView;
uniform vec3 uCameraPosition;
uniform vec3 uCameraForward;
uniform float uOrthographic;
)";

// Stretching moves each core point outwards on its own side before the rounded offset is added, so
// corners keep their radius: with stretch 1, cores at -0.3 and 0.3 go to -0.8 and 0.8. The three
// skin weights sum to 1, so unmoved bones leave the shape alone. h1 is held above h0 because
// smoothstep is undefined for equal edges. A bone's y serves as both pivot and position, so
// without rotation it shifts points only in x and z. The 6 here must equal kJellyMaterialVectors,
// and the material index is not clamped, so it must stay below MAX_MATERIALS.
constexpr const char* kJellyVertexBody = R"(
layout(location = 0) in vec4 aCore;   // core xz, rounded offset xz
layout(location = 1) in vec4 aRing;   // ring scale, height, cap, -
layout(location = 2) in vec3 aNormal;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iParams; // stretch x, stretch z (cells), material, symbol
layout(location = 7) in vec4 iBone0Rotation;
layout(location = 8) in vec4 iBone0Position; // local position; its y is the bone's rest height
layout(location = 9) in vec4 iBone1Rotation;
layout(location = 10) in vec4 iBone1Position;

uniform vec4 uJellyMaterials[MAX_MATERIALS * 6];
uniform float uDome;

out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal; // x right and z down from the top-left corner, in cells; y height
out vec2 vSymbolUV; // the top in cell units, unstretched, so a symbol keeps its shape
out float vFog;
flat out float vSymbol;
flat out vec3 vMain;
flat out vec3 vSkin;
flat out vec3 vShadow;
flat out vec4 vSpecular; // colour, glossiness
flat out vec3 vRim;

vec3 Bone(vec4 rotation, vec4 position, vec3 p) { return position.xyz + Rotate(rotation, p - vec3(0.0, position.y, 0.0)); }

void main() {
    vec2 stretch = iParams.xy;
    vec2 q = aCore.xy + sign(aCore.xy) * 0.5 * stretch + aCore.zw;
    float s = aRing.x;
    vec3 p = vec3(q.x * s, aRing.y, q.y * s);
    vec3 n = aNormal;
    if (aRing.z > 0.5) {
        // The dome (1 - s^2)^2 meets the rounded edge flat and the centre flat.
        float k = 1.0 - s * s;
        p.y += uDome * k * k;
        float slope = 4.0 * uDome * s * k;
        float len2 = max(dot(q, q), 1e-6);
        n = normalize(vec3(q.x * slope / len2, 1.0, q.y * slope / len2));
    }
    // From the jelly's top-left corner, in cells, so the gloss sits alike on every size.
    vLocal = vec3(p.x + 0.5 + 0.5 * stretch.x, p.y, 0.5 + 0.5 * stretch.y - p.z);
    vSymbolUV = p.xz;
    vSymbol = iParams.w;

    // Wobble: the root holds the floor, the bones carry the middle and the top.
    float h0 = max(iBone0Position.y, 1e-3);
    float h1 = max(iBone1Position.y, h0 + 1e-3);
    float t0 = smoothstep(0.0, h0, p.y);
    float t1 = smoothstep(h0, h1, p.y);
    float wRoot = 1.0 - t0, w0 = t0 * (1.0 - t1), w1 = t0 * t1;
    vec3 skinned = wRoot * p + w0 * Bone(iBone0Rotation, iBone0Position, p) + w1 * Bone(iBone1Rotation, iBone1Position, p);
    vec3 skinnedNormal = wRoot * n + w0 * Rotate(iBone0Rotation, n) + w1 * Rotate(iBone1Rotation, n);

    vWorld = ToWorld(iRow0, iRow1, iRow2, skinned);
    vNormal = NormalToWorld(iRow0, iRow1, iRow2, skinnedNormal);
    vec4 viewPos = uView * vec4(vWorld, 1.0);
    vFog = FogAmount(viewPos.z);
    gl_Position = uViewProj * vec4(vWorld, 1.0);

    int m = int(iParams.z + 0.5) * 6;
    vec4 color = uJellyMaterials[m], skin = uJellyMaterials[m + 1], shade = uJellyMaterials[m + 2];
    vec4 over = uJellyMaterials[m + 3], specular = uJellyMaterials[m + 4], rim = uJellyMaterials[m + 5];
    // The highlight: main colours towards the override colour by _OverrideMainColorsLerp.
    float blend = clamp(rim.w, 0.0, 1.0);
    vMain = mix(color.rgb, over.rgb, blend);
    vSkin = mix(skin.rgb, over.rgb, blend);
    vShadow = mix(shade.rgb, over.rgb * 0.7, blend * 0.5);
    vSpecular = specular;
    vRim = rim.rgb;
}
)";

// Must follow kCamera, whose uniforms ViewDirection reads. Under an orthographic camera the view
// rays are parallel, so one direction serves every pixel; uCameraForward must then have unit
// length, as it is not normalized here.
constexpr const char* kLighting = R"(
uniform vec3 uLightDirection; // towards the light
uniform vec4 uFogColor;
vec3 ViewDirection(vec3 world) {
    return uOrthographic > 0.5 ? -uCameraForward : normalize(uCameraPosition - world);
}
)";

constexpr const char* kJellyFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in vec2 vSymbolUV;
in float vFog;
flat in float vSymbol;
flat in vec3 vMain;
flat in vec3 vSkin;
flat in vec3 vShadow;
flat in vec4 vSpecular;
flat in vec3 vRim;
out vec4 outColor;

// The colour-blind symbols as distances (negative inside) on a shape about 1 across:
// 1 circle, 2 triangle, 3 diamond, 4 star, 5 square.
float SymbolDistance(float symbol, vec2 p) {
    if (symbol < 1.5) return length(p) - 0.78;
    if (symbol < 2.5) {
        // Pointing up the screen, its centre of mass on the jelly's centre.
        const float k = 1.7320508;
        p.y += 0.22;
        p.x = abs(p.x) - 0.9;
        p.y = p.y + 0.9 / k;
        if (p.x + k * p.y > 0.0) p = vec2(p.x - k * p.y, -k * p.x - p.y) / 2.0;
        p.x -= clamp(p.x, -1.8, 0.0);
        return -length(p) * sign(p.y) - 0.06;
    }
    if (symbol < 3.5) return (abs(p.x) + abs(p.y) - 0.95) * 0.7071068;
    if (symbol < 4.5) {
        // Five points: fold into one tenth of the turn, then the distance to one edge.
        const float an = 0.6283185, en = 1.2566371;
        vec2 acs = vec2(cos(an), sin(an)), ecs = vec2(cos(en), sin(en));
        float bn = mod(atan(p.x, p.y), 2.0 * an) - an;
        p = length(p) * vec2(cos(bn), abs(sin(bn)));
        p -= 0.95 * acs;
        p += ecs * clamp(-dot(p, ecs), 0.0, 0.95 * acs.y / ecs.y);
        return length(p) * sign(p.x) - 0.04;
    }
    vec2 d = abs(p) - vec2(0.6);
    return length(max(d, 0.0)) + min(max(d.x, d.y), 0.0) - 0.12;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 v = ViewDirection(vWorld);
    vec3 l = normalize(uLightDirection);
    float ndl = dot(n, l);
    float ndv = clamp(dot(n, v), 0.0, 1.0);
    // Soft wrapped light: jelly never goes black, its shaded side takes the shadow colour.
    vec3 color = mix(vShadow, vMain, smoothstep(-0.45, 0.9, ndl));
    // Light scattered inside: the thin rounded edges glow in the lighter skin colour.
    float edge = 1.0 - ndv;
    color = mix(color, vSkin, 0.55 * edge * edge);
    // A darker floor line grounds the jelly on its base.
    color *= mix(0.82, 1.0, smoothstep(0.0, 0.35, vLocal.y));
    float gloss = clamp(vSpecular.w, 0.0, 1.0);
    vec3 h = normalize(l + v);
    float shine = pow(max(dot(n, h), 0.0), mix(24.0, 220.0, gloss)) * (0.35 + gloss);
    // A glossy window reflection on the upper left of the top, as on a sweet.
    vec2 spot = (vLocal.xz - vec2(0.24, 0.2)) * vec2(1.0, 1.7);
    float window = (1.0 - smoothstep(0.06, 0.12, length(spot))) * smoothstep(0.9, 1.0, vLocal.y) * 0.7 * gloss;
    float rim = pow(edge, 3.0) * 0.45;
    color += vSpecular.rgb * (shine + window) + vRim * rim;
    if (vSymbol > 0.5) {
        // A small white shape on the flat of the top with a soft darker halo, so it reads on
        // yellow as well as on blue.
        float d = SymbolDistance(vSymbol, vSymbolUV / 0.24);
        float aa = max(fwidth(d), 1e-3);
        float top = smoothstep(0.8, 0.95, vLocal.y);
        float halo = (1.0 - smoothstep(0.0, 0.35, d)) * 0.22 * top;
        float fill = (1.0 - smoothstep(-aa, aa, d)) * 0.92 * top;
        color = mix(color, color * 0.55, halo);
        color = mix(color, vec3(1.0), fill);
    }
    outColor = vec4(mix(color, uFogColor.rgb, vFog), 1.0);
}
)";

// The tint varies per vertex and the colour per instance, so one mesh can have differently shaded
// parts; alpha comes from the instance alone. vLocal stays in model space, so shading based on it
// follows the mesh at any scale.
constexpr const char* kLitVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aTint;
layout(location = 3) in vec4 iRow0;
layout(location = 4) in vec4 iRow1;
layout(location = 5) in vec4 iRow2;
layout(location = 6) in vec4 iColor;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vLocal;
out float vFog;
out vec4 vColor;
void main() {
    vWorld = ToWorld(iRow0, iRow1, iRow2, aPosition);
    vNormal = NormalToWorld(iRow0, iRow1, iRow2, aNormal);
    vLocal = aPosition;
    vFog = FogAmount((uView * vec4(vWorld, 1.0)).z);
    vColor = vec4(iColor.rgb * aTint, iColor.a);
    gl_Position = uViewProj * vec4(vWorld, 1.0);
}
)";

// Diffuse light runs from 0.62 to 1, about 0.68 at right angles to the light, so unlit sides keep
// most of their colour. The highlight and rim are added as grey, whatever the base colour, and fog
// is mixed in last so that it covers them too.
constexpr const char* kLitFragmentBody = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec3 vLocal;
in float vFog;
in vec4 vColor;
out vec4 outColor;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = ViewDirection(vWorld);
    vec3 l = normalize(uLightDirection);
    float diffuse = 0.62 + 0.38 * smoothstep(-0.3, 0.9, dot(n, l));
    vec3 color = vColor.rgb * diffuse;
    // The top of a base is a shallow tray: a little darker towards its middle.
    color *= mix(1.0, 0.93, smoothstep(0.25, 0.0, abs(vLocal.y)) * (1.0 - smoothstep(0.2, 0.5, max(abs(vLocal.x), abs(vLocal.z)))));
    vec3 h = normalize(l + v);
    color += vec3(0.5) * pow(max(dot(n, h), 0.0), 60.0);
    color += vec3(0.12) * pow(1.0 - clamp(dot(n, v), 0.0, 1.0), 3.0);
    outColor = vec4(mix(color, uFogColor.rgb, vFog), vColor.a);
}
)";

// The two axes carry both direction and size, so the same quad can face the camera or lie on the
// floor. With mesh corners at -0.5 and 0.5, an axis of length 2 gives a quad 2 units wide, and vUv
// runs from -1 to 1.
constexpr const char* kQuadVertexBody = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iCenter; // world centre, shape (0 soft disc, 1 rounded square)
layout(location = 4) in vec4 iColor;
layout(location = 5) in vec3 iAxisX;
layout(location = 6) in vec3 iAxisY;
out vec2 vUv;
out float vFog;
out vec4 vColor;
flat out float vShape;
void main() {
    vec3 world = iCenter.xyz + iAxisX * aPosition.x + iAxisY * aPosition.y;
    vUv = aPosition.xy * 2.0;
    vShape = iCenter.w;
    vColor = iColor;
    vFog = FogAmount((uView * vec4(world, 1.0)).z);
    gl_Position = uViewProj * vec4(world, 1.0);
}
)";

// The disc is solid to radius 0.35 and gone at 1; the square is solid to 0.9 along an axis. Pixels
// under about one 8-bit step of alpha are discarded. The colour is not multiplied by alpha, so
// blending has to do that.
constexpr const char* kQuadFragmentBody = R"(
in vec2 vUv;
in float vFog;
in vec4 vColor;
flat in float vShape;
out vec4 outColor;
void main() {
    float alpha;
    if (vShape < 0.5) {
        alpha = 1.0 - smoothstep(0.35, 1.0, length(vUv));
    } else {
        vec2 d = max(abs(vUv) - vec2(0.6), vec2(0.0));
        alpha = 1.0 - smoothstep(0.3, 0.42, length(d));
    }
    alpha *= vColor.a;
    if (alpha < 0.004) discard;
    outColor = vec4(mix(vColor.rgb, uFogColor.rgb, vFog), alpha);
}
)";

// Needs no vertex buffer, only a draw of three vertices: (-1, -1), (3, -1) and (-1, 3), which give
// uv 0 to 1 across the visible part. Depth lands on the far plane, so a strict less-than test
// against a depth buffer cleared to 1 would reject it.
constexpr const char* kBackgroundVertexBody = R"(
out vec2 vUv;
void main() {
    // One triangle covering the screen.
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Scaling x by the aspect keeps the glow and vignette round on any screen shape. At aspect 0.5 a
// corner lies at 0.78 and is darkened by about 9%.
constexpr const char* kBackgroundFragmentBody = R"(
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec2 uAspect; // framebuffer width / height, 1
out vec4 outColor;
void main() {
    vec3 color = mix(uBottom, uTop, smoothstep(0.0, 1.0, vUv.y));
    // A soft light behind the board and a gentle vignette towards the corners.
    vec2 c = (vUv - vec2(0.5, 0.55)) * vec2(uAspect.x, 1.0);
    color += vec3(0.06) * (1.0 - smoothstep(0.0, 0.6, length(c)));
    color *= 1.0 - 0.18 * smoothstep(0.45, 1.1, length((vUv - 0.5) * vec2(uAspect.x, 1.0) * 1.4));
    outColor = vec4(color, 1.0);
}
)";

// Adds no separators: the raw-string chunks begin and end with a line break, which keeps
// directives on their own lines.
std::string Join(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* p : parts) out += p;
    return out;
}

// Takes the array size from the C++ constant so that the two cannot drift apart. 24 materials make
// 144 vec4s, out of the 256 vertex uniform vectors that ES 3.0 guarantees.
std::string MaterialDefine() { return "#define MAX_MATERIALS " + std::to_string(kMaxJellyMaterials) + "\n"; }

} // namespace

std::string JellyVertex() {
    // The define goes after #version and before the body that sizes its array with it.
    return kHeader + MaterialDefine() + Join({kFog, kQuatRotate, kAffine, kCamera, kJellyVertexBody});
}
// No fog chunk is needed here, as the amount arrives in vFog.
std::string JellyFragment() { return Join({kHeader, kCamera, kLighting, kJellyFragmentBody}); }
std::string LitVertex() { return Join({kHeader, kFog, kAffine, kCamera, kLitVertexBody}); }
std::string LitFragment() { return Join({kHeader, kCamera, kLighting, kLitFragmentBody}); }
std::string QuadVertex() { return Join({kHeader, kFog, kCamera, kQuadVertexBody}); }
// kLighting is included only for uFogColor; the quads are not lit.
std::string QuadFragment() { return Join({kHeader, kCamera, kLighting, kQuadFragmentBody}); }
std::string BackgroundVertex() { return Join({kHeader, kBackgroundVertexBody}); }
std::string BackgroundFragment() { return Join({kHeader, kBackgroundFragmentBody}); }

} // namespace wg::gl::shaders
