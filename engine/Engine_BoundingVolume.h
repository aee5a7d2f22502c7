#pragma once

// Engine::BoundingVolume: the box part of every scene node.
//
// A box in the node's own frame (localBox), the same box carried into world
// space (worldBox), and a translucent debug mesh that shows worldBox when the
// node's showBounds flag is set. Only worldBox's eight corners follow the
// node (TransformCorners); its centre and planes keep what the last SetBox or
// Merge gave them. Sprites and particle systems cull against worldBox;
// groups grow theirs to enclose their children's.
//
// Every new volume gives its debug box a random colour: three draws of the
// engine's generator (Core::Random), so creating nodes shifts later draws.
// A volume is never saved: a node's record passes over it.

#include "core/Core_Ref.h"
#include "engine/Engine_Mesh.h"
#include "math/Math_BoundingBox.h"
#include "math/Math_Color.h"
#include "math/Math_Matrix4.h"
#include "math/Math_Vector3D.h"

namespace Engine {

class BoundingVolume {
public:
    // Half the side of the cube every new volume starts as, in texels.
    static constexpr float DefaultHalfSize = 5.0f;

    // Both boxes the cube of half-size 5 about the origin (centre and planes
    // zero); the debug mesh in a random colour with alpha 0.5.
    BoundingVolume();
    // Copies both boxes; the debug mesh is a clone of the source's.
    BoundingVolume(const BoundingVolume& other);
    BoundingVolume& operator=(const BoundingVolume&) = delete;
    ~BoundingVolume();

    // Makes the debug mesh: eight positions at the origin in color, the 36
    // indices of the box's twelve triangles and one transparent sub-mesh
    // {0, 35}. The local box becomes the default cube, and the world box a
    // copy of it.
    void BuildDebugMesh(const Math::Color& color);

    // Both boxes become box; the debug mesh follows.
    void SetBox(const Math::BoundingBox& box);
    // Corner i of worldBox := m x corner i of localBox (as points). The world
    // box's centre and planes stay.
    void TransformCorners(const Math::Matrix4& m);
    // worldBox := the box around worldBox and other.
    void Merge(const Math::BoundingBox& other);

    const Math::BoundingBox& GetWorldBox() const { return worldBox; }
    const Math::BoundingBox& GetLocalBox() const { return localBox; }

    // Debug mesh position i := corner i of worldBox.
    void UpdateDebugMesh();
    const Core::Ref<Mesh>& GetDebugMesh() const { return debugMesh; }

    // The axis-aligned box from low to high with its centre, corners (in
    // Math::BoundingBox's corner order) and planes: what drawables give
    // SetBox.
    static Math::BoundingBox MakeBox(const Math::Vector3D& low, const Math::Vector3D& high);

private:
    Math::BoundingBox worldBox;
    Math::BoundingBox localBox;
    Core::Ref<Mesh> debugMesh;
};

} // namespace Engine
