/*
 * Turns a game object into a viewpoint by hanging an engine camera under its node, and keeps the
 * stored field of view and the engine camera's in step. The static listener pointer is shared by
 * all cameras: construction may claim it, removal and destruction give it up, and a copy leaves it
 * alone. Keyboard flight works on a second shared state, one position and orientation, which an
 * update changes and then writes to the node of the camera it was called on. Save and Load must
 * keep the same field order.
 */
#include "framework/Orvane_Camera.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "framework/Orvane_Game.h"
#include "input/Input_Keyboard.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Quaternion.h"
#include "math/Math_Vector3D.h"

namespace Orvane {

namespace CameraDetail {

// A camera made by class name goes through the ordinary constructor with its default field of
// view, so it can claim an empty listener slot before Load fills it in.
Core::ClassRegistration registration("Orvane::Camera", &Core::CreateInstance<Orvane::Camera>);

// The free-flight eye, shared by every camera.
struct FreeFlight {
    Math::Vector3D position{0.0f, 0.0f, 0.0f};
    Math::Quaternion orientation = Start();

    static Math::Quaternion Start() {
        Math::Vector3D axis(0.0f, 0.0f, -1.0f);
        return Math::Quaternion::FromAxisAngle(axis, 0.0f);
    }
};

FreeFlight& Eye() {
    static FreeFlight eye;
    return eye;
}

// The eye's step per call: units, and degrees for turns.
constexpr float Step = 4.0f;

// Puts the extra rotation on the right of the current one and normalises the product, so rounding
// errors do not pile up over many calls.
Math::Quaternion Turned(const Math::Quaternion& orientation, Math::Vector3D axis, float degrees) {
    Math::Quaternion turned = orientation * Math::Quaternion::FromAxisAngle(axis, degrees);
    turned.Normalize();
    return turned;
}

// Subtracting the transformed origin cancels any translation in the matrix, and normalising
// cancels scale, so a move along the result covers Step units.
Math::Vector3D Direction(const Math::Matrix4& rotation, const Math::Vector3D& point) {
    const Math::Vector3D origin = rotation * Math::Vector3D(0.0f, 0.0f, 0.0f);
    Math::Vector3D direction = rotation * point - origin;
    direction.Normalize();
    return direction;
}

} // namespace CameraDetail

Camera::Camera(float fov)
    : engineCamera(new Engine::Camera(fov, NearPlane, FarPlane)), fieldOfView(fov) {
    GetNode()->AddChild(engineCamera);
    if (activeListener == nullptr)
        activeListener = this;
}

Camera::Camera(const Camera& source)
    : GameObject(source),
      engineCamera(source.engineCamera->Clone()),
      fieldOfView(source.fieldOfView),
      cameraRemoved(source.cameraRemoved) {
    GetNode()->AddChild(engineCamera);
    // Runs last, when the copy's node and engine camera are in place for the script to use.
    if (IsScriptEnabled() && GetScript() != nullptr)
        GetScript()->CallFunction("OnClone", const_cast<Camera*>(&source));
}

Camera::~Camera() {
    Camera::RemoveFromWorld();
}

int Camera::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Camera");
}

Camera* Camera::Clone() {
    return new (__FILE__, __LINE__) Camera(*this);
}

void Camera::RemoveFromWorld() {
    if (cameraRemoved != 0) {
        // A loaded record may say the removal ran: the listener link must
        // still not outlive this camera.
        if (activeListener == this)
            activeListener = nullptr;
        return;
    }
    if (activeListener == this)
        activeListener = nullptr;
    // Set before the base removal, so a call that comes back here during it, or later from the
    // destructor, stops at the guard above.
    cameraRemoved = 1;
    GameObject::RemoveFromWorld();
}

void Camera::SaveActiveListener(Core::File& file) {
    file.WriteObject(activeListener);
}

void Camera::LoadActiveListener(Core::File& file) {
    Camera* camera = file.ReadObjectAs<Camera>();
    // A null read without a failure means no listener and is stored; a failed read leaves the
    // present listener.
    if (!file.Failed())
        activeListener = camera;
}

