#pragma once

// Orvane::Sprite: the animated game object: an Engine::Sprite under its
// node that plays a list of sprite animations (Orvane::SpriteAnimation).
//
// The frame relay: every frame the layer calls FrameUpdate, which hands the
// drawable's current animation and frame and its flips to the sprite's
// dynamic collision object, so the collision pass of that frame uses the
// collision shapes of the frame shown. The drawable's frame clock advances
// later, in the scene-graph update.
//
// The debug display: with a collision actor (collisionActorIndex not -1)
// the current collision shapes and the bounding rectangle can be shown as
// ordinary line and circle objects of the sprite's layer, at the sprite's
// z order + 0.1. The sprite counts the display objects it made: a script
// that destroys one leaves no dangling pointer here.
//
// Record, after the game object's:
//   u32 animation count, each Engine::SpriteAnimation as an object reference;
//   u8 horizontal flip, u8 vertical flip, u8 loop, float speed, u8 paused,
//     u8 playing;
//   u32 current animation, u32 current frame; u8 HUD flag;
//   i32 collision actor index (-1 or more);
//   u8 collision data shown, u8 bounding rectangle shown,
//     u32 shown line segments, u32 shown circles;
//   collision data colour (4 floats: r, g, b, a);
//   u32 circle display objects, each as an object reference;
//   u32 line display objects, each as an object reference;
//   float frame clock, u8 end of animation: the drawable's time in its
//     frame, so that a loaded sprite (a replay's start) turns its frames
//     when the saved one would.
// The rectangle colour and its edge lines are not saved. Load resolves the
// sheets under the rendering application's resourceFolder, which it sets to
// "<executable folder>\Resources\Animations".
//
// Scripts see it as "Sprite". Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "engine/Engine_Sprite.h"
#include "framework/Orvane_Circle.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_Line.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "math/Math_Color.h"

#include <cstdint>

namespace Collision2D {
class CollisionActor;
}

namespace Orvane {

class Viewport;

class Sprite : public GameObject {
public:
    // The collision actor at a position of the game's list of collision
    // assets, or null; Load binds a loaded sprite's collision object to it.
    using CollisionActorSource = Collision2D::CollisionActor* (*)(std::int32_t index);
    // Set by the game that owns the collision assets; none by default.
    static void SetCollisionActorSource(CollisionActorSource source);

    // Written by SaveCollisionState for a record whose other object is gone
    // (ids start at 0, so 0 cannot say "none").
    static constexpr std::uint32_t NoObjectId = 0xFFFFFFFFu;

    // The registry's sprite: no drawable until Load.
    Sprite() = default;
    // Plays the animations' engine animations, in list order.
    explicit Sprite(const Core::Vector<Core::Ref<SpriteAnimation>>& animations);
    ~Sprite() override;

    int PushToScript(lua_State* state) override;
    Sprite* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "Orvane::Sprite"; }
    std::uint32_t GetSize() const override { return sizeof(Sprite); }
    // The game object's part, then the current animation's name, animation
    // and frame indices, flips and HUD flag.
    void NetworkSyncSend(Core::File& file) override;
    // Stops the drawable first, so a replica shows the frame sent and does
    // not animate by itself.
    void NetworkSyncReceive(Core::File& file) override;
    // The frame relay and the debug display, then the game object's driver.
    void FrameUpdate(float dt) override;
    void Update(float dt) override;
    // The drawable takes the object's opacity and modulation colour.
    void PostFrameUpdate(float dt) override;

    // --- Animation, relayed to the drawable (no drawable: nothing, 0).
    std::uint32_t GetAnimationsCount() const;
    float GetFrameDelay(std::int32_t animation, std::int32_t frame) const;
    std::int32_t GetFrameWidth(std::int32_t animation) const;
    std::int32_t GetFrameHeight(std::int32_t animation) const;
    std::uint32_t GetFramesCount(std::int32_t animation) const;
    void SetLoop(bool loop);
    // A negative speed is stored as 0.
    void SetAnimationSpeed(float speed);
    // true plays, false stops (rewinding to frame 0).
    void Play(bool play);
    void Pause();
    // Nothing when index is the current one, even with force; otherwise
    // the drawable's operation with force.
    void SetCurrentAnimationIndex(std::int32_t index, bool force);
    void SetCurrentFrameIndex(std::int32_t index, bool force);
    std::uint32_t GetCurrentAnimationIndex() const;
    std::uint32_t GetCurrentFrameIndex() const;
    // Written only when it differs.
    void SetFlipHorizontal(bool flip);
    void SetFlipVertical(bool flip);
    bool GetFlipHorizontal() const;
    bool GetFlipVertical() const;
    void SetHUDObject(bool hud);
    bool IsHUDObject() const;
    // Where among the pictures of its own depth it is drawn
    // (Engine::Node). Kept by the sprite for every drawable it attaches;
    // not in its record: a class that wants it sets it when made.
    void SetOrderAtDepth(std::int8_t order);
    std::int8_t GetOrderAtDepth() const { return orderAtDepth; }
    // False for null, for a viewport without a camera, and when the
    // drawable's box lies wholly outside the camera's view.
    bool IsInViewport(Viewport* viewport);

