/*
 * Gives a game object an animated drawable: the sprite holds one Engine::Sprite, hung on its scene
 * node by Attach, and passes animation, flip, HUD and order calls on to it, answering 0 or false
 * while there is none. FrameUpdate hands the shown frame to the sprite's collision object and then
 * draws the debug shapes, which are ordinary lines and circles living in the sprite's layer. Save
 * and Load, NetworkSyncSend and NetworkSyncReceive, and SaveCollisionState and LoadCollisionState
 * are pairs that must agree field by field, so a change to one side needs the same change to the
 * other.
 */
#include "framework/Orvane_Sprite.h"

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "engine/Engine_RenderingApplication.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_Layer.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_Viewport.h"
#include "framework/Orvane_NetStrings.h"
#include "framework/Orvane_ZelNet.h"
#include "math/Math_Frustum.h"
#include "pal/PAL_FileSystem.h"

#include <algorithm>

namespace Orvane {

namespace SpriteDetail {
// Runs during static initialisation and gives the class registry the function that makes a sprite
// for this name.
Core::ClassRegistration registration("Orvane::Sprite", &Core::CreateInstance<Orvane::Sprite>);

// Shared by every sprite. While it is null, Load attaches no collision data.
Sprite::CollisionActorSource actorSource = nullptr;

// Debug display objects sit just in front of the sprite.
constexpr float DisplayZOffset = 0.1f;

// Flags go to the stream as one byte holding exactly 0 or 1, so a record's width does not hang on
// the size of bool.
std::uint8_t Flag(bool on) {
    return on ? 1 : 0;
}

void WriteColor(Core::File& file, const Math::Color& color) {
    file << color.r << color.g << color.b << color.a;
}

// Fills color in place with no check of its own; Load tests the stream and the values straight
// afterwards.
void ReadColor(Core::File& file, Math::Color& color) {
    file >> color.r >> color.g >> color.b >> color.a;
}

// One infinite or NaN channel is enough to reject the whole colour.
bool IsFinite(const Math::Color& color) {
    return Core::IsFinite(color.r) && Core::IsFinite(color.g) && Core::IsFinite(color.b) &&
           Core::IsFinite(color.a);
}

// A count of object references no larger than the bytes left (each
// reference takes at least one byte); else the stream is failed.
bool ReadReferenceCount(Core::File& file, std::uint32_t& count) {
    file >> count;
    if (file.Failed())
        return false;
    // With 10 bytes left a count of 10 passes and 11 is refused, so a damaged count is caught
    // before a loop runs on it.
    if (count > file.GetRemaining()) {
        file.MarkFailed();
        return false;
    }
    return true;
}

// Appends to out the references that resolve to a T, so out may gain fewer entries than the count
// says. A refused count leaves out as it was and the stream failed.
template <typename T>
void ReadDisplayObjects(Core::File& file, Core::Vector<Core::Ref<T>>& out) {
    std::uint32_t count = 0;
    if (!ReadReferenceCount(file, count))
        return;
    // The stream is tested in each round, so one that breaks halfway ends the loop instead of
    // letting it run on to count.
    for (std::uint32_t i = 0; i < count && !file.Failed(); ++i) {
        Core::Ref<T> object;
        Core::ReadObjectRef(file, object);
        // References to objects of other classes are left out.
        if (object)
            out.push_back(object);
    }
}

// A 32-bit count, then one reference for each object: the form ReadDisplayObjects takes in.
template <typename T>
void WriteDisplayObjects(Core::File& file, const Core::Vector<Core::Ref<T>>& objects) {
    file << static_cast<std::uint32_t>(objects.size());
    for (const Core::Ref<T>& object : objects)
        Core::WriteObject(file, object.Get());
}
} // namespace SpriteDetail

// Has to be called before sprites are loaded: Load asks the source for its actor while reading and
// does not come back for it.
void Sprite::SetCollisionActorSource(CollisionActorSource source) {
    SpriteDetail::actorSource = source;
}

// Null entries are skipped and the later ones move up: from {A, null, B} the drawable gets A at
// index 0 and B at index 1. An empty list still gives the sprite a drawable, one without
// animations.
Sprite::Sprite(const Core::Vector<Core::Ref<SpriteAnimation>>& animations) {
    Engine::Sprite::Animations engineAnimations;
    for (const Core::Ref<SpriteAnimation>& animation : animations)
        if (animation)
            engineAnimations.push_back(animation->GetEngineAnimation());
    Attach(Core::Ref<Engine::Sprite>(new Engine::Sprite(engineAnimations)));
}

// The drawable is cloned, not shared, so the copy plays on its own. The lists of display objects
// are left out of the initialisers and start empty, since those objects belong to the source's
// display. orderAtDepth is already copied when Attach applies it to the clone.
Sprite::Sprite(const Sprite& source)
    : GameObject(source), collisionActorIndex(source.collisionActorIndex),
      shownLineSegmentCount(source.shownLineSegmentCount),
      shownCircleCount(source.shownCircleCount),
      isCollisionDataVisible(source.isCollisionDataVisible),
      isBoundingRectangleVisible(source.isBoundingRectangleVisible),
      collisionDataColor(source.collisionDataColor),
      boundingRectangleColor(source.boundingRectangleColor), orderAtDepth(source.orderAtDepth) {
    if (source.engineSprite)
        Attach(Core::Ref<Engine::Sprite>(source.engineSprite->Clone()));
    // Comes last, so that OnClone finds the copy with its settings and drawable in place. The
    // script receives the source sprite as a writable object, hence the const_cast.
    if (IsScriptEnabled() && GetScript() != nullptr && IsCloneScriptPending())
        GetScript()->CallFunction("OnClone", const_cast<Sprite*>(&source));
}

// The display objects stay in the layer; only the sprite's counts go.
Sprite::~Sprite() = default;

// Puts drawable in the place of the current one, which leaves the node first; otherwise the node
// would carry both. drawable must not be null, as it is used at once. The order is applied here
// because a fresh drawable knows nothing of the one set on the sprite.
void Sprite::Attach(const Core::Ref<Engine::Sprite>& drawable) {
    if (engineSprite)
        GetNode()->RemoveChild(engineSprite);
    engineSprite = drawable;
    engineSprite->SetOrderAtDepth(orderAtDepth);
    GetNode()->AddChild(engineSprite);
}

int Sprite::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "Sprite");
}

