#pragma once

// Engine::Camera: the scene-graph leaf a view is rendered from.
//
// It sits where its parent group puts it. For each view the scene graph asks
// it for a perspective projection of the viewport's size and a view matrix
// that is the inverse of its world matrix (ApplyProjection); it computes the
// view frustum the drawables cull against, and afterwards puts the
// renderer's previous matrices back (RestoreMatrices). The camera draws
// nothing but its bounds, when asked to show them.
//
// It keeps Engine::Node's class name and record: it is saved as a plain node
// and is not registered.

#include "core/Core_Ref.h"
#include "engine/Engine_Node.h"
#include "math/Math_Frustum.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"
#include "renderer/Renderer_Effect.h"

namespace Renderer {
class IRenderer;
}

namespace Engine {

class Camera : public Node {
public:
    // fieldOfView: vertical, degrees; nearPlane and farPlane: distances along
    // the view direction (the game's cameras use 0.1 and 10000). The local
    // box spans -1 to 1; the world box starts ten times as large.
    Camera(float fieldOfView, float nearPlane, float farPlane);
    ~Camera() override;

    // The node's copy, the same effect (shared), and the field of view,
    // saved matrices, frustum and planes.
    Camera* Clone() override;

    int GetKind() const override;
    // Callback and controllers; the parent's world matrix (the camera adds
    // none of its own); the world box carried along; merged into the parent.
    void Update(float dt) override;
    // Nothing: the camera is not drawn by the tree walk's entry.
    void Draw(const Math::Frustum& frustum) override;
    // The bounds item when showBounds is set; nothing else.
    void Render() override;
    void RenderTree() override;

    void SetFOV(float degrees) { fieldOfView = degrees; }
    float GetFOV() const { return fieldOfView; }
    float GetNearPlane() const { return nearPlane; }
    float GetFarPlane() const { return farPlane; }

    // For a viewport of width x height pixels: the projection with aspect
    // width / height, the frustum in world space, the renderer's projection
    // and view matrices saved, then the projection and the inverse of the
    // world matrix set. A viewport without area has no aspect: the matrices
    // are saved (so RestoreMatrices is harmless) and nothing else changes.
    void ApplyProjection(Renderer::IRenderer& renderer, int width, int height);
    // The projection and view matrices saved by the last ApplyProjection.
    void RestoreMatrices(Renderer::IRenderer& renderer);
    // The frustum of the last ApplyProjection.
    const Math::Frustum& GetViewFrustum() const { return frustum; }
    // The frustum ApplyProjection would compute for that size, into out,
    // without touching the renderer or the camera; out is left alone for a
    // size without area.
    void GetFrustum(Math::Frustum& out, int width, int height) const;
    // The parent's stored world matrix applied to the origin.
    Math::Vector3D GetPosition() const;

    const Core::Ref<Renderer::Effect>& GetEffect() const { return effect; }

protected:
    Camera(const Camera& other);

private:
    Math::Matrix4 Projection(int width, int height) const;

    Core::Ref<Renderer::Effect> effect;
    float fieldOfView;
    Math::Matrix4 savedProjection;
    Math::Matrix4 savedView;
    Math::Frustum frustum;
    float nearPlane;
    float farPlane;
};

} // namespace Engine
