#pragma once

// Orvane::Camera: the game object a view is rendered from. It wraps a
// perspective Engine::Camera (near plane 0.1, far plane 10000) hung under
// its own node, so placing, turning and mounting the object moves the view.
// Viewports render through a camera.
//
// One camera at a time is the active sound listener: the level places the
// sound engine's listener at it every frame. The first camera constructed
// while there is none becomes it (copies never do); it stops being it when
// it leaves the world or is destroyed, and no other camera takes over by
// itself.
//
// Record, after the game object's: u8 removed flag, then the field of view.
// Main thread only.

#include "core/Core_Ref.h"
#include "engine/Engine_Camera.h"
#include "framework/Orvane_GameObject.h"
#include "math/Math_Frustum.h"

namespace Input {
class Keyboard;
}

namespace Orvane {

class Camera : public GameObject {
public:
    static constexpr float NearPlane = 0.1f;
    static constexpr float FarPlane = 10000.0f;
    // The registry's cameras and the game's levels use this field of view.
    static constexpr float DefaultFieldOfView = 45.0f;

    // fieldOfView: vertical, degrees.
    explicit Camera(float fieldOfView = DefaultFieldOfView);
    ~Camera() override;

    // A userdata with the metatable "Camera".
    int PushToScript(lua_State* state) override;
    // A copy (see the copy constructor).
    Camera* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Camera"; }
    std::uint32_t GetSize() const override { return sizeof(Camera); }
    // Once: stops being the listener, then the game object's removal.
    void RemoveFromWorld() override;

    // --- The sound listener.
    static Camera* GetActiveListener() { return activeListener; }
    // Puts a listener back (a game that refused a saved game restores the
    // one its world had); null is no listener.
    static void SetActiveListener(Camera* camera) { activeListener = camera; }
    void MakeActiveListener() { activeListener = this; }
    bool IsActiveListener() const { return activeListener == this; }
    // The listener as an object reference; the read one becomes the listener.
    static void SaveActiveListener(Core::File& file);
    static void LoadActiveListener(Core::File& file);

    void SetFOV(float degrees);
    float GetFOV() const { return fieldOfView; }
    // The frustum a viewport of that size would see (culling).
    void GetFrustum(Math::Frustum& out, int viewportWidth, int viewportHeight) const;
    const Core::Ref<Engine::Camera>& GetEngineCamera() const { return engineCamera; }

    // The free-flying eye: moves the node with the keys held on keyboard
    // (the game's keyboard without an argument). Its position and
    // orientation are shared by all cameras. Arrows up and down move along
    // the view, Q and A up and down, Z and X left and right, 4 units a call;
    // W, S, the left and right arrows, V and C turn 4 degrees; R puts the
    // eye back at the origin. Turns take effect from the next call, moves
    // at once. The object's own transform refresh writes the node again.
    void UpdateFromKeyboard();
    void UpdateFromKeyboard(const Input::Keyboard& keyboard);
    // The free-flight eye back at the origin, looking down -z (tests).
    static void ResetFreeFlight();

    static const BindingTable scriptBindings;

protected:
    // The game object's copy; a clone of the engine camera under the new
    // node; the removed flag copied. With an enabled script the copy's
    // "OnClone" runs with the source camera. It does not take the listener.
    Camera(const Camera& source);

private:
    static inline Camera* activeListener = nullptr;

    Core::Ref<Engine::Camera> engineCamera;
    float fieldOfView;
    std::uint8_t cameraRemoved = 0;
};

} // namespace Orvane
