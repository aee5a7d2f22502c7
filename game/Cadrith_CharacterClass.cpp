#include "game/Cadrith_CharacterClass.h"

#include "collision/Collision_COLLISION_C.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "framework/Orvane_CollisionQuery.h"
#include "framework/Orvane_TileMap.h"
#include "game/Cadrith_BaseObject.h"
#include "game/Cadrith_CameraClass.h"
#include "game/Cadrith_CharacterClass_animationSM_StateMachine.h"
#include "game/Cadrith_CharacterClass_deadSM_StateMachine.h"
#include "game/Cadrith_CharacterClass_movementSM_StateMachine.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MachineBuilder.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_WaterHandlers.h"
#include "input/Input_KeyCode.h"
#include "input/Input_Keyboard.h"
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_GravityForce.h"
#include "sound/game/Orvane_Sound.h"

#include <cmath>

namespace CharacterDetail {

Core::ClassRegistration registration("CharacterClass", &Core::CreateInstance<CharacterClass>);

// The camera whose free look blocks the character's keys.
constexpr const char* CameraName = "camera0";
// What a water map's scan and band are measured in.
constexpr float TileSize = 32.0f;
constexpr float WaterBandBottom = 16.0f; // above the water map's y
constexpr float WaterBandTopGap = 24.0f; // below the top of the last visible row
// A contact normal steeper than this is a wall, not ground.
constexpr float GroundNormalY = 0.7f;

bool IsNamed(const Orvane::GameObject* object, const char* name) {
    return object != nullptr && object->GetName() == name;
}

// The column of map under the world x, kept inside the map: a character
// touching the map from beside it is in its first or last column.
std::uint32_t ColumnUnder(const Orvane::TileMap& map, float x) {
    const std::uint32_t columns = map.GetColumnsCount();
    if (columns == 0)
        return 0;
    const float cell = std::floor((x - map.GetPosition().x) / TileSize);
    if (!(cell > 0.0f))
        return 0;
    return cell >= static_cast<float>(columns - 1) ? columns - 1 : static_cast<std::uint32_t>(cell);
}

// Whether the cell of the season object map under the point is a visible
// tile in its spring state; a tile map that is not a season object answers
// false.
bool IsSpringCellAt(Orvane::GameObject* map, const Math::Point2D& at) {
    const auto* season = dynamic_cast<const BaseObject*>(map);
    return season != nullptr && season->IsSpringTile(season->GetCell(at.x, at.y));
}

// Hands every field of the record to visit, in the fields' order: Save
// writes and Load reads the one list.
template <typename Character, typename Visit>
void VisitSavedFields(Character& c, Visit visit) {
    visit(c.moveForceX);
    visit(c.moveForceY);
    visit(c.walkSpeed);
    visit(c.gravityStrength);
    visit(c.jumpStrength);
    visit(c.isWalking);
    visit(c.isFacingLeft);
    visit(c.isAirborne);
    visit(c.jumpRequested);
    visit(c.isClimbing);
    visit(c.canClimb);
    visit(c.onMushroom);
    visit(c.bounceStrength);
    visit(c.isClimbingDown);
    visit(c.maxFallHeight);
    visit(c.isDead);
    visit(c.isFalling);
    visit(c.fallStartY);
    visit(c.onLeaves);
    visit(c.isPaused);
    visit(c.savedVelocity);
    visit(c.jumpLocked);
    visit(c.airTime);
}

// What a loaded character may hold. The start sets the strengths (walk 300,
// gravity 100, jump 2,800, bounce 3,500) and nothing changes them after;
// MaxStrength leaves them room three hundred times over and keeps every sum
// the updates make of them (gravity plus a jump or a bounce, a walk either
// way) and its float form exact and far inside 32 bits. The forces of an
// update are such sums. Heights, positions, velocities and times are floats
// the game only ever makes finite; a fall height and the time in the air
// are not negative.
constexpr std::int32_t MaxStrength = 1 << 20;
constexpr std::int32_t MaxMoveForce = 4 * MaxStrength;

bool SavedFieldsUsable(const CharacterClass& c) {
    using Core::IsFinite;
    using Core::IsWithin;
    const auto strength = [](std::int32_t value) { return IsWithin(value, 0, MaxStrength); };
    const auto force = [](std::int32_t value) {
        return IsWithin(value, -MaxMoveForce, MaxMoveForce);
    };
    return force(c.moveForceX) && force(c.moveForceY) && strength(c.walkSpeed) &&
           strength(c.gravityStrength) && strength(c.jumpStrength) &&
           strength(c.bounceStrength) && Core::IsFiniteNonNegative(c.maxFallHeight) &&
           IsFinite(c.fallStartY) && IsFinite(c.savedVelocity.x) && IsFinite(c.savedVelocity.y) &&
           Core::IsFiniteNonNegative(c.airTime);
}

} // namespace CharacterDetail

