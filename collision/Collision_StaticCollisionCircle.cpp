#include "collision/Collision_StaticCollisionCircle.h"

#include "core/Core_File.h"

namespace Collision2D {

StaticCollisionCircle::StaticCollisionCircle() {
    kind = StaticCircle;
    shapeNumber = nextShapeNumber++;
}

StaticCollisionCircle::StaticCollisionCircle(const StaticCollisionCircle& source)
    : MainCollisionObject(source), userId(source.userId), zCollision(source.zCollision),
      visited(source.visited) {
    shapeNumber = nextShapeNumber++;
    if (source.circle != nullptr)
        circle = new ("Collision_GeometricCollision", __LINE__) Math::Circle2D(*source.circle);
}

StaticCollisionCircle::~StaticCollisionCircle() {
    delete circle;
    circle = nullptr;
}

StaticCollisionCircle* StaticCollisionCircle::Clone() const {
    return new ("Collision_GeometricCollision", __LINE__) StaticCollisionCircle(*this);
}

void StaticCollisionCircle::SetCircle(Math::Circle2D* geometry) {
    if (geometry == circle)
        return;
    delete circle;
    circle = geometry;
}

int StaticCollisionCircle::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "StaticCollisionCircle");
}

void StaticCollisionCircle::Save(Core::File& file) const {
    MainCollisionObject::Save(file);
    if (circle != nullptr)
        circle->Save(file);
    else
        Math::Circle2D().Save(file);
    file << nextShapeNumber << shapeNumber << userId << zCollision << visited;
}

bool StaticCollisionCircle::Load(Core::File& file) {
    if (file.GetRemaining() < RecordBytes) {
        file.MarkFailed();
        return false;
    }
    std::int32_t savedKind = 0;
    file >> savedKind;
    if (savedKind != StaticCircle) {
        file.MarkFailed();
        return false;
    }
    auto* geometry = new ("Collision_GeometricCollision", __LINE__) Math::Circle2D();
    geometry->Load(file);
    std::uint32_t counter = 0;
    file >> counter >> shapeNumber >> userId >> zCollision >> visited;
    owner = nullptr;
    SetCircle(geometry);
    nextShapeNumber = counter;
    return !file.Failed();
}

} // namespace Collision2D