// The copy constructor does the work, the OnClone call included.
Sprite* Sprite::Clone() {
    return new (__FILE__, __LINE__) Sprite(*this);
}

void Sprite::Update(float dt) {
    GameObject::Update(dt);
}

// Carries the game object's opacity and modulation colour over to the drawable, replacing whatever
// was set on the drawable directly.
void Sprite::PostFrameUpdate(float) {
    if (!engineSprite)
        return;
    engineSprite->SetOpacity(GetOpacity());
    engineSprite->SetModulationColor(GetModulationColor());
}

// A collision id of 0 means there is no collision object, and both the hand-over and the debug
// drawing are skipped. The hand-over comes first because DrawCollisionData asks the same object
// for the current frame's shapes and counts.
void Sprite::FrameUpdate(float dt) {
    if (GetCollisionId() != 0) {
        // The pass of this frame tests the frame shown now; the drawable's
        // clock moves on only in the scene-graph update, after collision.
        if (Collision2D::DynamicObject* dynamic = GetDynamicObject(); dynamic && engineSprite)
            dynamic->SetCurrentCollisionFrame(engineSprite->GetCurrentAnimationIndex(),
                                              engineSprite->GetCurrentFrameIndex(),
                                              engineSprite->GetFlipHorizontal(),
                                              engineSprite->GetFlipVertical());
        DrawCollisionData();
    }
    GameObject::FrameUpdate(dt);
}

// --- Animation.

Core::Ref<Engine::SpriteAnimation> Sprite::AnimationAt(std::int32_t animation) const {
    // A negative index becomes a very large unsigned one (-1 turns into 4294967295). The getters
    // below take an empty reference to mean no such animation and answer 0.
    return engineSprite ? engineSprite->GetAnimation(static_cast<std::uint32_t>(animation))
                        : Core::Ref<Engine::SpriteAnimation>();
}

std::uint32_t Sprite::GetAnimationsCount() const {
    return engineSprite ? engineSprite->GetAnimationsCount() : 0;
}