CharacterClass* FindCharacterByName(const Core::String& name) {
    return FindObjectByName<CharacterClass>(name);
}

CharacterClass::CharacterClass() {
    SetOrderAtDepth(OrderAmongItsDepth);
    BuildMachines();
}

CharacterClass::CharacterClass(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations)
    : Orvane::Sprite(animations) {
    SetOrderAtDepth(OrderAmongItsDepth);
    BuildMachines();
}

CharacterClass::CharacterClass(const CharacterClass& source)
    : Orvane::Sprite(source), movementSM(CadrithMachines::CloneMachine(source.movementSM, this)),
      animationSM(CadrithMachines::CloneMachine(source.animationSM, this)),
      deadSM(CadrithMachines::CloneMachine(source.deadSM, this)) {}

CharacterClass::~CharacterClass() = default;

void CharacterClass::BuildMachines() {
    movementSM = BuildCharacterMovementSM(this);
    animationSM = BuildCharacterAnimationSM(this);
    deadSM = BuildCharacterDeadSM(this);
}

CharacterClass* CharacterClass::Clone() {
    return new (__FILE__, __LINE__) CharacterClass(*this);
}

Core::File& CharacterClass::Save(Core::File& file) {
    Orvane::Sprite::Save(file);
    movementSM->Save(file);
    animationSM->Save(file);
    deadSM->Save(file);
    CharacterDetail::VisitSavedFields(*this, [&file](const auto& field) { file << field; });
    return file;
}

Core::File& CharacterClass::Load(Core::File& file) {
    Orvane::Sprite::Load(file);
    if (file.Failed())
        return file;
    movementSM->Load(file);
    if (!file.Failed())
        animationSM->Load(file);
    if (!file.Failed())
        deadSM->Load(file);
    CharacterDetail::VisitSavedFields(*this, [&file](auto& field) { file >> field; });
    if (!file.Failed())
        Core::RequireUsable(file, CharacterDetail::SavedFieldsUsable(*this));
    return file;
}

void CharacterClass::OnStart() {
    moveForceX = 0;
    moveForceY = 0;
    walkSpeed = 300;
    gravityStrength = 100;
    jumpStrength = 2800;
    isWalking = 0;
    isFacingLeft = 0;
    isAirborne = 0;
    jumpRequested = 0;
    canClimb = 0;
    onMushroom = 0;
    bounceStrength = 3500;
    maxFallHeight = 600.0f;
    isDead = 0;
    isFalling = 0;
    fallStartY = 0.0f;
    onLeaves = 0;
    isPaused = 0;
    jumpLocked = 1;
}

void CharacterClass::Update(float dt) {
    moveForceX = 0;
    moveForceY = 0;
    isWalking = 0;
    jumpRequested = 0;
    if (isPaused != 0) {
        RemoveAllForces();
        return;
    }
    HandleInput();
    CheckTileContacts();
    CheckWater();
    Bounce();
    movementSM->Update(dt);
    deadSM->Update(dt);
    Math::Vector2D velocity;
    if (GetVelocity(velocity)) {
        velocity.x = static_cast<float>(static_cast<double>(velocity.x) / HorizontalDamping);
        SetVelocity(velocity);
    }
    animationSM->Update(dt);
}

