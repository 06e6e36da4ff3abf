#pragma once
// The values the scene's jelly, block and rocket-model objects carry: wobble constants, bones,
// stretch weights, highlight blend times and template sizes, read from
// content/settings/PresentationSettings.json (format in content/README.md). No value has a default
// in code; a missing or mistyped field fails the load with one line naming file, field and reason.
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include "engine/core/Json.h"

#include "game/framework/SettingsReader.h"

namespace wg {

struct PresentationSettings {
    static constexpr std::string_view kAssetPath = "settings/PresentationSettings.json";

    // JellyEffectDeviationProvider.
    struct JellyEffect {
        // Movement in one 60 Hz frame (scene units) that gives the full deviation of 1.
        float deltaDistanceForMaxDeviation;
        // Swing-back speed: fraction per 60 Hz frame is moveBackLerp / 60.
        float moveBackLerp;
        // Each swing goes this factor as far as the one before, to the other side. 1 or more
        // would never settle, so such a value switches the swing-back off (with a warning).
        float moveBackDeceleration;
    };

    struct Bone {
        std::string name;
        glm::vec3 localPosition;
        float maxPosition; // local offset at full deviation, scene units
        float maxRotation; // tilt at full deviation, degrees
    };

    // JellyEffectBones.
    struct JellyBones {
        float effectLerp; // smoothing speed; fraction per 60 Hz frame is effectLerp / 60
        std::vector<Bone> bones;
    };

    // StretchableMesh and the jelly's skinned mesh.
    struct Stretch {
        std::string mesh;
        // Blend-shape weight that widens the mesh by one cell.
        float blendShapeWeightPerCell;
    };

    // SimpleColorMaterialProvider.
    struct Highlight {
        float highlightBlendDuration;
        float nonHighlightBlendDuration;
    };

    struct JellyTemplate {
        float height;                      // mesh height; its width is one jelly cell
        glm::vec3 bombParentLocalPosition; // where a rocket model sits on the jelly
        float slideDistanceToScale;        // rocket squash near a slide bound
        float slideScale;
    };

    struct JellyBlockTemplate {
        float colliderHeight; // the collider is one block view wide and deep
        std::string baseMesh; // the slab the jellies stand on, one block view wide and deep
        glm::vec4 baseColor;  // "_Color" of its material
        float baseHeight;
    };

    struct RocketModelTemplate {
        std::string mesh;
        glm::vec4 color; // "_Color" of its material
        glm::vec3 localScale;
        float trailLifetime;
        float trailRate; // particles per second
        float flyDuration; // seconds from launch to the hit
    };

    JellyEffect jellyEffect{};
    JellyBones jellyBones{};
    Stretch stretch{};
    Highlight highlight{};
    JellyTemplate jellyTemplate{};
    JellyBlockTemplate jellyBlockTemplate{};
    RocketModelTemplate rocketModelTemplate{};

    // True when the swing-back can run with these constants (damping below 1).
    bool SwingBackEnabled() const { return jellyEffect.moveBackDeceleration < 1.0f; }

    static bool Read(const Json& file, SettingsReader& reader, PresentationSettings& out);
};

} // namespace wg