float Sprite::GetFrameDelay(std::int32_t animation, std::int32_t frame) const {
    const Core::Ref<Engine::SpriteAnimation> found = AnimationAt(animation);
    return found ? found->GetFrame(static_cast<std::uint32_t>(frame)).delay : 0.0f;
}

std::int32_t Sprite::GetFrameWidth(std::int32_t animation) const {
    const Core::Ref<Engine::SpriteAnimation> found = AnimationAt(animation);
    return found ? static_cast<std::int32_t>(found->GetFrameWidth()) : 0;
}

std::int32_t Sprite::GetFrameHeight(std::int32_t animation) const {
    const Core::Ref<Engine::SpriteAnimation> found = AnimationAt(animation);
    return found ? static_cast<std::int32_t>(found->GetFrameHeight()) : 0;
}

std::uint32_t Sprite::GetFramesCount(std::int32_t animation) const {
    const Core::Ref<Engine::SpriteAnimation> found = AnimationAt(animation);
    return found ? found->GetFramesCount() : 0;
}

void Sprite::SetLoop(bool loop) {
    if (engineSprite)
        engineSprite->SetLoop(loop);
}

// A speed below 0 is kept as 0, so -2 holds the frame instead of running backwards. NaN does not
// compare as below 0 and is passed on; Load refuses it before calling this.
void Sprite::SetAnimationSpeed(float speed) {
    if (engineSprite)
        engineSprite->SetAnimationSpeed(speed < 0.0f ? 0.0f : speed);
}

void Sprite::Play(bool play) {
    if (engineSprite)
        engineSprite->Play(play);
}

void Sprite::Pause() {
    if (engineSprite)
        engineSprite->Pause();
}

// Asking for the animation already shown does nothing, even with force, so a script may call this
// in every update without disturbing the playback.
void Sprite::SetCurrentAnimationIndex(std::int32_t index, bool force) {
    if (engineSprite && static_cast<std::uint32_t>(index) != engineSprite->GetCurrentAnimationIndex())
        engineSprite->SetCurrentAnimationIndex(static_cast<std::uint32_t>(index), force);
}

// The frame already shown is left alone here too, whatever force says.
void Sprite::SetCurrentFrameIndex(std::int32_t index, bool force) {
    if (engineSprite && static_cast<std::uint32_t>(index) != engineSprite->GetCurrentFrameIndex())
        engineSprite->SetCurrentFrameIndex(static_cast<std::uint32_t>(index), force);
}

std::uint32_t Sprite::GetCurrentAnimationIndex() const {
    return engineSprite ? engineSprite->GetCurrentAnimationIndex() : 0;
}

std::uint32_t Sprite::GetCurrentFrameIndex() const {
    return engineSprite ? engineSprite->GetCurrentFrameIndex() : 0;
}

void Sprite::SetFlipHorizontal(bool flip) {
    if (engineSprite && engineSprite->GetFlipHorizontal() != flip)
        engineSprite->SetFlipHorizontal(flip);
}

void Sprite::SetFlipVertical(bool flip) {
    if (engineSprite && engineSprite->GetFlipVertical() != flip)
        engineSprite->SetFlipVertical(flip);
}

bool Sprite::GetFlipHorizontal() const {
    return engineSprite && engineSprite->GetFlipHorizontal();
}

bool Sprite::GetFlipVertical() const {
    return engineSprite && engineSprite->GetFlipVertical();
}

void Sprite::SetHUDObject(bool hud) {
    if (engineSprite)
        engineSprite->SetHUDObject(hud);
}

bool Sprite::IsHUDObject() const {
    return engineSprite && engineSprite->IsHUDObject();
}

// The order is kept in the sprite as well as in the drawable, so that Attach can give it to a
// drawable made later, as Load does.
void Sprite::SetOrderAtDepth(std::int8_t order) {
    orderAtDepth = order;
    if (engineSprite)
        engineSprite->SetOrderAtDepth(order);
}

