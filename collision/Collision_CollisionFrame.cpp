/*
 * Builds, saves, loads and frees the shapes of one animation frame. Each adder works out the four
 * mirror variants at once and stores the shape in its list, from where the destructor deletes it.
 * Saving writes the variants themselves, so loading needs no mirror flag. Rectangles come first,
 * then segments, circles and hot spots, and both directions must keep that order.
 */
#include "collision/Collision_CollisionFrame.h"

#include "collision/Collision_DynamicCollisionCircle.h"
#include "collision/Collision_DynamicCollisionHotSpot.h"
#include "collision/Collision_DynamicCollisionLineSegment.h"
#include "core/Core_File.h"

namespace Collision2D {

CollisionFrame::~CollisionFrame() {
    for (DynamicCollisionLineSegment* segment : lineSegments)
        delete segment;
    for (DynamicCollisionCircle* circle : circles)
        delete circle;
    for (DynamicCollisionHotSpot* hotSpot : hotSpots)
        delete hotSpot;
}

void CollisionFrame::SetBoundingRectangle(const ZelRect& r, bool mirror) {
    boundingRectangleNoFlip = r;
    if (mirror) {
        // Fields run top, left, right, bottom. Negating an axis also swaps its two sides, which
        // keeps left below right and bottom below top. With top 10, left -2, right 6, bottom 0,
        // the horizontal flip gives left -6 and right 2, the vertical one top 0 and bottom -10.
        boundingRectangleHVFlip = {-r.bottom, -r.right, -r.left, -r.top};
        boundingRectangleHFlip = {r.top, -r.right, -r.left, r.bottom};
        boundingRectangleVFlip = {-r.bottom, r.left, r.right, -r.top};
    } else {
        boundingRectangleHVFlip = r;
        boundingRectangleHFlip = r;
        boundingRectangleVFlip = r;
    }
}

void CollisionFrame::AddLineSegment(const Math::Point2D& a, const Math::Point2D& b, std::int32_t userId,
                                    bool mirror) {
    auto* shape = new ("Collision_Utilities", __LINE__) DynamicCollisionLineSegment();
    shape->lineSegmentNoFlip = {a, b};
    if (mirror) {
        // Each mirror swaps the end points, so the stored variant runs from
        // the image of b to the image of a.
        shape->lineSegmentHVFlip = {{-b.x, -b.y}, {-a.x, -a.y}};
        // A segment from (1, 2) to (3, 4) becomes (-3, 4) to (-1, 2) here.
        shape->lineSegmentHFlip = {{-b.x, b.y}, {-a.x, a.y}};
        shape->lineSegmentVFlip = {{b.x, -b.y}, {a.x, -a.y}};
    } else {
        shape->lineSegmentHVFlip = shape->lineSegmentNoFlip;
        shape->lineSegmentHFlip = shape->lineSegmentNoFlip;
        shape->lineSegmentVFlip = shape->lineSegmentNoFlip;
    }
    // The cast keeps the bits, so an id of -1 is stored as 4294967295.
    shape->userId = static_cast<std::uint32_t>(userId);
    lineSegments.push_back(shape);
}

void CollisionFrame::AddCircle(const Math::Point2D& c, float radius, std::int32_t userId, bool mirror) {
    auto* shape = new ("Collision_Utilities", __LINE__) DynamicCollisionCircle();
    shape->circleNoFlip = {c, radius};
    if (mirror) {
        // Mirroring moves only the center; the radius is the same in all four variants.
        shape->circleHVFlip = {{-c.x, -c.y}, radius};
        shape->circleHFlip = {{-c.x, c.y}, radius};
        shape->circleVFlip = {{c.x, -c.y}, radius};
    } else {
        shape->circleHVFlip = shape->circleNoFlip;
        shape->circleHFlip = shape->circleNoFlip;
        shape->circleVFlip = shape->circleNoFlip;
    }
    shape->userId = static_cast<std::uint32_t>(userId);
    circles.push_back(shape);
}

void CollisionFrame::AddHotSpot(const Math::Point2D& p, bool mirror) {
    auto* shape = new ("Collision_Utilities", __LINE__) DynamicCollisionHotSpot();
    shape->hotSpotNoFlip = p;
    if (mirror) {
        shape->hotSpotHVFlip = {-p.x, -p.y};
        shape->hotSpotHFlip = {-p.x, p.y};
        shape->hotSpotVFlip = {p.x, -p.y};
    } else {
        shape->hotSpotHVFlip = p;
        shape->hotSpotHFlip = p;
        shape->hotSpotVFlip = p;
    }
    hotSpots.push_back(shape);
}

int CollisionFrame::PushToScript(lua_State* state) {
    return PushUserdata(state, this, "CollisionFrame");
}

namespace FrameDetail {

template <typename Shape>
void SaveShapes(Core::File& file, const Core::Vector<Shape*>& shapes) {
    file << static_cast<std::uint32_t>(shapes.size());
    for (const Shape* shape : shapes)
        shape->Save(file);
}

// Appends count shapes to the list. The count is checked against the shape's record size before
// anything is reserved or created, so a damaged count cannot cause a huge allocation.
template <typename Shape>
bool LoadShapes(Core::File& file, Core::Vector<Shape*>& shapes) {
    const std::uint32_t count = Core::ReadCount(file, Shape::RecordBytes);
    if (file.Failed())
        return false;
    shapes.reserve(shapes.size() + count);
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* shape = new ("Collision_Utilities", __LINE__) Shape();
        // Listed before it is read, so a shape whose record fails still belongs to the frame and
        // is freed by its destructor.
        shapes.push_back(shape);
        if (!shape->Load(file))
            return false;
    }
    return true;
}

} // namespace FrameDetail

void CollisionFrame::Save(Core::File& file) const {
    boundingRectangleNoFlip.Save(file);
    boundingRectangleHVFlip.Save(file);
    boundingRectangleHFlip.Save(file);
    boundingRectangleVFlip.Save(file);
    FrameDetail::SaveShapes(file, lineSegments);
    FrameDetail::SaveShapes(file, circles);
    FrameDetail::SaveShapes(file, hotSpots);
}

bool CollisionFrame::Load(Core::File& file) {
    boundingRectangleNoFlip.Load(file);
    boundingRectangleHVFlip.Load(file);
    boundingRectangleHFlip.Load(file);
    boundingRectangleVFlip.Load(file);
    // One check covers all four rectangle reads. The && chain then stops at the first list that
    // fails, leaving the later lists as they were.
    return !file.Failed() && FrameDetail::LoadShapes(file, lineSegments) &&
           FrameDetail::LoadShapes(file, circles) && FrameDetail::LoadShapes(file, hotSpots);
}

} // namespace Collision2D
