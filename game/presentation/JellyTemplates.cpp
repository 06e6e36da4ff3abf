/*
 * Assembles the template objects for jellies, blocks and rocket models, with the child objects and
 * components each needs, and fills in their values from PresentationSettings. Components are wired
 * to each other by plain pointers into the same template, which the copies then have to map to
 * their own parts. A rocket model has to be created before the jelly template that is to spawn it,
 * since CreateJelly stores a pointer to the model's animator. CreateJelly also makes the burst
 * template its rocket view uses.
 */
#include "game/presentation/JellyTemplates.h"

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Layers.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/presentation/AutoDestroyableParticle.h"
#include "game/presentation/BoosterRocketAnimator.h"
#include "game/presentation/JellyBlock.h"
#include "game/presentation/JellyBoosterRocketView.h"
#include "game/presentation/JellyEffectBones.h"
#include "game/presentation/JellyEffectDeviationProvider.h"
#include "game/presentation/JellyView.h"
#include "game/presentation/StretchableMesh.h"

namespace wg::JellyTemplates {

// Looks one level down only, and the first child wins when several share the name.
Transform* FindChild(const Transform& parent, std::string_view name) {
    for (Transform* child : parent.Children())
        if (child->gameObject().Name() == name) return child;
    return nullptr;
}

GameObject& CreateRocketModel(World& world, const PresentationSettings& settings) {
    const PresentationSettings::RocketModelTemplate& s = settings.rocketModelTemplate;
    GameObject& root = world.CreateTemplate(std::string(kRocketModelName));
    root.transform().SetLocalScale(s.localScale);
    auto& renderer = root.AddComponent<MeshRenderer>();
    renderer.mesh = s.mesh;
    auto material = std::make_shared<Material>("Rocket");
    material->SetColor(s.color);
    renderer.sharedMaterial = std::move(material);

    GameObject& trail = world.CreateObject(std::string(kTrailName), &root.transform());
    auto& particles = trail.AddComponent<ParticleSystem>();
    particles.loop = true;
    // The trail loops once started but does not start by itself, so a model still sitting on a
    // jelly leaves no trail. The animator gets the pointer to it below.
    particles.playOnAwake = false;
    particles.startLifetime = s.trailLifetime;
    particles.rateOverTime = s.trailRate;

    root.AddComponent<BoosterRocketAnimator>().trail = &particles;
    return root;
}

namespace {

// The one-shot burst where a rocket lands.
GameObject& CreateRocketBurst(World& world) {
    GameObject& root = world.CreateTemplate("RocketBurst");
    auto& particles = root.AddComponent<ParticleSystem>();
    particles.loop = false;
    particles.playOnAwake = false;
    particles.duration = 0.3f;
    particles.startLifetime = 0.5f;
    // With no steady emission, the particles all come from the single burst of 30.
    particles.rateOverTime = 0.0f;
    particles.burstCount = 30;
    auto& burst = root.AddComponent<AutoDestroyableParticle>();
    // Longer than the particles can last: an emission time of 0.3 plus a lifetime of 0.5 is 0.8.
    // Keep it above that sum when tuning either value, or the burst may be cut short.
    burst.duration = 1.0f;
    burst.SetParticle(&particles);
    return root;
}

} // namespace

GameObject& CreateJelly(World& world, const PresentationSettings& settings, float cellWidth,
                        const GameObject* rocketModelTemplate) {
    // Written as a negated comparison so that NaN is reported as well. The template is still built
    // after the error.
    if (!(cellWidth > 0.0f)) Log::Error("JellyTemplates: jelly cell width must be greater than 0");
    GameObject& root = world.CreateTemplate(std::string(kJellyName));

    // The mesh is authored one unit wide and high; its object carries the jelly's size, so the
    // root's scale stays free for the grow-in, shrink-out and merge animations.
    GameObject& mesh = world.CreateObject(std::string(kMeshName), &root.transform());
    mesh.transform().SetLocalScale(glm::vec3(cellWidth, settings.jellyTemplate.height, cellWidth));
    auto& renderer = mesh.AddComponent<SkinnedMeshRenderer>();
    renderer.mesh = settings.stretch.mesh;
    renderer.SetBlendShapeCount(kBlendShapeCount);

    // Added before the provider it follows, so its pointer and effectLerp are filled in further
    // down, once the provider exists.
    auto& bones = root.AddComponent<JellyEffectBones>();
    std::vector<Transform*> boneTransforms;
    for (const PresentationSettings::Bone& b : settings.jellyBones.bones) {
        GameObject& bone = world.CreateObject(b.name, &mesh.transform());
        // Only y lasts from this offset, as JellyEffectBones drives local x and z. Bones sit under
        // the scaled mesh object, so their offsets scale with it: at a cellWidth of 2, a
        // maxPosition of 0.1 moves a bone by 0.2 in the root's units.
        bone.transform().SetLocalPosition(b.localPosition);
        boneTransforms.push_back(&bone.transform());
        bones.bones.push_back({bone.Ref(), b.maxPosition, b.maxRotation});
    }
    // A skinned mesh refers to its bones by index, so this list must keep the order of the
    // settings.
    renderer.SetBones(boneTransforms);
    renderer.SetRootBone(&mesh.transform());

    // A child of the root and not of the mesh object, so a rocket model follows the root's show,
    // hide and merge scaling but is not distorted by the mesh's cell size.
    GameObject& bombParent = world.CreateObject(std::string(kBombParentName), &root.transform());
    bombParent.transform().SetLocalPosition(settings.jellyTemplate.bombParentLocalPosition);

    auto& stretch = root.AddComponent<StretchableMesh>();
    stretch.skinRenderer = &renderer;
    stretch.blendShapeWeightPerCell = settings.stretch.blendShapeWeightPerCell;

    auto& effect = root.AddComponent<JellyEffectDeviationProvider>();
    effect.deltaDistanceForMaxDeviation = settings.jellyEffect.deltaDistanceForMaxDeviation;
    effect.moveBackLerp = settings.jellyEffect.moveBackLerp;
    effect.moveBackDeceleration = settings.jellyEffect.moveBackDeceleration;

    bones.effectLerp = settings.jellyBones.effectLerp;
    // Set here, so Awake need not search for a provider; OnCloned maps the pointer to the copy's
    // own one.
    bones.jellyEffectDeviationProvider = &effect;

    auto& view = root.AddComponent<JellyView>();
    view.jellyRenderer = &renderer;
    view.stretchableMesh = &stretch;
    view.jellyEffect = &effect;

    // After the jelly view: the rocket view finds the jelly's rocket when it wakes.
    auto& rocketView = root.AddComponent<JellyBoosterRocketView>();
    rocketView.bombParent = &bombParent.transform();
    rocketView.slideDistanceToScale = settings.jellyTemplate.slideDistanceToScale;
    rocketView.slideScale = settings.jellyTemplate.slideScale;
    // Null without a model template, or when the model carries no animator; the rocket view then
    // has nothing to spawn.
    rocketView.rocketViewTemplate = rocketModelTemplate ? rocketModelTemplate->GetComponent<BoosterRocketAnimator>() : nullptr;
    // One burst template is made per jelly template, not per jelly copied from it.
    rocketView.particleTemplate = CreateRocketBurst(world).GetComponent<AutoDestroyableParticle>();
    return root;
}

GameObject& CreateJellyBlock(World& world, const PresentationSettings& settings, float blockViewWidth) {
    if (!(blockViewWidth > 0.0f)) Log::Error("JellyTemplates: block view width must be greater than 0");
    GameObject& root = world.CreateTemplate(std::string(kJellyBlockName));
    root.SetLayer(Layers::NameToLayer("JellyBlock"));
    auto& collider = root.AddComponent<BoxCollider>();
    collider.size = glm::vec3(blockViewWidth, settings.jellyBlockTemplate.colliderHeight, blockViewWidth);

    GameObject& mainParent = world.CreateObject(std::string(kMainBlockViewName), &root.transform());
    GameObject& portalParent = world.CreateObject(std::string(kPortalBlockViewName), &root.transform());
    // One material for every slab: they never change colour.
    auto baseMaterial = std::make_shared<Material>("JellyBlockBase");
    baseMaterial->SetColor(settings.jellyBlockTemplate.baseColor);
    for (GameObject* parent : {&mainParent, &portalParent}) {
        GameObject& base = world.CreateObject(std::string(kBlockBaseName), &parent->transform());
        // The slab itself carries the size, not its parent, so jellies placed under that parent
        // are not scaled along with it.
        base.transform().SetLocalScale(glm::vec3(blockViewWidth, settings.jellyBlockTemplate.baseHeight, blockViewWidth));
        auto& renderer = base.AddComponent<MeshRenderer>();
        renderer.mesh = settings.jellyBlockTemplate.baseMesh;
        renderer.sharedMaterial = baseMaterial;
    }
    auto& block = root.AddComponent<JellyBlock>();
    block.mainBlockViewParent = &mainParent.transform();
    block.portalBlockViewParent = &portalParent.transform();
    return root;
}

} // namespace wg::JellyTemplates