// A box that is only partly in view counts as in the viewport, since Outside alone gives false. A
// missing viewport, camera or drawable also gives false. The frustum is made for the viewport's
// own width and height.
bool Sprite::IsInViewport(Viewport* viewport) {
    if (viewport == nullptr || viewport->GetCamera() == nullptr || !engineSprite)
        return false;
    Math::Frustum frustum;
    viewport->GetCamera()->GetFrustum(frustum, viewport->GetWidth(), viewport->GetHeight());
    return frustum.ClassifyBox(engineSprite->GetWorldBoundingBox()) != Math::Classification::Outside;
}

// --- Debug display.

Line* Sprite::NewDisplayLine(const Math::Point2D& start, const Math::Point2D& end) {
    // The cast is unchecked: a sprite's layer has to be a Layer or null. A sprite in no layer gets
    // no line, so callers must test the result.
    auto* holder = static_cast<Layer*>(GetLayer());
    if (holder == nullptr)
        return nullptr;
    Core::Ref<Line> line(new (__FILE__, __LINE__) Line(start, end));
    line->SetZOrder(GetZOrder() + SpriteDetail::DisplayZOffset);
    line->RefreshTransform();
    holder->AddGameObject(line.Get(), false, nullptr);
    // The layer holds the line by now, so the pointer stays good after the local reference is
    // gone.
    return line.Get();
}

// Unlike a line, which is made with its end points, the circle has only its radius here; the
// caller sets its centre.
Circle* Sprite::NewDisplayCircle(float radius) {
    auto* holder = static_cast<Layer*>(GetLayer());
    if (holder == nullptr)
        return nullptr;
    Core::Ref<Circle> circle(new (__FILE__, __LINE__) Circle(radius));
    circle->SetZOrder(GetZOrder() + SpriteDetail::DisplayZOffset);
    holder->AddGameObject(circle.Get(), false, nullptr);
    return circle.Get();
}

void Sprite::DrawCollisionData() {
    if (collisionActorIndex == NoCollisionActor)
        return;
    Collision2D::DynamicObject* dynamic = GetDynamicObject();
    if (dynamic == nullptr)
        return;

    if (isCollisionDataVisible != 0) {
        // The world lists are sized for the actor's largest frame; only the
        // current frame's count of their entries are its shapes.
        const auto& segments = dynamic->GetCurrentLineSegments();
        // With a list of 12 entries and a frame count of 7, 7 are drawn. The minimum also keeps
        // the index inside the list should the count be the larger.
        const std::size_t segmentCount =
            std::min(segments.size(), dynamic->GetFrameLineSegmentCount());
        if (segmentCount != 0) {
            std::size_t i = 0;
            for (; i < segmentCount && i < collisionLineObjects.size(); ++i) {
                // The list holds no null references, as the loop below and ReadDisplayObjects add
                // only objects that exist, so the entry can be dereferenced untested.
                Line& line = *collisionLineObjects[i];
                line.SetStart(segments[i].pointA);
                line.SetEnd(segments[i].pointB);
                line.SetVisible(true);
                line.SetModulationColor(collisionDataColor);
            }
            for (; i < segmentCount; ++i) {
                Line* line = NewDisplayLine(segments[i].pointA, segments[i].pointB);
                // Null means the sprite is in no layer, and the remaining segments would fare no
                // better.
                if (line == nullptr)
                    break;
                line->SetVisible(true);
                line->SetModulationColor(collisionDataColor);
                collisionLineObjects.push_back(Core::Ref<Line>(line));
            }
            shownLineSegmentCount = static_cast<std::uint32_t>(segmentCount);
        }
        const auto& circles = dynamic->GetCurrentCircles();
        const std::size_t circleCount = std::min(circles.size(), dynamic->GetFrameCircleCount());
        if (circleCount != 0) {
            std::size_t i = 0;
            for (; i < circleCount && i < collisionCircleObjects.size(); ++i) {
                Circle& circle = *collisionCircleObjects[i];
                circle.SetRadius(circles[i].radius);
                circle.SetPosition(circles[i].center);
                circle.SetVisible(true);
                circle.SetModulationColor(collisionDataColor);
            }
            for (; i < circleCount; ++i) {
                Circle* circle = NewDisplayCircle(circles[i].radius);
                if (circle == nullptr)
                    break;
                circle->SetPosition(circles[i].center);
                circle->SetVisible(true);
                circle->SetModulationColor(collisionDataColor);
                collisionCircleObjects.push_back(Core::Ref<Circle>(circle));
            }
            shownCircleCount = static_cast<std::uint32_t>(circleCount);
        }
    }

    if (isBoundingRectangleVisible != 0) {
        const Collision2D::ZelRect r = dynamic->GetCurrentBoundingRectangle();
        // The corners run round the rectangle, so each edge joins a corner to the next one; for
        // edge 3 the remainder gives corner 0 and closes the outline.
        const Math::Point2D corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom},
                                          {r.left, r.bottom}};
        for (int edge = 0; edge < 4; ++edge) {
            const Math::Point2D& start = corners[edge];
            const Math::Point2D& end = corners[(edge + 1) % 4];
            Core::Ref<Line>& line = boundingRectangleLines[edge];
            // Each edge has its own slot, filled the first time it is needed and moved from then
            // on.
            if (line) {
                line->SetStart(start);
                line->SetEnd(end);
            } else {
                line = NewDisplayLine(start, end);
                // With no layer the slot stays empty and is tried again in the next frame.
                if (!line)
                    continue;
            }
            line->SetVisible(true);
            line->SetModulationColor(boundingRectangleColor);
        }
    }
}