void CharacterClass::HandleInput() {
    const CameraClass* camera = FindCameraByName(CharacterDetail::CameraName);
    if ((camera != nullptr && camera->isPanning != 0) || isDead != 0)
        return;
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    if (keyboard == nullptr)
        return;
    if (isClimbing == 0) {
        if (keyboard->IsPressed(Input::KeyA)) {
            moveForceX -= walkSpeed;
            isWalking = 1;
            isFacingLeft = 1;
            SetFlipHorizontal(true);
        }
        if (keyboard->IsPressed(Input::KeyD)) {
            moveForceX += walkSpeed;
            isWalking = 1;
            isFacingLeft = 0;
            SetFlipHorizontal(false);
        }
        if (keyboard->IsPressed(Input::KeyS) && canClimb != 0)
            StartClimbing();
        if (keyboard->IsPressed(Input::KeyW) && canClimb != 0)
            StartClimbing();
        if (keyboard->IsTriggered(Input::KeySpace))
            Jump(static_cast<float>(jumpStrength));
    }
    // Tested again: a vine caught by W or S above is climbed in this update.
    if (isClimbing != 0) {
        if (keyboard->IsPressed(Input::KeyS)) {
            SetPositionY(GetPosition().y - ClimbStep);
            isClimbingDown = 1;
        } else {
            isClimbingDown = 0;
        }
        if (keyboard->IsPressed(Input::KeyW))
            SetPositionY(GetPosition().y + ClimbStep);
        if (keyboard->IsPressed(Input::KeyA) && keyboard->IsTriggered(Input::KeySpace))
            JumpOffVine(false);
        if (keyboard->IsPressed(Input::KeyD) && keyboard->IsTriggered(Input::KeySpace))
            JumpOffVine(true);
    }
}

void CharacterClass::CheckTileContacts() {
    using CharacterDetail::IsNamed;
    const Orvane::CollisionQuery query = GetCollisionQuery();
    const std::int32_t maps = query.GetNumberOfCollidedTileMaps();
    if (query.IsCollidedWithTileMap("vine")) {
        for (std::int32_t i = 0; i < maps; ++i) {
            Orvane::GameObject* map = query.GetCollidedTileMap(i);
            if (!IsNamed(map, "vine"))
                continue;
            if (CharacterDetail::IsSpringCellAt(map, GetPosition())) {
                canClimb = 1;
            } else {
                isClimbing = 0;
                canClimb = 0;
                isClimbingDown = 0;
            }
        }
    } else {
        isClimbing = 0;
        canClimb = 0;
        isClimbingDown = 0;
    }

    onMushroom = 0;
    for (std::int32_t i = 0; i < maps; ++i) {
        Orvane::GameObject* map = query.GetCollidedTileMap(i);
        if (IsNamed(map, "mushroom"))
            onMushroom = CharacterDetail::IsSpringCellAt(map, GetPosition()) ? 1 : 0;
    }

    onLeaves = query.IsCollidedWithSprite("leaves", false) ? 1 : 0;
    if (query.IsCollidedWithTileMap("spikes"))
        isDead = 1;
}

void CharacterClass::CheckWater() {
    const Orvane::CollisionQuery query = GetCollisionQuery();
    const std::int32_t maps = query.GetNumberOfCollidedTileMaps();
    for (std::int32_t i = 0; i < maps; ++i) {
        Orvane::GameObject* object = query.GetCollidedTileMap(i);
        if (!CharacterDetail::IsNamed(object, "water"))
            continue;
        const auto* water = dynamic_cast<const Orvane::TileMap*>(object);
        if (water == nullptr)
            continue;
        // The top of the run of water standing from the map's foot in the
        // column under the character (StandingWaterRows): j is its top
        // cell's row, and a full column counts as the row count. The column
        // is the character's own: the water of the map's first column (or of
        // any other) says nothing about the water where the character is,
        // once summer has dried some columns and not others.
        const std::uint32_t column = CharacterDetail::ColumnUnder(*water, GetPosition().x);
        std::int32_t j = StandingWaterRows(*water, column);
        if (static_cast<std::uint32_t>(j) < water->GetRowsCount())
            --j;
        const float waterY = water->GetPosition().y;
        const float y = GetPosition().y;
        if (waterY + CharacterDetail::TileSize * static_cast<float>(j) -
                    CharacterDetail::WaterBandTopGap >= y &&
            waterY + CharacterDetail::WaterBandBottom <= y)
            isDead = 1;
    }
}

