#pragma once

// Collision2D::DynamicObject: the collision body of a moving game object.
//
// It is bound to a CollisionActor and shows one frame of it (chosen by
// animation and frame index) in one of four mirror variants. The framework
// gives it a new pose (position, orientation in degrees) every frame while it
// keeps the pose of the last frame; each layer pass then
//   1. PrepareForCollision: places the frame's shapes and bounding rectangle
//      at both poses, cuts the motion into interpolationSteps sub-steps of at
//      most about one unit or one degree (capped by the process-wide maximum
//      interpolation value), and resets the results;
//   2. files it into the grid and lists its broad-phase partners;
//   3. runs the pair, static-shape and tile-map tests, which interpolate the
//      motion (InterpolatePoint and friends) and fill collisionResults;
//   4. CommitPose: the new pose becomes the old one.
//
// Ownership: the object owns its world copies of the frame's shapes (sized
// once per binding for the actor's largest frame, overwritten in place every
// pass), its partner list and its results; it borrows the actor and frames.
// A steady scene allocates nothing per pass.
//
// An object without actor, or whose indices name no frame, has no current
// frame: the pass skips it, and the operations that need a frame do nothing.

#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_ZelRect.h"
#include "core/Core_Allocator.h"
#include "math/Math_Circle2D.h"
#include "math/Math_LineSegment2D.h"
#include "math/Math_Matrix3.h"
#include "math/Math_Point2D.h"

#include <cstdint>

namespace Core {
class File;
}

namespace Collision2D {

class CollisionActor;
class CollisionFrame;
class DynamicCollisionCircle;
class DynamicCollisionHotSpot;
class DynamicCollisionLineSegment;
class LoadBudget;
namespace SweepKernels {
struct SweptPose;
}
class StaticCollisionCircle;
class StaticCollisionLineSegment;

class DynamicObject : public MainCollisionObject {
public:
    // z levels 0 to 254 have an entry; 255 is never a dynamic object's level.
    static constexpr int CanCollideEntries = 255;
    static constexpr std::int32_t PartnerGrowthStep = 5;
    // The default cap on sub-steps per motion. Twenty covers the fast
    // objects of the game (up to 20 units a frame) at one unit a sub-step;
    // raising it makes fast objects more exact and every moving pair dearer.
    static constexpr std::int32_t DefaultMaximumInterpolationValue = 20;
    // Highest cap a saved record may set: a damaged value must not turn one
    // teleporting object into millions of sub-steps per pair.
    static constexpr std::int32_t MaxLoadedInterpolationValue = 1000;

    DynamicObject();
    // The engine's clone: pose, flags, table, partners and indices of the
    // source, empty results, bound to the source's actor (unbound when the
    // source is).
    DynamicObject(const DynamicObject& source);
    DynamicObject& operator=(const DynamicObject&) = delete;
    ~DynamicObject() override = default;

    DynamicObject* Clone() const;
    int PushToScript(lua_State* state) override;
    // The script table "DynamicObject" (beside the class, in its Bindings source).
    static const BindingTable scriptBindings;

    // --- Binding
    // Binds actor and builds the world copies (appended to those already
    // there), sized for the actor's largest frame of each shape kind. The
    // current frame becomes the named one (null when the indices name none);
    // the indices used by the next preparation are not changed.
    void AddCollisionData(CollisionActor* actor, std::uint32_t animationIndex, std::uint32_t frameIndex);
    // As AddCollisionData after dropping every world copy.
    void SetCollisionActor(CollisionActor* actor, std::uint32_t animationIndex, std::uint32_t frameIndex);
    // After a load bound the actor again: the shapes of the frame and mirror
    // variant the record names, as the last preparation before the save
    // chose them (what the record counts), so that the loaded object holds
    // them as the saved one did rather than none until the next pass.
    // Nothing for a record that counted none.
    void RestoreLoadedFrameShapes();
    // The frame and mirror state the next preparation uses.
    void SetCurrentCollisionFrame(std::uint32_t animationIndex, std::uint32_t frameIndex, bool horizontal,
                                  bool vertical);

