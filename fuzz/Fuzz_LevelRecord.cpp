// Level, layer, viewport, camera, line and circle records on any bytes: the
// first byte picks the class read from the rest as an object graph. A
// record must be refused or read into objects that update, save again,
// unload and go without a fault.

#include "FuzzSupport.h"

#include "core/Core_File.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Circle.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Line.h"
#include "framework/Orvane_Viewport.h"

#include <cstdlib>

namespace {

// The values are the first byte of every seed and the cases of the switch below. Inserting a kind
// in the middle would make the existing inputs read as other classes, and a new kind also needs
// the modulo of 6 raised.
enum Kind : std::uint8_t { LevelKind, LayerKind, ViewportKind, CameraKind, LineKind, CircleKind };

Core::Ref<Orvane::Level> MakeLevel() {
    // Ids start from the same number whenever the level is made, so what ran earlier does not
    // alter the seeds.
    Orvane::GameObject::nextObjectId = 0;
    Core::Ref<Orvane::Level> level(new Orvane::Level());
    level->SetName("level1");
    level->SetClearColor(Math::Color{0.1f, 0.2f, 0.3f, 1.0f});
    auto* hud = new Orvane::Layer(0.0f);
    hud->SetName("level1_HUD");
    level->AddLayer(hud);
    auto* layer = new Orvane::Layer(724.264f);
    layer->SetName("layer1");
    layer->SetCollisionProperties(Math::Point2D(0, 0), 800, 600, 100);
    level->AddLayer(layer);
    auto* camera = new Orvane::Camera(45.0f);
    camera->SetName("camera0");
    layer->AddGameObject(camera);
    auto* line = new Orvane::Line(Math::Point2D(0, 0), Math::Point2D(10, 5));
    line->SetName("line");
    layer->AddGameObject(line);
    auto* circle = new Orvane::Circle(12.0f);
    circle->SetName("");
    hud->AddGameObject(circle);
    // The objects added so far go through an update, while the plain object added next does not,
    // so the saved level holds objects in both conditions.
    level->UpdateFrame(0.0f);
    layer->AddGameObject(new Orvane::GameObject());
    auto* viewport = new Orvane::Viewport(0, 0, 800, 600);
    viewport->SetName("main");
    // The viewport refers to the same camera that the layer holds, which gives the record an
    // object reached by two paths, not merely a tree.
    viewport->SetCamera(camera);
    level->AddViewport(viewport);
    return level;
}

void WriteSeeds(Fuzz::Seeds& seeds) {
    Core::Ref<Orvane::Level> level = MakeLevel();
    // Writes the layout that the entry point takes apart: one byte of kind, then the object graph.
    // The kind must match the object's class, or the seed would be read as something else.
    auto add = [&seeds](const char* name, Kind kind, Core::Object* object) {
        Core::MemoryFile file;
        file << static_cast<std::uint8_t>(kind);
        file.WriteObject(object);
        seeds.Add(name, file);
    };
    add("level", LevelKind, level);
    add("layer", LayerKind, level->GetLayer(1));
    add("viewport", ViewportKind, level->GetViewport(0));
    add("camera", CameraKind, level->GetViewport(0)->GetCamera());
    // The line and the circle are saved on their own, on no layer, unlike those inside the level.
    Core::Ref<Orvane::Line> line(new Orvane::Line(Math::Point2D(1, 2), Math::Point2D(3, 4)));
    add("line", LineKind, line);
    Core::Ref<Orvane::Circle> circle(new Orvane::Circle(3.0f));
    add("circle", CircleKind, circle);
    // Comes last because the layer, viewport and camera seeds are all reached through the level.
    level->Unload();
}
ORVANE_FUZZ_SEEDS(WriteSeeds);

// Holds what was read in a reference, so each case can test it for null in its if and keep the
// object until that block ends.
template <typename T>
Core::Ref<T> Read(Core::MemoryFile& file) {
    return Core::Ref<T>(file.ReadObjectAs<T>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1 || size > (1u << 16))
        return 0;
    // Without this the ids would go on from the previous input, and a failing input might not fail
    // again when run alone.
    Orvane::GameObject::nextObjectId = 0;
    Core::MemoryFile file(data + 1, static_cast<std::uint32_t>(size - 1));
    // Any byte picks a class: 8 gives 2, a viewport, while 5 and 11 both give 5, a circle.
    switch (data[0] % 6) {
    case LevelKind:
        if (Core::Ref<Orvane::Level> level = Read<Orvane::Level>(file)) {
            // The frame's steps run in turn on whatever the record held, and the save after them
            // writes the state they left, not the one read.
            level->UpdateFrame(0.016f);
            level->RunPostUpdate(0.016f);
            level->RunPrePhysicsUpdate(0.016f);
            level->RefreshTransforms();
            level->Render(0.016f);
            Fuzz::SaveAgain(*level);
            // Ending the objects comes before the unload, while the level still has its layers and
            // objects.
            level->EndObjects();
            level->Unload();
        }
        break;
    case LayerKind:
        if (Core::Ref<Orvane::Layer> layer = Read<Orvane::Layer>(file)) {
            layer->Update(0.016f);
            // The second update runs with the collision data shown, and the save happens in that
            // state too. It is switched off again before the unload.
            layer->SetVisibleCollisionData(true);
            layer->Update(0.016f);
            Fuzz::SaveAgain(*layer);
            layer->SetVisibleCollisionData(false);
            layer->Unload();
        }
        break;
    case ViewportKind:
        if (Core::Ref<Orvane::Viewport> viewport = Read<Orvane::Viewport>(file)) {
            viewport->Render(0.016f);
            Fuzz::SaveAgain(*viewport);
        }
        break;
    case CameraKind:
        if (Core::Ref<Orvane::Camera> camera = Read<Orvane::Camera>(file)) {
            camera->FrameUpdate(0.016f);
            Fuzz::SaveAgain(*camera);
        }
        break;
    case LineKind:
        if (Core::Ref<Orvane::Line> line = Read<Orvane::Line>(file)) {
            line->FrameUpdate(0.016f);
            Fuzz::SaveAgain(*line);
        }
        break;
    // Only a remainder of 5 gets here, which is CircleKind.
    default:
        if (Core::Ref<Orvane::Circle> circle = Read<Orvane::Circle>(file)) {
            circle->FrameUpdate(0.016f);
            Fuzz::SaveAgain(*circle);
        }
        break;
    }
    return 0;
}