// The layer keeps the display objects too, so clearing the lists alone would leave them there;
// each one is destroyed before its reference is dropped.
void Sprite::DestroyShapeDisplay() {
    for (const Core::Ref<Circle>& circle : collisionCircleObjects)
        circle->Destroy();
    for (const Core::Ref<Line>& line : collisionLineObjects)
        line->Destroy();
    collisionCircleObjects.clear();
    collisionLineObjects.clear();
    shownLineSegmentCount = 0;
    shownCircleCount = 0;
}

// The slots are emptied so that DrawCollisionData makes new lines the next time instead of moving
// destroyed ones.
void Sprite::DestroyRectangleDisplay() {
    for (Core::Ref<Line>& line : boundingRectangleLines) {
        if (line)
            line->Destroy();
        line.Reset();
    }
}

// Hiding removes the shapes at once, while showing only sets the flag: they appear when
// FrameUpdate next draws.
void Sprite::SetVisibleCollisionData(bool visible) {
    isCollisionDataVisible = SpriteDetail::Flag(visible);
    if (!visible)
        DestroyShapeDisplay();
}

// Works as SetVisibleCollisionData does, for the four edges, so either display can be switched off
// without touching the other.
void Sprite::SetVisibleBoundingRectangle(bool visible) {
    isBoundingRectangleVisible = SpriteDetail::Flag(visible);
    if (!visible)
        DestroyRectangleDisplay();
}

// --- Records.

Core::File& Sprite::Save(Core::File& file) {
    using SpriteDetail::Flag;
    GameObject::Save(file);
    const std::uint32_t animations = GetAnimationsCount();
    file << animations;
    // Without a drawable the count is 0, so the loop does not touch engineSprite.
    for (std::uint32_t i = 0; i < animations; ++i)
        Core::WriteObject(file, engineSprite->GetAnimation(i).Get());
    // A sprite without a drawable writes the same fields with zeros in them, which keeps the
    // record's layout the same for Load.
    const bool hasDrawable = static_cast<bool>(engineSprite);
    file << Flag(GetFlipHorizontal()) << Flag(GetFlipVertical())
         << Flag(hasDrawable && engineSprite->GetLoop())
         << (hasDrawable ? engineSprite->GetAnimationSpeed() : 0.0f)
         << Flag(hasDrawable && engineSprite->IsPaused())
         << Flag(hasDrawable && engineSprite->IsPlaying());
    file << GetCurrentAnimationIndex() << GetCurrentFrameIndex();
    file << Flag(IsHUDObject());
    file << collisionActorIndex;
    file << isCollisionDataVisible << isBoundingRectangleVisible << shownLineSegmentCount
         << shownCircleCount;
    SpriteDetail::WriteColor(file, collisionDataColor);
    SpriteDetail::WriteDisplayObjects(file, collisionCircleObjects);
    SpriteDetail::WriteDisplayObjects(file, collisionLineObjects);
    file << (hasDrawable ? engineSprite->GetFrameClock() : 0.0f)
         << Flag(hasDrawable && engineSprite->IsEndOfAnimation());
    return file;
}

