#pragma once
// Draws the scene as the frame left it: call Render after World::StepFrame (after the late
// update). It reads the active camera, the scene fog and every renderer component, and never
// writes game state. Needs a current GL ES 3.0 / WebGL2 context for Init, Render and destruction.
//
// Draws into the framebuffer bound when Render is called, over the whole framebuffer size given,
// with the camera's own projection, whose aspect follows Screen: the back end keeps Screen at the
// framebuffer's size, so what is drawn and what presses hit stay the same.
//
// Meshes it makes itself: "Jelly" (a skinned, stretchable rounded box: blend shape 0 and 1 widen it
// by one cell per 100 along x and z, bone 0 and 1 carry its middle and top), "JellyBlockBase" and
// "Rocket". Every ParticleSystem is drawn from its particles' ages (see ParticleLook.h), sprites as
// tinted quads. Anything else is logged once and skipped. All of it takes 5 calls at most: the
// background, slabs, rockets, jellies, and one for particles, shadows and sprites.
#include <memory>
#include <string>

namespace wg {

class World;

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int triangles = 0;
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Hands the shaders to the driver and builds the meshes, never waiting for the driver: the
    // compiles run while the caller does other start-up work, then calls Init. Optional.
    void Prepare();
    // Builds shaders and meshes (what Prepare has not). False with one line when a shader does not
    // compile or link (its log goes to the engine log) or when there is no usable context.
    bool Init(std::string& error);
    void Render(World& world, int framebufferWidth, int framebufferHeight);
    // Of the last frame.
    const RenderStats& Stats() const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

} // namespace wg