    // --- Pose (positions are the framework's, which include the offset)
    void SetPosition(const Math::Point2D& p) { position = {p.x - offset.x, p.y - offset.y}; }
    void SetOldPosition(const Math::Point2D& p) { oldPosition = {p.x - offset.x, p.y - offset.y}; }
    void SetOrientation(float degrees) { orientation = degrees; }
    void SetOldOrientation(float degrees) { oldOrientation = degrees; }
    // Keeps position + offset where it was; oldPosition is not changed.
    void SetOffset(const Math::Point2D& newOffset);
    // A move without a sweep: the old pose := the pose; the current
    // rectangle placed from the frame's unmirrored rectangle. Needs a
    // current frame (does nothing without one).
    void ResetInterpolation();
    void CommitPose() {
        oldPosition = position;
        oldOrientation = orientation;
    }

    // --- Interpolation at fraction t of this frame's motion (0 the old pose,
    // 1 the current one). None applies the offset.
    // The pose at t applied to local point p.
    Math::Point2D InterpolatePoint(float t, const Math::Point2D& p) const;
    // The motion over t alone (translation and turn from the origin).
    Math::Point2D InterpolateMotion(float t, const Math::Point2D& p) const;
    // The same form with both parameters negated (not the inverse).
    Math::Point2D InterpolateReverseMotion(float t, const Math::Point2D& p) const;
    // The motion as the swept shape tests take it.
    SweepKernels::SweptPose Pose() const;

    // --- The pass
    void PrepareForCollision();
    // Adds a broad-phase partner unless listed; keeps a free slot after.
    void AddCollidedObject(std::int32_t index);
    // The same for a partner the caller knows is not listed yet (the layer
    // pass meets each pair once): no search of the list.
    void AppendCollidedObject(std::int32_t index);
    void ClearCollidedObjects() { collidedObjectsNumber = 0; }

    // --- The pair dispatch (run on the pair's runner, once per pair and
    // pass): the shape tests of both objects when both are of type 1, cut
    // into sub-steps (a two-sided sweep when both moved, a one-sided one
    // when only this one did, a still test when neither did and this one
    // updates on idle), ending at the first sub-step with a contact; or the
    // bounding rectangles, sub-step by sub-step. After a contact each object
    // gains one record naming the other. layerIndex goes into the ids.
    void CollideWithDynamicObject(DynamicObject& other, std::uint8_t layerIndex);
    void CollideBoundingRectangles(DynamicObject& other, std::uint8_t layerIndex);

    // --- Tests against the layer's static shapes (one record per call:
    // LNS_C for a line segment, CIR_C for a circle, in collisionResults).
    // Still tests, for an object that did not move: its start-placed shapes
    // classified against the shape, at oldPosition and oldOrientation.
    void CollideWithStaticLineSegment(StaticCollisionLineSegment& shape, std::uint8_t layerIndex);
    void CollideWithStaticCircle(StaticCollisionCircle& shape, std::uint8_t layerIndex);
    // Sweeps, for an object that moved: interpolationSteps sub-steps, ending
    // at the first with a contact; the record holds the earliest contacts of
    // that sub-step and the pose at their time. Contacts are one-sided (a
    // segment collides on its left-normal side only, its own and the static
    // one's); a shape that already overlaps at a sub-step's start counts only
    // while the overlap is below collisionThickness. Leaves
    // interpolatedPosition and the interpolated shape lists at the last
    // sub-step examined.
    void SweepAgainstStaticCircle(StaticCollisionCircle& shape, std::uint8_t layerIndex);
    void SweepAgainstStaticLineSegment(StaticCollisionLineSegment& shape, std::uint8_t layerIndex);