// Reads in Save's order and returns at the first failure, keeping what was applied up to there.
// The old drawable stays until the animations and the playback state have been read and checked,
// though the base part is already loaded by then.
Core::File& Sprite::Load(Core::File& file) {
    GameObject::Load(file);
    std::uint32_t animationCount = 0;
    if (!SpriteDetail::ReadReferenceCount(file, animationCount))
        return file;
    // The animations store their sheets' bare file names.
    if (Engine::RenderingApplication* application = Engine::RenderingApplication::GetInstance()) {
        // Has to come before the loop that reads the animations. The folder stays set on the
        // application afterwards; it is not put back here.
        application->resourceFolder = PAL::GetExecutableDirectory();
        application->resourceFolder += "\\Resources\\Animations";
    }
    Engine::Sprite::Animations animations;
    for (std::uint32_t i = 0; i < animationCount && !file.Failed(); ++i) {
        Core::Ref<Engine::SpriteAnimation> animation;
        Core::ReadObjectRef(file, animation);
        if (animation)
            animations.push_back(animation);
    }
    std::uint8_t flipH = 0, flipV = 0, loop = 0, paused = 0, playing = 0, hud = 0;
    float speed = 0.0f;
    std::uint32_t animationIndex = 0, frameIndex = 0;
    std::int32_t actorIndex = collisionActorIndex;
    file >> flipH >> flipV >> loop >> speed >> paused >> playing >> animationIndex >> frameIndex >>
        hud >> actorIndex;
    // The speed scales every update's dt (a negative one is kept as 0): the
    // game's speeds are finite, and NaN would stop the frames for good. The
    // actor index is one SetCollisionActorIndex keeps.
    if (file.Failed() || !Core::RequireUsable(file, Core::IsFinite(speed) &&
                                                        actorIndex >= NoCollisionActor))
        return file;
    collisionActorIndex = actorIndex;
    // From here on there is a drawable, even with an empty animation list, which is why the lines
    // below use engineSprite untested.
    Attach(Core::Ref<Engine::Sprite>(new Engine::Sprite(animations)));
    // The new drawable joined the node only after GameObject::Load had run, so the object's
    // visibility is applied once more with it in place.
    SetVisible(GetVisible());
    SetFlipHorizontal(flipH != 0);
    SetFlipVertical(flipV != 0);
    engineSprite->SetLoop(loop != 0);
    SetAnimationSpeed(speed);
    // Playing wins should both flags be set; with neither set the animation is stopped.
    if (playing != 0)
        engineSprite->Play(true);
    else if (paused != 0)
        engineSprite->Pause();
    else
        engineSprite->Play(false);
    // The animation goes before the frame, because a frame index counts within the current
    // animation and is compared with the frame the switch leaves.
    SetCurrentAnimationIndex(static_cast<std::int32_t>(animationIndex), true);
    SetCurrentFrameIndex(static_cast<std::int32_t>(frameIndex), true);
    SetHUDObject(hud != 0);
    // A whole saved game hands the owners out again once everything is read
    // (Game::RelinkLoadedObjects): this sprite may be one the stream read
    // only for a link, gone once the stream closes.
    if (Collision2D::DynamicObject* dynamic = GetDynamicObject()) {
        // The pointer is turned into a GameObject pointer before it loses its type, because a void
        // pointer must be cast back to the very type it came from. LoadCollisionState stores
        // owners the same way.
        dynamic->SetOwner(static_cast<void*>(static_cast<GameObject*>(this)));
        Collision2D::CollisionActor* actor =
            SpriteDetail::actorSource != nullptr ? SpriteDetail::actorSource(collisionActorIndex)
                                                 : nullptr;
        // The collision data is added for the animation and frame restored above, so this block
        // has to stay below the two index calls.
        if (actor != nullptr) {
            dynamic->AddCollisionData(actor, GetCurrentAnimationIndex(), GetCurrentFrameIndex());
            dynamic->RestoreLoadedFrameShapes();
        }
    }
    file >> isCollisionDataVisible >> isBoundingRectangleVisible >> shownLineSegmentCount >>
        shownCircleCount;
    SpriteDetail::ReadColor(file, collisionDataColor);
    if (file.Failed() || !Core::RequireUsable(file, SpriteDetail::IsFinite(collisionDataColor)))
        return file;
    SpriteDetail::ReadDisplayObjects(file, collisionCircleObjects);
    SpriteDetail::ReadDisplayObjects(file, collisionLineObjects);
    float frameClock = 0.0f;
    std::uint8_t endOfAnimation = 0;
    // Restored after the animation and the frame are set, so that neither of those calls can
    // disturb the clock.
    file >> frameClock >> endOfAnimation;
    // The time spent in the frame: it grows from 0 by speed x dt and goes
    // back to 0 as the frame turns, so it is never below 0. A clock that is
    // not a number never passes its frame's delay (the animation would
    // stand still for good), nor does one far below 0.
    if (!file.Failed() && Core::RequireUsable(file, Core::IsFiniteNonNegative(frameClock)))
        engineSprite->RestoreFrameClock(frameClock, endOfAnimation != 0);
    return file;
}