    // --- Collision.
    // -1: no actor. An index below it is kept as -1; one the game's list
    // does not hold binds no actor, as -1 does.
    static constexpr std::int32_t NoCollisionActor = -1;
    void SetCollisionActorIndex(std::int32_t index) {
        collisionActorIndex = index < NoCollisionActor ? NoCollisionActor : index;
    }
    std::int32_t GetCollisionActorIndex() const { return collisionActorIndex; }
    // Off destroys the circle and line display objects.
    void SetVisibleCollisionData(bool visible);
    bool GetVisibleCollisionData() const { return isCollisionDataVisible != 0; }
    // Off destroys the four edge lines.
    void SetVisibleBoundingRectangle(bool visible);
    bool GetVisibleBoundingRectangle() const { return isBoundingRectangleVisible != 0; }
    // Taken by the display objects at the next drawing.
    void SetCollisionDataColor(const Math::Color& color) { collisionDataColor = color; }
    const Math::Color& GetCollisionDataColor() const { return collisionDataColor; }
    void SetBoundingRectangleColor(const Math::Color& color) { boundingRectangleColor = color; }
    const Math::Color& GetBoundingRectangleColor() const { return boundingRectangleColor; }
    // Places the display objects on the current collision frame (nothing
    // without an actor index, a dynamic collision object or a layer).
    void DrawCollisionData();
    const Core::Vector<Core::Ref<Line>>& GetCollisionLineObjects() const {
        return collisionLineObjects;
    }
    const Core::Vector<Core::Ref<Circle>>& GetCollisionCircleObjects() const {
        return collisionCircleObjects;
    }
    Line* GetBoundingRectangleLine(int edge) const { return boundingRectangleLines[edge].Get(); }
    std::uint32_t GetShownLineSegmentCount() const { return shownLineSegmentCount; }
    std::uint32_t GetShownCircleCount() const { return shownCircleCount; }

    // The level save's part of the sprite: per record of the rectangle
    // contacts, then of the detailed contacts, the id of the other object
    // (NoObjectId when it is gone). No counts: the reader takes them from
    // the collision results restored before.
    void SaveCollisionState(Core::File& file);
    void LoadCollisionState(Core::File& file);
    // The bytes LoadCollisionState takes with the collision results as they
    // are now (4 per record), so a reader can refuse a short record before
    // it changes anything.
    std::uint64_t GetCollisionStateSize() const;
    // The sprite of that id in the first layer of the running level that
    // holds the id, or null.
    static Sprite* FindSprite(std::uint32_t id);

    const Core::Ref<Engine::Sprite>& GetDrawable() const { return engineSprite; }

    static const BindingTable scriptBindings;

protected:
    // The game object's copy with a clone of the drawable, the actor index,
    // display flags, counts and colours (no display objects); then the
    // copy's script "OnClone" with the source.
    Sprite(const Sprite& source);

private:
    void Attach(const Core::Ref<Engine::Sprite>& drawable);
    Core::Ref<Engine::SpriteAnimation> AnimationAt(std::int32_t animation) const;
    // A display line or circle entered into the sprite's layer; null
    // without a layer.
    Line* NewDisplayLine(const Math::Point2D& start, const Math::Point2D& end);
    Circle* NewDisplayCircle(float radius);
    void DestroyShapeDisplay();
    void DestroyRectangleDisplay();

    Core::Ref<Engine::Sprite> engineSprite;
    std::int32_t collisionActorIndex = -1;
    Core::Vector<Core::Ref<Line>> collisionLineObjects;
    Core::Vector<Core::Ref<Circle>> collisionCircleObjects;
    std::uint32_t shownLineSegmentCount = 0;
    std::uint32_t shownCircleCount = 0;
    std::uint8_t isCollisionDataVisible = 0;
    // Top, right, bottom, left.
    Core::Ref<Line> boundingRectangleLines[4];
    std::uint8_t isBoundingRectangleVisible = 0;
    Math::Color collisionDataColor{0.0f, 0.0f, 0.0f, 1.0f};
    Math::Color boundingRectangleColor{0.0f, 0.0f, 0.0f, 1.0f};
    std::int8_t orderAtDepth = 0;
};

} // namespace Orvane