    // --- Tests against another dynamic object of the layer (the pair
    // dispatch runs them). Each walks one shape kind of this object against
    // one kind of the other and writes, per contact, a CIR_C (a circle was
    // hit) or LNS_C (a segment was hit) into this object's current DGEO_C
    // record and the mirror (same points, negated normals, user ids
    // exchanged) into the other's. The layer index is not read.
    //
    // Still pair: both start placements classified; true when a record was
    // written. Penetration 0.
    bool CollideLineSegmentsWithLineSegments(DynamicObject& other, std::uint8_t layerIndex);
    bool CollideLineSegmentsWithCircles(DynamicObject& other, std::uint8_t layerIndex);
    bool CollideCirclesWithLineSegments(DynamicObject& other, std::uint8_t layerIndex);
    bool CollideCirclesWithCircles(DynamicObject& other, std::uint8_t layerIndex);
    // One-sided sweeps (this object moved, the other did not), for sub-step
    // subStep (1..n, n = interpolationSteps) of step = 1 / n. earliestFraction
    // (set to 2 by the dispatch before each sub-step) is lowered to the
    // fraction of the sub-step of this object's earliest contact; only the
    // earliest contacts stay recorded. True when this object has a contact
    // in the sub-step (also one later than the earliest, which is not
    // recorded).
    bool SweepLineSegmentsAgainstLineSegments(DynamicObject& other, std::uint8_t layerIndex, float step,
                                              float subStep, float& earliestFraction);
    bool SweepLineSegmentsAgainstCircles(DynamicObject& other, std::uint8_t layerIndex, float step, float subStep,
                                         float& earliestFraction);
    bool SweepCirclesAgainstLineSegments(DynamicObject& other, std::uint8_t layerIndex, float step, float subStep,
                                         float& earliestFraction);
    bool SweepCirclesAgainstCircles(DynamicObject& other, std::uint8_t layerIndex, float step, float subStep,
                                    float& earliestFraction);
    // Two-sided sweeps (both moved): this object's shapes sweep against the
    // other's held at its sub-step start, then (while this object has no
    // contact) the other's sweep against this object's held at its sub-step
    // end. steps is the dispatch's n (the larger count). Both fractions and
    // flags are updated; an object hit by one that was not approaching gets
    // the mirror record at fraction 1.
    void SweepBothLineSegmentsAgainstLineSegments(DynamicObject& other, std::uint8_t layerIndex, float step,
                                                  float subStep, float& earliestFraction,
                                                  float& otherEarliestFraction, std::int32_t steps, bool& hit,
                                                  bool& otherHit);
    // This object's segments against the other's circles (CIR_C here, LNS_C
    // on the other); the dispatch also calls it with the roles exchanged.
    void SweepBothLineSegmentsAgainstCircles(DynamicObject& other, std::uint8_t layerIndex, float step,
                                             float subStep, float& earliestFraction, float& otherEarliestFraction,
                                             std::int32_t steps, bool& hit, bool& otherHit);
    void SweepBothCirclesAgainstCircles(DynamicObject& other, std::uint8_t layerIndex, float step, float subStep,
                                        float& earliestFraction, float& otherEarliestFraction, bool& hit,
                                        bool& otherHit);

