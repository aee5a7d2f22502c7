#pragma once

// A scene on the recording renderer for targets that exercise what they
// loaded: one full-window viewport and the game's default camera. Objects
// are hung under the root, updated, drawn and saved again, then taken off.

#include "core/Core_File.h"
#include "engine/Engine_Camera.h"
#include "engine/Engine_Node.h"
#include "engine/Engine_SceneGraph.h"
#include "engine/Engine_Sprite.h"
#include "engine/Engine_SpriteAnimation.h"
#include "engine/Engine_TileBank.h"
#include "engine/Engine_TransformationGroup.h"
#include "engine/Engine_Viewport.h"
#include "math/Math_Matrix4.h"
#include "renderer/Renderer_FakeTexture.h"
#include "renderer/Renderer_RecordingRenderer.h"

namespace Fuzz {

// The renderer every loader's texture lookups go to; made once.
inline Renderer::RecordingRenderer& GetRenderer() {
    static Core::Ref<Renderer::RecordingRenderer> renderer =
        Renderer::RecordingRenderer::Create(800, 600);
    return *renderer;
}

class Scene {
public:
    Scene()
        : scene(new Engine::SceneGraph(&GetRenderer())),
          cameraGroup(new Engine::TransformationGroup()),
          camera(new Engine::Camera(45.0f, 0.1f, 10000.0f)),
          viewport(new Engine::Viewport(0, 0, 800, 600)) {
        scene->SetViewportCount(1);
        scene->SetCurrentViewport(0);
        cameraGroup->SetTransform(Math::Matrix4::Translation(0.0f, 0.0f, 724.264f));
        cameraGroup->AddChild(camera);
        scene->AddChild(cameraGroup);
    }
    ~Scene() {
        scene->RemoveAllChildren();
        GetRenderer().ClearRecording();
    }

    // Saves object again; a node is hung under the root as well.
    void Add(Core::Object* object) {
        if (object == nullptr)
            return;
        Core::MemoryFile saved;
        saved.WriteObject(object);
        if (auto* node = dynamic_cast<Engine::Node*>(object))
            scene->AddChild(Core::Ref<Engine::Node>(node));
    }

    // A few frames: update and draw, then the whole tree saved.
    void Run() {
        for (float dt : {0.0f, 0.016f, 0.5f}) {
            scene->UpdateRoot(dt);
            scene->RenderView(camera, viewport);
        }
        Core::MemoryFile saved;
        for (std::int32_t i = 0; i < scene->GetChildCount(); ++i)
            saved.WriteObject(scene->GetChild(i).Get());
    }

private:
    Core::Ref<Engine::SceneGraph> scene;
    Core::Ref<Engine::TransformationGroup> cameraGroup;
    Core::Ref<Engine::Camera> camera;
    Core::Ref<Engine::Viewport> viewport;
};

// The objects of a small level, as the seed writers save them: a root group
// holding a named node, a transformation group with two sprites sharing one
// animation, and a tile bank with one animated tile.
struct SampleScene {
    SampleScene()
        : root(new Engine::Group()), moved(new Engine::TransformationGroup()),
          animation(new Engine::SpriteAnimation(
              Renderer::FakeTexture::Create(64, 64, "\\Resources\\Sprites\\hero.png"), 32, 32,
              {{0, 0, 0.1f}, {1, 0, 0.1f}, {1, 1, 0.2f}})),
          bank(new Engine::TileBank(
              Renderer::FakeTexture::Create(256, 256, "\\Resources\\TileMaps\\bank.png"))) {
        Core::Ref<Engine::Node> named(new Engine::Node());
        named->SetName("start");
        root->SetName("level");
        root->AddChild(named);
        moved->SetTransform(Math::Matrix4::Translation(10.0f, 20.0f, 0.0f));
        root->AddChild(moved);
        animation->SetName("walk");
        for (int i = 0; i < 2; ++i) {
            Core::Ref<Engine::Sprite> sprite(new Engine::Sprite({animation}));
            sprite->Play(true);
            moved->AddChild(sprite);
            sprites.push_back(sprite);
        }
        bank->SetAnimation(3, {{3, 0.25f}, {4, 0.25f}});
    }

    Core::Ref<Engine::Group> root;
    Core::Ref<Engine::TransformationGroup> moved;
    Core::Ref<Engine::SpriteAnimation> animation;
    Core::Vector<Core::Ref<Engine::Sprite>> sprites;
    Core::Ref<Engine::TileBank> bank;
};

} // namespace Fuzz
