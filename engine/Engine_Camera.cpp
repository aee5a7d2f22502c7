/*
 * Turns the camera's place in the scene into renderer matrices and a world-space frustum. Update
 * copies the parent's world matrix, and ApplyProjection builds the view and frustum from that
 * copy, so Update has to run first for them to be current. ApplyProjection and RestoreMatrices
 * work as a pair around a view; there is one saved pair of matrices, so a second ApplyProjection
 * before the restore overwrites the first.
 */
#include "engine/Engine_Camera.h"

#include "renderer/Renderer_IRenderer.h"
#include "renderer/Renderer_PresetEffects.h"

namespace Engine {

Camera::Camera(float fieldOfView, float nearPlane, float farPlane)
    : effect(Renderer::CreateBlendedEffect()), fieldOfView(fieldOfView), nearPlane(nearPlane),
      farPlane(farPlane) {
    boundingVolume.SetBox(BoundingVolume::MakeBox({-1.0f, -1.0f, -1.0f}, {1.0f, 1.0f, 1.0f}));
    // Puts the world corners at -10 and 10 until the first Update, which recomputes them from the
    // local box and the parent's matrix.
    boundingVolume.TransformCorners(Math::Matrix4::Scale(10.0f, 10.0f, 10.0f));
}

Camera::Camera(const Camera& other)
    : Node(other), effect(other.effect), fieldOfView(other.fieldOfView),
      savedProjection(other.savedProjection), savedView(other.savedView), frustum(other.frustum),
      nearPlane(other.nearPlane), farPlane(other.farPlane) {}

Camera::~Camera() = default;

Camera* Camera::Clone() {
    return new (__FILE__, __LINE__) Camera(*this);
}

int Camera::GetKind() const {
    return KindCamera;
}

void Camera::Update(float dt) {
    // Held until the function returns, so the node outlives a callback that lets go of it.
    const Core::Ref<Node> keepAlive = RunUpdateCallback(dt);
    UpdateControllers(dt);
    worldMatrix = GetParentWorldMatrix();
    boundingVolume.TransformCorners(worldMatrix);
    MergeIntoParent();
}

void Camera::Draw(const Math::Frustum&) {}

void Camera::Render() {
    if (showBounds)
        SubmitBoundsItem(effect);
}

void Camera::RenderTree() {
    Render();
}

Math::Matrix4 Camera::Projection(int width, int height) const {
    // Converted before dividing, since integer division would make 1280 x 720 an aspect of 1
    // instead of about 1.78. Both callers rule out a zero height first.
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    return Math::Matrix4::Perspective(fieldOfView, aspect, nearPlane, farPlane);
}

void Camera::ApplyProjection(Renderer::IRenderer& renderer, int width, int height) {
    const bool hasArea = width > 0 && height > 0;
    Math::Matrix4 projection;
    if (hasArea) {
        projection = Projection(width, height);
        frustum.SetFromProjection(projection);
        frustum.Transform(worldMatrix);
    }
    // Saved before the early return, so that a later RestoreMatrices puts back this view's
    // matrices and not those of an older one.
    savedProjection = renderer.GetProjectionMatrix();
    savedView = renderer.GetViewMatrix();
    if (!hasArea)
        return;
    renderer.SetProjectionMatrix(projection);
    renderer.SetViewMatrix(Math::Inverse(worldMatrix));
}

void Camera::RestoreMatrices(Renderer::IRenderer& renderer) {
    renderer.SetProjectionMatrix(savedProjection);
    renderer.SetViewMatrix(savedView);
}

void Camera::GetFrustum(Math::Frustum& out, int width, int height) const {
    if (width <= 0 || height <= 0)
        return;
    out.SetFromProjection(Projection(width, height));
    out.Transform(worldMatrix);
}

Math::Vector3D Camera::GetPosition() const {
    // Reads the parent directly, not worldMatrix, so it can be ahead of the view matrix until the
    // next Update.
    return GetParentWorldMatrix() * Math::Vector3D(0.0f, 0.0f, 0.0f);
}

} // namespace Engine