    // --- Settings and queries
    void SetZCollision(std::uint8_t z) { zCollision = z == 255 ? 254 : z; }
    std::uint8_t GetZCollision() const { return zCollision; }
    void SetUpdateOnIdle(bool flag) { updateOnIdle = flag; }
    bool GetUpdateOnIdle() const { return updateOnIdle; }
    void SetCollisionType(std::uint8_t type) { collisionType = type; }
    std::uint8_t GetCollisionType() const { return collisionType; }
    void SetCollisionThickness(float thickness) { collisionThickness = thickness; }
    float GetCollisionThickness() const { return collisionThickness; }
    // Level 255 has no entry: setting it does nothing, reading it is false.
    // (Spelled so on purpose: the system's own name.)
    std::uint8_t SetCanCollid(std::uint8_t z, bool flag) {
        if (z < CanCollideEntries)
            canCollideTable[z] = flag ? 1 : 0;
        return z;
    }
    bool GetCanCollid(std::uint8_t z) const { return z < CanCollideEntries && canCollideTable[z] != 0; }
    void SetBoundingRectangleCheckingTileMap(bool flag) { boundingRectangleCheckingTileMap = flag; }
    bool GetBoundingRectangleCheckingTileMap() const { return boundingRectangleCheckingTileMap; }
    // Sets the current frame's rectangles (shared by every object on the
    // actor); nothing without a current frame.
    void SetBoundingRectangle(ZelRect rect, bool mirror);
    // The current frame's rectangle in the chosen variant (local), as the
    // last preparation took it.
    ZelRect GetBoundingRectangle() const { return boundingRectangle; }
    ZelRect GetCurrentBoundingRectangle() const { return currentBoundingRectangle; }
    CollisionFrame* GetCurrentCollisionFrame() const { return currentCollisionFrame; }
    CollisionActor* GetCollisionActor() const { return collisionActor; }
    CollisionResults& GetCollisionResults() { return collisionResults; }
    const CollisionResults& GetCollisionResults() const { return collisionResults; }
    // The current frame's own shape lists; null without a current frame.
    const Core::Vector<DynamicCollisionLineSegment*>* GetLineSegments() const;
    const Core::Vector<DynamicCollisionCircle*>* GetCircles() const;
    const Core::Vector<DynamicCollisionHotSpot*>* GetHotSpots() const;
    const Core::Vector<Math::LineSegment2D>& GetCurrentLineSegments() const { return currentLineSegments; }
    const Core::Vector<Math::Circle2D>& GetCurrentCircles() const { return currentCircles; }
    const Core::Vector<Math::Point2D>& GetCurrentHotSpots() const { return currentHotSpots; }
    // Entry k of the current-pose hot spots, (0, 0) past the list.
    Math::Point2D GetCurrentHotSpot(std::uint8_t k) const {
        return k < currentHotSpots.size() ? currentHotSpots[k] : Math::Point2D();
    }
    // Shapes of the current frame in use this pass (the world lists may be
    // longer: entries past these counts take no part).
    std::size_t GetFrameLineSegmentCount() const { return frameLineSegments.size(); }
    std::size_t GetFrameCircleCount() const { return frameCircles.size(); }
    std::size_t GetFrameHotSpotCount() const { return frameHotSpots.size(); }

    // The process-wide cap on sub-steps. The setter ignores values below 2.
    // A loaded object brings its record's cap, which lasts until
    // CollisionEngine::RestoreSettings puts the setter's back.
    static void SetMaximumInterpolationValue(std::int32_t value) {
        if (value > 1) {
            maximumInterpolationValue = value;
            maximumInterpolationSetting = value;
        }
    }
    static std::int32_t GetMaximumInterpolationValue() { return maximumInterpolationValue; }
    // Brings the sub-steps within the process-wide cap. Each loaded object
    // sets the cap from its own record, so the objects loaded before the
    // last one of a world may hold more steps than the cap the world ends
    // with, and would save a record that loads differently.
    void KeepStepsWithinCap() {
        const std::int32_t cap = maximumInterpolationValue > 1 ? maximumInterpolationValue : 2;
        interpolationSteps = interpolationSteps < 1 ? 1 : (interpolationSteps > cap ? cap : interpolationSteps);
    }

    // --- Save and load (see the record layout in the source)
    void Save(Core::File& file) const;
    // Into a fresh object. Refuses (false, stream marked failed, object
    // unchanged) a short record, a partner count at or above its capacity,
    // a capacity beyond the load budget, and results that fail their own
    // checks. The loaded cap on sub-steps is clamped into [2, 1000], the z
    // level 255 becomes 254, and sub-steps into [1, the cap]. After a load
    // the object is unbound until its owner calls AddCollisionData.
    bool Load(Core::File& file, LoadBudget& budget);
    bool Load(Core::File& file);