void CharacterClass::Bounce() {
    if (onMushroom == 0)
        return;
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    moveForceY = gravityStrength + bounceStrength;
    jumpRequested = 1;
}

void CharacterClass::Jump(float strength) {
    if (jumpLocked != 0)
        return;
    moveForceY = static_cast<std::int32_t>(static_cast<float>(gravityStrength) + strength);
    jumpRequested = 1;
    jumpLocked = 1;
    if (Orvane::Sound* sound = FindSoundByName("jump"))
        sound->Play(false);
}

void CharacterClass::JumpOffVine(bool right) {
    isClimbing = 0;
    jumpRequested = 1;
    fallStartY = GetPosition().y;
    moveForceX = right ? walkSpeed : -walkSpeed;
    moveForceY = static_cast<std::int32_t>(static_cast<double>(jumpStrength) * VineJumpShare +
                                           static_cast<double>(gravityStrength));
}

void CharacterClass::StartClimbing() {
    RemoveAllForces();
    SetVelocity(Math::Vector2D(0.0f, 0.0f));
    fallStartY = 0.0f;
    isClimbing = 1;
    isFalling = 0;
    const Orvane::CollisionQuery query = GetCollisionQuery();
    const std::int32_t maps = query.GetNumberOfCollidedTileMaps();
    for (std::int32_t i = 0; i < maps; ++i) {
        const Orvane::GameObject* map = query.GetCollidedTileMap(i);
        if (CharacterDetail::IsNamed(map, "vine"))
            SetPosition(map->GetPosition().x + VineCentreOffset, GetPosition().y);
    }
}

void CharacterClass::ResetForces() {
    RemoveAllForces();
    if (isClimbing == 0)
        AddForce(Core::Ref<Physics2D::Force>(new (__FILE__, __LINE__) Physics2D::GravityForce(
            Math::Vector2D(0.0f, -1.0f), static_cast<float>(gravityStrength))));
}

void CharacterClass::ApplyMoveForce() {
    AddForce(Core::Ref<Physics2D::Force>(new (__FILE__, __LINE__) Physics2D::ConstantForce(
        Math::Vector2D(static_cast<float>(moveForceX), static_cast<float>(moveForceY)),
        MoveForceTimeToLive)));
}

void CharacterClass::DetectFall() {
    Math::Vector2D velocity;
    GetVelocity(velocity);
    const float y = GetPosition().y;
    if (velocity.y < 0.0f && isFalling == 0) {
        isFalling = 1;
        fallStartY = y;
    } else if (isFalling != 0 && y > fallStartY) {
        // A fall counts from the flight's highest point. A jump's first
        // update in the air still carries the slight sink of the ground's
        // weak pull (or not, by the frame), which would start the fall at
        // the take-off and leave the same jump deadly or not by chance.
        fallStartY = y;
    }
}

void CharacterClass::CheckLanding() {
    if (isFalling == 0)
        return;
    isFalling = 0;
    if (maxFallHeight < fallStartY - GetPosition().y && onLeaves == 0)
        isDead = 1;
}

bool CharacterClass::ResetState() {
    isWalking = 0;
    isFacingLeft = 0;
    isAirborne = 0;
    jumpRequested = 0;
    isDead = 0;
    isFalling = 0;
    onLeaves = 0;
    canClimb = 0;
    onMushroom = 0;
    return false;
}

void CharacterClass::SetPaused(bool paused) {
    // A second pause would keep the still velocity and lose the real one.
    if (paused && isPaused != 0)
        return;
    isPaused = paused ? 1 : 0;
    if (paused) {
        GetVelocity(savedVelocity);
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
        Pause();
    } else {
        SetVelocity(savedVelocity);
        Play(true);
    }
}

// --- Conditions.

bool CharacterClass::IsDead(float) {
    return isDead != 0;
}

bool CharacterClass::IsClimbing(float) {
    return isClimbing != 0;
}

bool CharacterClass::IsWalking(float) {
    return isWalking != 0;
}

bool CharacterClass::IsNotWalking(float) {
    return isWalking == 0;
}

bool CharacterClass::IsJumpRequested(float) {
    return jumpRequested != 0;
}