// --- Network.

void Sprite::NetworkSyncSend(Core::File& file) {
    GameObject::NetworkSyncSend(file);
    // Without a drawable every field is still sent, so the receiver can read the same sequence in
    // either case.
    WriteString(file, engineSprite ? engineSprite->GetCurrentAnimationName() : Core::String());
    file << GetCurrentAnimationIndex() << GetCurrentFrameIndex()
         << SpriteDetail::Flag(GetFlipHorizontal()) << SpriteDetail::Flag(GetFlipVertical())
         << SpriteDetail::Flag(IsHUDObject());
}

// Local playback stops first, even if the record then proves short, because the sender's frame
// index decides what is shown. The sprite's own fields are all read before one is applied, so a
// short record changes no animation, frame or flip.
void Sprite::NetworkSyncReceive(Core::File& file) {
    if (engineSprite)
        engineSprite->Play(false);
    GameObject::NetworkSyncReceive(file);
    Core::String animationName;
    ReadString(file, animationName);
    std::uint32_t animationIndex = 0, frameIndex = 0;
    std::uint8_t flipH = 0, flipV = 0, hud = 0;
    file >> animationIndex >> frameIndex >> flipH >> flipV >> hud;
    // The test for a drawable waits until the fields are read, so that the stream stands past this
    // record even when there is nothing to apply it to.
    if (file.Failed() || !engineSprite)
        return;
    // The name is applied before the index, so the index has the last word if the two disagree,
    // and the frame follows both. Values that already match are not set again.
    if (animationName != engineSprite->GetCurrentAnimationName())
        engineSprite->SetCurrentAnimationName(animationName, false);
    if (animationIndex != engineSprite->GetCurrentAnimationIndex())
        engineSprite->SetCurrentAnimationIndex(animationIndex, false);
    if (frameIndex != engineSprite->GetCurrentFrameIndex())
        engineSprite->SetCurrentFrameIndex(frameIndex, false);
    SetFlipHorizontal(flipH != 0);
    SetFlipVertical(flipV != 0);
    SetHUDObject(hud != 0);
}

// --- Collision state in the level's save.

void Sprite::SaveCollisionState(Core::File& file) {
    // Writes one id for each collision record, the plain ones first and the detailed ones after,
    // with no count in front. LoadCollisionState takes its counts from the collision results,
    // which therefore have to be in place before it runs.
    const CollisionQuery query = GetCollisionQuery();
    for (int detailed = 0; detailed < 2; ++detailed) {
        const std::int32_t count = query.GetNumberOfCollidedSprites(detailed != 0);
        for (std::int32_t i = 0; i < count; ++i) {
            const GameObject* other = query.GetCollidedSprite(i, detailed != 0);
            // A record without a sprite still writes an id, or the ids after it would land on the
            // wrong records.
            file << (other != nullptr ? other->GetID() : NoObjectId);
        }
    }
}

// Must agree with what SaveCollisionState writes, 4 bytes a record: 2 plain and 3 detailed records
// give 20.
std::uint64_t Sprite::GetCollisionStateSize() const {
    const CollisionQuery query = GetCollisionQuery();
    const auto records = static_cast<std::uint64_t>(query.GetNumberOfCollidedSprites(false)) +
                         static_cast<std::uint64_t>(query.GetNumberOfCollidedSprites(true));
    return records * sizeof(std::uint32_t);
}