    // --- Data (the pass and the shape tests read and write these directly)
    //
    // In the order the pass reads them: a pair's rectangle test touches the
    // fields up to collisionResults' rectangle records and nothing after
    // them, so in a crowd of thousands each side of a pair costs a few cache
    // lines instead of one for every field scattered over the object.
    std::uint32_t objectIndex = 0; // slot in the layer's table, set by the layer
    std::uint8_t zCollision = 0;
    // 0: tested by bounding rectangles only; 1: by line segments and circles.
    std::uint8_t collisionType = 0;
    bool hasMoved = false;
    bool updateOnIdle = false;
    Math::Point2D oldPosition;
    Math::Point2D interpolatedPosition;
    Math::Vector2D displacement;
    float oldOrientation = 0.0f;
    float rotationDelta = 0.0f;
    std::int32_t interpolationSteps = 10;
    CollisionFrame* currentCollisionFrame = nullptr;
    ZelRect boundingRectangle; // the frame's, chosen variant, local
    ZelRect oldBoundingRectangle{0, 0, 1, 1};
    ZelRect currentBoundingRectangle{0, 0, 1, 1};
    ZelRect interpolatedBoundingRectangle{0, 0, 1, 1};
    ZelRect sweptBoundingRectangle{0, 0, 1, 1}; // the broad phase's
    // Broad-phase partners: objectIndex of the other objects to test.
    std::int32_t collidedObjectsCapacity = PartnerGrowthStep;
    std::int32_t collidedObjectsNumber = 0;
    Core::Vector<std::int32_t> collidedObjects;
    CollisionResults collisionResults;
    // The rest: the preparation, the shape tests and the callers.
    Math::Point2D position;
    Math::Point2D offset; // local point the shapes turn about
    float orientation = 0.0f;
    // Kept, copied, saved and loaded; nothing gives them a meaning.
    Math::Point2D reservedPosition;
    float reservedOrientation = 0.0f;
    Math::Vector2D stepDisplacement;
    float stepRotation = 0.0f;
    CollisionActor* collisionActor = nullptr;
    // The current frame's shapes in the chosen variant (local, borrowed).
    Core::Vector<const Math::LineSegment2D*> frameLineSegments;
    Core::Vector<const Math::Circle2D*> frameCircles;
    Core::Vector<const Math::Point2D*> frameHotSpots;
    // Set by a load whose record counted frame shapes, until the actor is
    // bound again (RestoreLoadedFrameShapes).
    bool loadedWithFrameShapes = false;
    std::uint32_t currentAnimationIndex = 0;
    std::uint32_t currentFrameIndex = 0;
    bool horizontalFlip = false;
    bool verticalFlip = false;
    bool boundingRectangleCheckingTileMap = true; // tile maps: rectangle, else hot spots
    float collisionThickness = 0.0f; // depth below which an overlap counts (swept static tests)
    std::int32_t firstCellColumn = 0;
    std::int32_t lastCellColumn = 0;
    std::int32_t firstCellRow = 0;
    std::int32_t lastCellRow = 0;
    // World copies of the frame's shapes: at the old pose, the current pose,
    // and the sub-step being tested.
    Core::Vector<Math::LineSegment2D> oldLineSegments;
    Core::Vector<Math::LineSegment2D> currentLineSegments;
    Core::Vector<Math::LineSegment2D> interpolatedLineSegments;
    Core::Vector<Math::Circle2D> oldCircles;
    Core::Vector<Math::Circle2D> currentCircles;
    Core::Vector<Math::Circle2D> interpolatedCircles;
    Core::Vector<Math::Point2D> oldHotSpots;
    Core::Vector<Math::Point2D> currentHotSpots;
    Core::Vector<Math::Point2D> interpolatedHotSpots;
    std::uint8_t canCollideTable[CanCollideEntries] = {};

    static inline std::int32_t maximumInterpolationValue = DefaultMaximumInterpolationValue;
    // The setter's: what a level started after a saved game runs with.
    static inline std::int32_t maximumInterpolationSetting = DefaultMaximumInterpolationValue;

private:
    // The frame's shapes of the mirror variant the flips choose, into the
    // frame lists.
    void ChooseFrameShapes(const CollisionFrame& frame);
    void DropWorldCopies();
    // Makes each world list hold at least count entries (a frame edited
    // after binding); no allocation in the steady state.
    void EnsureWorldCopies(std::size_t lines, std::size_t circles, std::size_t hotSpots);
    // Translation(P + offset) x Rotation(a) x Translation(-offset).
    Math::Matrix3 PlacementAt(const Math::Point2D& p, float degrees) const;
};

} // namespace Collision2D
