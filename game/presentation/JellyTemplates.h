#pragma once
// The template objects of the board, built in code from PresentationSettings: a jelly, a block and
// the rocket model. Pools copy them with World::Instantiate; every copy points at its own parts.
//
// Jelly ("Jelly"):      StretchableMesh, JellyEffectDeviationProvider, JellyEffectBones, JellyView
//   "Mesh"              SkinnedMeshRenderer with the two stretch shapes, scaled to one cell wide
//     "<bone name>"     one object per bone, in the order of the settings
//   "BombParent"        where a rocket model sits
// Block ("JellyBlock"): on the layer "JellyBlock", a BoxCollider one block view wide and deep,
//                       JellyBlock
//   "MainBlockView"     parent of the block's jellies
//     "Base"            MeshRenderer of the slab the jellies stand on
//   "PortalBlockView"   parent of the portal copy
//     "Base"            the same slab, so a block leaving one edge is seen whole at the other
// Rocket ("RocketModel"): MeshRenderer
//   "Trail"             ParticleSystem of the flight trail
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/presentation/PresentationSettings.h"

namespace wg::JellyTemplates {

inline constexpr std::string_view kJellyName = "Jelly";
inline constexpr std::string_view kMeshName = "Mesh";
inline constexpr std::string_view kBombParentName = "BombParent";
inline constexpr std::string_view kJellyBlockName = "JellyBlock";
inline constexpr std::string_view kMainBlockViewName = "MainBlockView";
inline constexpr std::string_view kPortalBlockViewName = "PortalBlockView";
inline constexpr std::string_view kBlockBaseName = "Base";
inline constexpr std::string_view kRocketModelName = "RocketModel";
inline constexpr std::string_view kTrailName = "Trail";
inline constexpr int kBlendShapeCount = 2;

GameObject& CreateRocketModel(World& world, const PresentationSettings& settings);
// cellWidth: the jelly cell width of the game settings, so the unstretched mesh is one cell wide.
// rocketModelTemplate: what the jelly's rocket view spawns (may be null before it exists).
GameObject& CreateJelly(World& world, const PresentationSettings& settings, float cellWidth,
                        const GameObject* rocketModelTemplate);
// blockViewWidth: cell width times the level's block width.
GameObject& CreateJellyBlock(World& world, const PresentationSettings& settings, float blockViewWidth);

// The direct child of `parent` with that name, or nullptr.
Transform* FindChild(const Transform& parent, std::string_view name);

} // namespace wg::JellyTemplates
