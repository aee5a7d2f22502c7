#pragma once

// Engine::TransformationGroup: a group with a local transform that places its
// subtree relative to its parent.
//
// World = parent's world x local: the local transform applies first, then
// the parent's, so a vertex two transformation groups deep reaches world
// space as P x A x B x v. Each game object owns one (its drawables hang under
// it), and so does each layer of a level.
//
// Record, after the group's: the local matrix and two further matrices that
// are kept for the file format (64 bytes each). The bounds effect is not
// saved.

#include "core/Core_Ref.h"
#include "engine/Engine_Group.h"
#include "math/Math_Matrix4.h"
#include "renderer/Renderer_Effect.h"

#include <cstdint>

namespace Engine {

class TransformationGroup : public Group {
public:
    // Identity transform; a new blended effect for the bounds display.
    TransformationGroup();
    ~TransformationGroup() override;

    // The group's copy with the local matrix copied; the two stored matrices
    // start as identity and the effect is a new blended one.
    TransformationGroup* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override;
    std::uint32_t GetSize() const override;

    int GetKind() const override;
    // Parent's stored world x local; local alone without a parent.
    Math::Matrix4 GetWorldMatrix() const override;
    // Not passed on to the children.
    void Notify() override;
    void Update(float dt) override;
    // With showBounds set: the world box as one translucent blended item.
    void Render() override;

    void SetTransform(const Math::Matrix4& matrix) { localMatrix = matrix; }
    // The local matrix itself; callers may change it in place.
    Math::Matrix4& GetTransform() { return localMatrix; }
    const Math::Matrix4& GetTransform() const { return localMatrix; }

    const Math::Matrix4& GetStoredMatrixA() const { return storedMatrixA; }
    const Math::Matrix4& GetStoredMatrixB() const { return storedMatrixB; }
    const Core::Ref<Renderer::Effect>& GetEffect() const { return effect; }

protected:
    TransformationGroup(const TransformationGroup& other);

private:
    Math::Matrix4 localMatrix;
    Math::Matrix4 storedMatrixA;
    Math::Matrix4 storedMatrixB;
    Core::Ref<Renderer::Effect> effect;
};

} // namespace Engine