bool CharacterClass::IsLeavingVineWithoutJump(float) {
    return isClimbing == 0 && jumpRequested == 0;
}

bool CharacterClass::IsLeavingVineWithJump(float) {
    return isClimbing == 0 && jumpRequested != 0;
}

bool CharacterClass::IsJumpStarting(float) {
    return jumpRequested != 0 && isAirborne != 0;
}

bool CharacterClass::IsJumpOver(float) {
    return jumpRequested == 0 && isAirborne == 0;
}

bool CharacterClass::IsOnGround(float) {
    const Orvane::CollisionQuery query = GetCollisionQuery();
    if (query.IsCollidedWithLineSegment(0)) {
        const Collision2D::LNS_C* first = query.GetCollidedLineSegment(0);
        if (first != nullptr && first->normal[0].y > CharacterDetail::GroundNormalY)
            return true;
    }
    return query.IsCollidedWithSpriteLineSegment(0);
}

bool CharacterClass::IsLanding(float dt) {
    return IsOnGround(dt) && (jumpRequested == 0 || onMushroom != 0);
}

bool CharacterClass::IsOffGround(float) {
    const Orvane::CollisionQuery query = GetCollisionQuery();
    return !query.IsCollidedWithLineSegment(0) && !query.IsCollidedWithSpriteLineSegment(0);
}

bool CharacterClass::IsAtLevelEnd(float) {
    return GetCollisionQuery().IsCollidedWithSprite("end", true);
}

bool CharacterClass::HoldsTheScreenFade() const {
    const std::int32_t life = deadSM ? deadSM->currentState : LifeAlive;
    const std::int32_t movement = movementSM ? movementSM->currentState : MovementOnGround;
    return isDead != 0 || life == LifeDead || movement == MovementEnd || movement == MovementLevel;
}

bool CharacterClass::IsAtLevelEndInPlay(float dt) {
    return !IsOutOfPlay() && IsAtLevelEnd(dt);
}

bool CharacterClass::Always(float) {
    return true;
}

// --- Callbacks of animationSM and deadSM (movementSM's have their own file).

void CharacterClass::ShowClimb(float) {
    SetCurrentAnimationIndex(AnimationClimb, false);
}

void CharacterClass::ShowStand(float) {
    SetCurrentAnimationIndex(AnimationStand, false);
}

void CharacterClass::ShowWalk(float) {
    SetCurrentAnimationIndex(AnimationWalk, false);
}

void CharacterClass::ShowJump(float) {
    SetCurrentAnimationIndex(AnimationJump, false);
}

void CharacterClass::FadeInScreen(float) {
    StartScreenFade(true, false);
}

void CharacterClass::FadeOutScreen(float) {
    StartScreenFade(false, false);
}

void CharacterClass::RespawnAtStart(float) {
    if (const Orvane::Sprite* start = FindSpriteByName("start")) {
        const Math::Point2D at = start->GetPosition();
        RemoveAllForces();
        SetPosition(at);
        SetOldPosition(at);
        // Put back, not thrown: a body that was still sinking or falling
        // when the fade ended would carry that speed to the flag.
        SetVelocity(Math::Vector2D(0.0f, 0.0f));
    }
    ResetState();
}

void CharacterClass::ClearAfterRespawn(float) {
    RemoveAllForces();
    ResetState();
    // The flag stands a few units above its floor, and the body may have
    // died on the ground: movementSM would keep it "on the ground" there
    // with no gravity at all (the death removed the ground's) and let the
    // keys walk it through the air until it noticed, a tenth of a second
    // later, that no floor holds it. In the air it has the air's gravity
    // and lands as after any fall. A level that is ending keeps its END.
    ResetForces();
    const std::int32_t movement = movementSM->currentState;
    if (movement == MovementOnGround || movement == MovementInTheAir)
        movementSM->pendingState = MovementInTheAir;
}

void CharacterClass::StartScreenFade(bool fadeIn, bool show) {
    FadeClass* fade = FindFadeByName("fade");
    if (fade == nullptr)
        return;
    if (show)
        fade->SetVisible(true);
    if (fadeIn)
        fade->StartFadeIn();
    else
        fade->StartFadeOut();
}
