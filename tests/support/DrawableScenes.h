#pragma once

// OrvaneTest::DrawableScene: scene builders shared by the drawables' tests
// and benchmarks, so that what is measured is what is tested.
//
// A scene graph drawn with any renderer, a camera at the overlay camera's
// distance in front of z = 0 (one unit a pixel there in an 800 x 600 view),
// and one or more views. Drawables hang under transformation groups placed in world units.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_Circle.h"
#include "engine/Engine_Lines.h"
#include "engine/Engine_ParticleSystem.h"
#include "engine/Engine_RenderQueue.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_SpriteAnimation.h"
#include "engine/Engine_TileBank.h"
#include "engine/Engine_TileMap.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"
#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_ITexture.h"

#include <cmath>
#include <cstdint>
#include <vector>

namespace OrvaneTest {

class DrawableScene {
public:
    // The camera's distance from z = 0 at which one unit is one pixel of a
    // 600-pixel-high view with a 45-degree field of view: the render queue's
    // own overlay camera distance.
    static inline const float CameraDistance = Engine::RenderQueue::OverlayCameraDistance(600.0f);

    // A scene graph on renderer (not counted; it must outlive the scene)
    // with its main camera; no views yet.
    explicit DrawableScene(Renderer::IRenderer* renderer)
        : scene(new Engine::SceneGraph(renderer)), cameraGroup(new Engine::TransformationGroup()),
          camera(new Engine::Camera(45.0f, 0.1f, 10000.0f)) {
        cameraGroup->SetTransform(Math::Matrix4::Translation(0.0f, 0.0f, CameraDistance));
        cameraGroup->AddChild(camera);
        scene->AddChild(cameraGroup);
    }

    // A view of camera into the rectangle (x, y, width, height), cleared to
    // color; views are drawn in the order they were added.
    Core::Ref<Engine::Viewport> AddView(const Core::Ref<Engine::Camera>& viewCamera, int x, int y,
                                        int width, int height, const Math::Color& color) {
        Core::Ref<Engine::Viewport> viewport(new Engine::Viewport(x, y, width, height));
        viewport->SetClearColor(color);
        views.push_back({viewCamera, viewport});
        return viewport;
    }

    // A transformation group at (x, y, z) under the root holding node.
    Core::Ref<Engine::TransformationGroup> Place(const Core::Ref<Engine::Node>& node, float x,
                                                 float y, float z = 0.0f) {
        Core::Ref<Engine::TransformationGroup> group(new Engine::TransformationGroup());
        group->SetTransform(Math::Matrix4::Translation(x, y, z));
        group->AddChild(node);
        scene->AddChild(group);
        return group;
    }

    // One frame: the update by dt, then every view in order, the last one
    // drawing the HUD.
    void Frame(float dt) {
        scene->UpdateRoot(dt);
        RenderViews();
    }

    void RenderViews() {
        const int count = static_cast<int>(views.size());
        scene->SetViewportCount(count);
        for (int i = 0; i < count; ++i) {
            scene->SetCurrentViewport(i);
            scene->RenderView(views[static_cast<std::size_t>(i)].camera,
                              views[static_cast<std::size_t>(i)].viewport);
        }
    }

    struct View {
        Core::Ref<Engine::Camera> camera;
        Core::Ref<Engine::Viewport> viewport;
    };

    Core::Ref<Engine::SceneGraph> scene;
    Core::Ref<Engine::TransformationGroup> cameraGroup;
    Core::Ref<Engine::Camera> camera;
    std::vector<View> views;
};

// A looping animation over the first frameCount cells of a sheet of
// frameSize-texel cells, 4 cells a row, each shown for delay seconds.
inline Core::Ref<Engine::SpriteAnimation>
LoopingAnimation(const Core::Ref<Renderer::ITexture>& sheet, std::uint32_t frameSize,
                 std::uint32_t frameCount, float delay) {
    Engine::SpriteAnimation::Frames frames;
    for (std::uint32_t i = 0; i < frameCount; ++i)
        frames.push_back({i % 4, i / 4, delay});
    return Core::Ref<Engine::SpriteAnimation>(
        new Engine::SpriteAnimation(sheet, frameSize, frameSize, frames));
}

// count playing sprites of one animation spread evenly over an 800 x 600
// view, each under a group of its own (as the game's sprites hang under
// their objects' groups). Every sprite is in view.
inline std::vector<Core::Ref<Engine::Sprite>>
AddSprites(DrawableScene& drawables, int count,
           const Core::Ref<Engine::SpriteAnimation>& animation) {
    std::vector<Core::Ref<Engine::Sprite>> sprites;
    sprites.reserve(static_cast<std::size_t>(count));
    const int columns = static_cast<int>(std::ceil(std::sqrt(count * 4.0 / 3.0)));
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        Engine::Sprite::Animations animations;
        animations.push_back(animation);
        Core::Ref<Engine::Sprite> sprite(new Engine::Sprite(animations));
        sprite->SetCurrentFrameIndex(static_cast<std::uint32_t>(i) % animation->GetFramesCount(),
                                     false);
        sprite->Play(true);
        const float x =
            -384.0f + 768.0f * static_cast<float>(i % columns) / static_cast<float>(columns);
        const float y =
            -284.0f + 568.0f * static_cast<float>(i / columns) / static_cast<float>(rows);
        drawables.Place(sprite, x, y, -0.001f * static_cast<float>(i % 100));
        sprites.push_back(sprite);
    }
    return sprites;
}

// A map of columns x rows cells on bank, every cell visible and showing
// tiles in turn, with its bottom-left corner at (x, y).
inline Core::Ref<Engine::TileMap> AddTileMap(DrawableScene& drawables, std::uint32_t columns,
                                             std::uint32_t rows,
                                             const Core::Ref<Engine::TileBank>& bank, float x,
                                             float y) {
    Core::Ref<Engine::TileMap> map(new Engine::TileMap(columns, rows, bank));
    for (std::uint32_t c = 0; c < columns; ++c)
        for (std::uint32_t r = 0; r < rows; ++r)
            map->SetCell(c, r,
                         Engine::TileMapCell(static_cast<std::uint8_t>((c * 7 + r * 3) % 64)));
    drawables.Place(map, x, y);
    return map;
}

// A particle system of count particles on texture in a ring of radius
// 200 around (x, y), each turned and tinted differently.
inline Core::Ref<Engine::ParticleSystem> AddParticles(DrawableScene& drawables, std::uint32_t count,
                                                      const Core::Ref<Renderer::ITexture>& texture,
                                                      float x, float y) {
    Core::Ref<Engine::ParticleSystem> system(new Engine::ParticleSystem(texture, count));
    system->SetBoundingSize(512.0f);
    Engine::Particle* particles = system->GetParticles();
    for (std::uint32_t i = 0; i < count; ++i) {
        const float angle = 6.2831853f * static_cast<float>(i) / static_cast<float>(count);
        particles[i].position = {200.0f * std::cos(angle), 200.0f * std::sin(angle), 0.0f};
        particles[i].scaleX = particles[i].scaleY = 0.5f + 0.5f * static_cast<float>(i % 3);
        particles[i].rotation = static_cast<float>(i % 360);
        particles[i].color = {1.0f, 0.5f + 0.5f * static_cast<float>(i % 2), 0.25f, 0.75f};
    }
    drawables.Place(system, x, y);
    return system;
}

} // namespace OrvaneTest