// Puts the saved ids back into the collision results as owners and serials: first the bounding
// rectangle records, then the geometry records. Without results for this sprite nothing is read.
void Sprite::LoadCollisionState(Core::File& file) {
    Collision2D::CollisionEngine* engine =
        Game::GetInstance() != nullptr ? Game::GetInstance()->GetCollisionEngine() : nullptr;
    Collision2D::CollisionResults* results =
        engine != nullptr ? engine->GetDynamicObjectCollisionData(GetCollisionId()) : nullptr;
    if (results == nullptr)
        return;
    // A restored record names the sprite of the saved id and, as a pass
    // would, the serial of the collision object its id names: the query
    // reads the sprite only while that object is there with that owner. A
    // record whose id names no collision object names nobody.
    auto name = [engine](auto& record, Sprite* other) {
        const Collision2D::MainCollisionObject* object =
            engine->GetDynamicObject(static_cast<Collision2D::CollisionObjectId>(record.id));
        record.collidedSerial = object != nullptr ? object->GetSerial() : 0u;
        record.collidedOwner =
            object != nullptr ? static_cast<void*>(static_cast<GameObject*>(other)) : nullptr;
    };
    // Keeps the count between 0 and the list's size: for a list of 6, a stored 9 gives 6 and a
    // stored -1 gives 0. The clamp is done on signed values, since -1 as a size would be enormous.
    const auto rectangles = static_cast<std::size_t>(
        std::max(0, std::min<std::int32_t>(results->currentBoundingRectanglesNumber,
                                           static_cast<std::int32_t>(results->boundingRectangles.size()))));
    for (std::size_t i = 0; i < rectangles; ++i) {
        std::uint32_t id = NoObjectId;
        file >> id;
        // When the stream ends early, the records named so far keep their names and the rest stay
        // as they were.
        if (file.Failed())
            return;
        // The partner of a rectangle record is looked for in all layers of the running level, that
        // of a geometry record further down only in the sprite's own layer.
        name(results->boundingRectangles[i], id != NoObjectId ? FindSprite(id) : nullptr);
    }
    auto* holder = static_cast<Layer*>(GetLayer());
    // Gathered once for all geometry records. Without a layer the list stays empty and those
    // records name nobody.
    Core::Vector<GameObject*> neighbours;
    if (holder != nullptr)
        holder->GetGameObjectsAndEntered(neighbours);
    const auto geometries = static_cast<std::size_t>(
        std::max(0, std::min<std::int32_t>(results->currentDynamicGeometriesNumber,
                                           static_cast<std::int32_t>(results->dynamicGeometries.size()))));
    for (std::size_t i = 0; i < geometries; ++i) {
        std::uint32_t id = NoObjectId;
        file >> id;
        if (file.Failed())
            return;
        Sprite* found = nullptr;
        for (GameObject* object : neighbours)
            if (object->GetID() == id) {
                // The search ends at the first object with the id, sprite or not; for another kind
                // of object the cast gives null and the record names nobody.
                found = dynamic_cast<Sprite*>(object);
                break;
            }
        name(results->dynamicGeometries[i], found);
    }
}

// Goes through the running level's layers in index order and returns the first sprite with the id,
// or null when no level is running or none matches.
Sprite* Sprite::FindSprite(std::uint32_t id) {
    const Level* level = GetRunningLevel();
    if (level == nullptr)
        return nullptr;
    Core::Vector<GameObject*> objects;
    for (std::uint32_t i = 0; i < level->GetLayersCount(); ++i) {
        const Layer* layer = level->GetLayer(i);
        if (layer == nullptr)
            continue;
        layer->GetGameObjectsAndEntered(objects);
        // A layer whose object of that id is no sprite passes the search on.
        for (GameObject* object : objects)
            if (object->GetID() == id) {
                if (auto* sprite = dynamic_cast<Sprite*>(object))
                    return sprite;
                // Leaves only the inner loop, so the next layer is searched.
                break;
            }
    }
    return nullptr;
}

} // namespace Orvane
