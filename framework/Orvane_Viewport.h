#pragma once

// Orvane::Viewport: a rectangle of the window through which a level is
// drawn by one camera. It wraps an Engine::Viewport (rectangle in window
// pixels with y up from the bottom row, clear colour, optional background
// image) and names the Orvane::Camera it renders through. A level keeps its
// viewports in render order; the game's levels use one of 800 x 600 at
// (0, 0).
//
// The camera is held counted: a camera a script destroyed while a viewport
// still names it is skipped (nothing is rendered) instead of being used
// after it went.
//
// Record: name, camera (object reference), x, y, width, height (i32), clear
// colour, the name of the running level, then the background's bare file
// name. A loaded background is looked for under the executable's folder in
// "\Resources\Viewports Backgrounds\<level name>\<file name>".
// Main thread only.

#include "core/Core_Object.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "core/Lua_BindingTable.h"
#include "engine/Engine_Viewport.h"
#include "math/Math_Color.h"
#include "math/Math_Point2D.h"

#include <cstdint>

namespace Orvane {

class Camera;

class Viewport : public Core::Object {
public:
    // The registry's viewport.
    static constexpr std::int32_t DefaultWidth = 800;
    static constexpr std::int32_t DefaultHeight = 600;

    // A negative width or height becomes 0. No camera.
    Viewport(std::int32_t x = 0, std::int32_t y = 0, std::int32_t width = DefaultWidth,
             std::int32_t height = DefaultHeight);
    ~Viewport() override;
    Viewport(const Viewport&) = delete;
    Viewport& operator=(const Viewport&) = delete;

    // A userdata with the metatable "Viewport".
    int PushToScript(lua_State* state) override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Viewport"; }
    std::uint32_t GetSize() const override { return sizeof(Viewport); }

    // Renders the scene graph from the camera into the rectangle; nothing
    // without a camera, with a destroyed one, or without a scene graph.
    void Render(float dt);

    // The whole rectangle; negative sizes become 0.
    void Set(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);
    void SetWidth(std::int32_t width);
    void SetHeight(std::int32_t height);
    void SetPosition(std::int32_t x, std::int32_t y);
    std::int32_t GetWidth() const { return engineViewport->GetWidth(); }
    std::int32_t GetHeight() const { return engineViewport->GetHeight(); }
    Math::Point2D GetPosition() const;
    std::int32_t GetPositionX() const { return engineViewport->GetX(); }
    std::int32_t GetPositionY() const { return engineViewport->GetY(); }
    void SetClearColor(const Math::Color& color) { engineViewport->SetClearColor(color); }
    const Math::Color& GetClearColor() const { return engineViewport->GetClearColor(); }
    // Stores the path and loads the image through the texture registry.
    void SetBackground(const Core::String& path);
    const Core::String& GetBackground() const { return background; }
    void SetCamera(Camera* value);
    Camera* GetCamera() const;
    void SetName(const Core::String& text) { name = text; }
    const Core::String& GetName() const { return name; }
    const Core::Ref<Engine::Viewport>& GetEngineViewport() const { return engineViewport; }

    static const BindingTable scriptBindings;

private:
    Core::Ref<Engine::Viewport> engineViewport;
    Core::String name;
    Core::String background;
    Core::Ref<Camera> camera;
};

} // namespace Orvane
