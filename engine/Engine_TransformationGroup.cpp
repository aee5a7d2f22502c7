/*
 * Keeps a local matrix for a group and turns it into a world matrix in two ways. Update stores the
 * product in worldMatrix for the steps that follow it, while GetWorldMatrix multiplies afresh, so
 * it shows a changed local matrix before the next update does.
 */
#include "engine/Engine_TransformationGroup.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "renderer/Renderer_PresetEffects.h"

namespace Engine {

namespace {
Core::ClassRegistration
    transformationGroupRegistration("Engine::TransformationGroup",
                                    &Core::CreateInstance<Engine::TransformationGroup>);
} // namespace

TransformationGroup::TransformationGroup() : effect(Renderer::CreateBlendedEffect()) {}

// storedMatrixA and storedMatrixB are left out of the list, so a copy saved later does not carry
// the source's values.
TransformationGroup::TransformationGroup(const TransformationGroup& other)
    : Group(other), localMatrix(other.localMatrix), effect(Renderer::CreateBlendedEffect()) {}

TransformationGroup::~TransformationGroup() = default;

TransformationGroup* TransformationGroup::Clone() {
    return new (__FILE__, __LINE__) TransformationGroup(*this);
}

Core::File& TransformationGroup::Save(Core::File& file) {
    Group::Save(file);
    // Load must read in this same order, since nothing written here marks which matrix is which.
    file << localMatrix << storedMatrixA << storedMatrixB;
    return file;
}

Core::File& TransformationGroup::Load(Core::File& file) {
    Group::Load(file);
    file >> localMatrix >> storedMatrixA >> storedMatrixB;
    return file;
}

const char* TransformationGroup::GetClassName() const {
    return "Engine::TransformationGroup";
}

std::uint32_t TransformationGroup::GetSize() const {
    return sizeof(TransformationGroup);
}

int TransformationGroup::GetKind() const {
    return KindTransformationGroup;
}

Math::Matrix4 TransformationGroup::GetWorldMatrix() const {
    return parent != nullptr ? GetParentWorldMatrix() * localMatrix : localMatrix;
}

void TransformationGroup::Notify() {}

void TransformationGroup::Update(float dt) {
    const Core::Ref<Node> keepAlive = RunUpdateCallback(dt);
    UpdateControllers(dt);
    // Comes after the callback and the controllers, so a local matrix they change counts in this
    // update, and before the children's step, which would otherwise run with the previous
    // worldMatrix.
    worldMatrix = GetParentWorldMatrix() * localMatrix;
    UpdateBoundsAndChildren(dt);
}

void TransformationGroup::Render() {
    if (showBounds)
        SubmitBoundsItem(effect);
}

} // namespace Engine