void Camera::SetFOV(float degrees) {
    fieldOfView = degrees;
    engineCamera->SetFOV(degrees);
}

void Camera::GetFrustum(Math::Frustum& out, int viewportWidth, int viewportHeight) const {
    engineCamera->GetFrustum(out, viewportWidth, viewportHeight);
}

Core::File& Camera::Save(Core::File& file) {
    GameObject::Save(file);
    file << cameraRemoved << fieldOfView;
    return file;
}

Core::File& Camera::Load(Core::File& file) {
    GameObject::Load(file);
    // Read into locals first: a failed or refused record leaves this camera's own two fields as
    // they were, though the game object's part has already been loaded.
    std::uint8_t removed = cameraRemoved;
    float fov = fieldOfView;
    file >> removed >> fov;
    // A vertical field of view opens between 0 and 180 degrees (the game's
    // cameras take 45): outside that, or NaN, the view has no frustum.
    if (file.Failed() || !Core::RequireUsable(file, fov > 0.0f && fov < 180.0f))
        return file;
    cameraRemoved = removed;
    SetFOV(fov);
    return file;
}

void Camera::ResetFreeFlight() {
    CameraDetail::Eye() = CameraDetail::FreeFlight();
}

void Camera::UpdateFromKeyboard() {
    Game* game = Game::GetInstance();
    if (game != nullptr && game->GetKeyboard())
        UpdateFromKeyboard(*game->GetKeyboard());
}

void Camera::UpdateFromKeyboard(const Input::Keyboard& keyboard) {
    using namespace CameraDetail;
    using Math::Vector3D;
    FreeFlight& eye = Eye();

    eye.orientation.Normalize();
    Math::Matrix4 rotation;
    Math::QuaternionToMatrix(eye.orientation, rotation);
    const Vector3D forward = Direction(rotation, Vector3D(0.0f, 0.0f, -1.0f));
    const Vector3D right = Direction(rotation, Vector3D(1.0f, 0.0f, 0.0f));
    const Vector3D up = Direction(rotation, Vector3D(0.0f, 1.0f, 0.0f));

    // Tested in this order; R last, so it wins over everything else.
    if (keyboard.IsPressed(Input::KeyUp))
        eye.position = eye.position + forward * Step;
    if (keyboard.IsPressed(Input::KeyDown))
        eye.position = eye.position + forward * -Step;
    if (keyboard.IsPressed(Input::KeyQ))
        eye.position = eye.position + up * Step;
    if (keyboard.IsPressed(Input::KeyA))
        eye.position = eye.position + up * -Step;
    if (keyboard.IsPressed(Input::KeyZ))
        eye.position = eye.position + right * -Step;
    if (keyboard.IsPressed(Input::KeyX))
        eye.position = eye.position + right * Step;
    if (keyboard.IsPressed(Input::KeyW))
        eye.orientation = Turned(eye.orientation, right, -Step);
    if (keyboard.IsPressed(Input::KeyS))
        eye.orientation = Turned(eye.orientation, right, Step);
    if (keyboard.IsPressed(Input::KeyRight))
        eye.orientation = Turned(eye.orientation, up, Step);
    if (keyboard.IsPressed(Input::KeyLeft))
        eye.orientation = Turned(eye.orientation, up, -Step);
    if (keyboard.IsPressed(Input::KeyV))
        eye.orientation = Turned(eye.orientation, forward, Step);
    if (keyboard.IsPressed(Input::KeyC))
        eye.orientation = Turned(eye.orientation, forward, -Step);
    if (keyboard.IsPressed(Input::KeyR)) {
        eye.position = Vector3D(0.0f, 0.0f, 0.0f);
        eye.orientation = FreeFlight::Start();
    }

    // Rotation is applied first and the move second, so the eye turns in place. The position is
    // this call's and the matrix the one from its start: after R the node is at the origin at once
    // but faces the old way until the next call.
    GetNode()->SetTransform(
        Math::Matrix4::Translation(eye.position.x, eye.position.y, eye.position.z) * rotation);
}

} // namespace Orvane
