/*
 * Registers the render components' fields by name and sets up rendering for an engine: the quality
 * level first, then, unless headless, a window system that is configured and handed over.
 */
#include "app/Engine.h"
#include "app/AppOptions.h"
#include "app/PlatformModules.h"
#include "render/Camera.h"
#include "render/GroundShadow.h"
#include "render/Light.h"
#include "render/Material.h"
#include "render/MeshRenderer.h"
#include "render/QualitySettings.h"
#include "render/RenderSystem.h"
#include "render/Texture.h"
#include "scene/TypeRegistry.h"

void registerRenderTypes() {
    auto& r = TypeRegistry::instance();
    r.add<MeshRenderer>("MeshRenderer")
        .field("mesh", &MeshRenderer::mesh)
        .field("material", &MeshRenderer::material)
        .field("color", &MeshRenderer::color)
        .field("castShadows", &MeshRenderer::castShadows);
    r.add<Light>("Light")
        .field("kind", &Light::kind)
        .field("color", &Light::color)
        .field("intensity", &Light::intensity)
        .field("range", &Light::range);
    r.add<GroundShadow>("GroundShadow")
        .field("groundY", &GroundShadow::groundY)
        .field("size", &GroundShadow::size)
        .field("fadeHeight", &GroundShadow::fadeHeight)
        .field("groundLayers", &GroundShadow::groundLayers);
    // farClip is only an upper limit: ScenePass::draw takes the smaller of it and the level's
    // drawDistance, so 500 with a drawDistance of 150 draws to 150.
    r.add<Camera>("Camera")
        .field("fieldOfView", &Camera::fieldOfView)
        .field("nearClip", &Camera::nearClip)
        .field("farClip", &Camera::farClip)
        .field("background", &Camera::background);
}

bool installRender(Engine& engine, const AppOptions& options, std::string& error) {
    // Quality levels hold headless too: the menu reads and sets them.
    if (options.quality) QualitySettings::setQualityLevel(*options.quality);
    else QualitySettings::qualityLevel();
    if (options.headless) return true;
    auto system = RenderSystem::open(error, options.windowWidth, options.windowHeight);
    // The engine has gained no system at this point, but the quality level stays set.
    if (!system) return false;
    if (!options.screenshotDir.empty()) system->setScreenshotFolder(options.screenshotDir);
    // Passed on even when false, since a new RenderSystem starts out keeping frames.
    system->keepFrames(options.keepFrames);
    // The move leaves system null, so its settings have to be made before this.
    engine.addSystem(std::move(system));
    return true;
}
