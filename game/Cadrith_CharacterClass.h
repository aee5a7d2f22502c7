#pragma once

// CharacterClass: the player character. A sprite with a rigid body and a
// collision object, driven by the keyboard: A and D walk, Space jumps, W and
// S climb vines; mushrooms bounce it, leaves cushion its falls, spikes,
// water and falls of more than maxFallHeight kill it, and it respawns at the
// level's "start" marker.
//
// Every update reads the keys, looks at what the last collision pass
// touched, then runs its three machines in the order movementSM, deadSM,
// animationSM (their builders are in the Cadrith_CharacterClass_*SM_*
// files). The machines turn the update's requests into forces: on the
// ground a weak gravity of 1 plus the movement force, in the air a gravity
// of gravityStrength plus the movement force; the movement force is a
// constant force living 1/85 s, so at 60 updates a second it acts for
// exactly one physics step.
//
// The level content gives the character six animations in this order:
// 0 STAND, 1 WALK, 2 PUSH, 3 PULL, 4 JUMP, 5 CLIMB (the boxes set PUSH and
// PULL). Several behaviours move by fixed amounts per update (climbing 4.0
// units, the horizontal damping by 1.41): they rest on the game's updates of
// 1/60 s, whatever the frame rate.
//
// Units: world units (a tile is 32), y up; forces in the physics engine's
// units (the game's force scale is 15). Fields are public: the machines'
// conditions, the boxes and the collision-pair filter read them.
//
// Record (Save/Load): the sprite's, then movementSM, animationSM and deadSM,
// each the machine's own record, then the fields below in their order (4
// bytes for integers and floats, 1 for bytes, 8 for savedVelocity), so that
// a loaded character (a replay's start) moves on as the saved one would.
// Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_SpriteAnimation.h"
#include "framework/Orvane_StateMachine.h"
#include "math/Math_Vector2D.h"

#include <cstdint>

class CharacterClass : public Orvane::Sprite {
public:
    using Machine = Orvane::StateMachine<CharacterClass>;

    // The animation indices the level content gives every character.
    enum Animation : std::int32_t {
        AnimationStand = 0,
        AnimationWalk = 1,
        AnimationPush = 2,
        AnimationPull = 3,
        AnimationJump = 4,
        AnimationClimb = 5,
    };
    // The states of movementSM and deadSM by index, as their builders make
    // them and saved games hold them.
    enum MovementState : std::int32_t {
        MovementLevel = 0,
        MovementEnd = 1,
        MovementInTheAir = 2,
        MovementOnGround = 3,
    };
    enum LifeState : std::int32_t {
        LifeAlive = 0,
        LifeRespawn = 1,
        LifeDead = 2,
    };

    // The time to live of the movement force: 1/85 s, one physics step at
    // 60 updates a second.
    static constexpr float MoveForceTimeToLive = 0.0117647061f;
    // Per update, not per second.
    static constexpr float ClimbStep = 4.0f;
    // The horizontal velocity is divided by this once per update (1.41 in
    // single precision, widened).
    static constexpr double HorizontalDamping = static_cast<double>(1.41f);
    // A vine jump keeps this share of jumpStrength (0.7 in single
    // precision, widened: 2800 x it + 100 truncates to 2059).
    static constexpr double VineJumpShare = static_cast<double>(0.7f);
    // A vine is climbed along its x + this.
    static constexpr float VineCentreOffset = 16.0f;
    // The character is drawn over the other pictures of its depth (the
    // boxes it pushes stand at its z 0.3), whichever was made first.
    static constexpr std::int8_t OrderAmongItsDepth = 1;

    // The registry's character: no drawable until Load; machines built.
    CharacterClass();
    // The level content's character; machines built.
    explicit CharacterClass(const Core::Vector<Core::Ref<Orvane::SpriteAnimation>>& animations);
    ~CharacterClass() override;

    // --- Replaced operations.
    CharacterClass* Clone() override;
    // The sprite's record, then movementSM, animationSM, deadSM, then the
    // fields.
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "CharacterClass"; }
    std::uint32_t GetSize() const override { return sizeof(CharacterClass); }
    // Sets the fields to their start values (see the fields); no script
    // hook runs. isClimbing and isClimbingDown are left alone.
    void OnStart() override;
    void OnEnd() override {}
    // The per-update driver: clear the requests; while paused only remove
    // the forces; else input, tile contacts, water, bounce, movementSM,
    // deadSM, horizontal damping, animationSM. No script hook runs.
    void Update(float dt) override;

    // --- Own operations.
    // Keys to movement requests; nothing while the camera "camera0" pans or
    // the character is dead.
    void HandleInput();
    // Vine, mushroom, leaves and spikes from the last collision pass.
    void CheckTileContacts();
    // Drowning in a touched "water" map: the character drowns while it is
    // more than 24 below the foot of the top cell of the water standing in
    // the column under it (StandingWaterRows: the run of visible cells from
    // the map's foot; a full column counts one row higher, 24 below its
    // top), and at least 16 above the map's foot.
    void CheckWater();
    // The mushroom bounce: still, then an upward request of 3600.
    void Bounce();
    // Only when jumpLocked is clear: an upward request of gravity + strength,
    // the lock set, the sound "jump" played.
    void Jump(float strength);
    // Off the vine sideways (ignores jumpLocked).
    void JumpOffVine(bool right);
    // Hangs on the vine last touched, at its x + 16.
    void StartClimbing();
    // Remove all forces; gravity unless climbing.
    void ResetForces();
    // This update's movement force, for one physics step.
    void ApplyMoveForce();
    // Fall-height tracking: a fall starts when the character first moves
    // down in the air and counts from the highest point of the flight.
    void DetectFall();
    void CheckLanding();
    // Clears the transient flags; always false.
    bool ResetState();
    // From its death until the respawn puts it at the flag the character
    // is out of play: no key acts for it (its own, nor those the boxes and
    // signs read for it), and it ends no level (a drowned body that sinks
    // into the portal finishes nothing). The rest of the world meets its
    // body as it meets the character.
    bool IsOutOfPlay() const { return isDead != 0; }
    // Freezes (velocity kept, animation paused) and unfreezes.
    void SetPaused(bool paused);

    // --- Conditions of the machines.
    bool IsDead(float dt);
    bool IsClimbing(float dt);
    bool IsWalking(float dt);
    bool IsNotWalking(float dt);
    bool IsJumpRequested(float dt);
    bool IsLeavingVineWithoutJump(float dt);
    bool IsLeavingVineWithJump(float dt);
    bool IsJumpStarting(float dt);
    bool IsJumpOver(float dt);
    // Standing on a static segment of user id 0 whose first record's first
    // normal points up (y > 0.7), else on a sprite's segment of user id 0.
    bool IsOnGround(float dt);
    // What movementSM lands on: IsOnGround, unless a jump (Space in the
    // air's first tenth of a second, or off a vine) leaves the ground in
    // this very update. The ground would take that jump's force under its
    // weak pull for a tenth of a second, a jump far higher than any other;
    // in the air it is the jump every other update gives. A mushroom's
    // bounce lands as it always does.
    bool IsLanding(float dt);
    // Touching no segment of user id 0 at all: a steep wall of id 0 is
    // neither on nor off the ground.
    bool IsOffGround(float dt);
    bool IsAtLevelEnd(float dt);
    // Whether the screen's fade is the character's machines' now: from its
    // death until the respawn puts it at the flag (the fade goes dark, and
    // the respawn brings the picture back), and once it has reached the
    // level's end (the fade goes dark into the next level). Frozen by a
    // pause, they would leave the screen dark.
    bool HoldsTheScreenFade() const;
    // What movementSM leaves the level on: IsAtLevelEnd, in play only.
    bool IsAtLevelEndInPlay(float dt);
    bool Always(float dt);

    // --- Callbacks of the machines.
    void ShowClimb(float dt);
    void ShowStand(float dt);
    void ShowWalk(float dt);
    void ShowJump(float dt);
    void FadeInScreen(float dt);
    void FadeOutScreen(float dt);
    // Dead's exit: the character at the flag "start" (position and previous
    // position), at rest, no force on it; the transient flags cleared.
    void RespawnAtStart(float dt);
    // No force left of the death and the transient flags cleared; then the
    // body is given what a living character has in the air, which it is at
    // the flag (a few units above the floor there): the air's gravity, and
    // movementSM switched to InTheAir at its next update, so that it drops
    // onto the floor and lands as after any fall.
    void ClearAfterRespawn(float dt);
    void GoToNextLevel(float dt);
    void EnterAir(float dt);
    void UpdateAir(float dt);
    void LeaveAir(float dt);
    void EnterGround(float dt);
    void UpdateGround(float dt);
    void EnterLevelEnd(float dt);
    void UpdateLevelEnd(float dt);

    Machine* GetMovementSM() const { return movementSM.Get(); }
    Machine* GetAnimationSM() const { return animationSM.Get(); }
    Machine* GetDeadSM() const { return deadSM.Get(); }

    // --- Fields, in the system's order. Bytes are 0 or 1.
    std::int32_t moveForceX = 0; // this update's horizontal force; cleared each update
    std::int32_t moveForceY = 0; // this update's upward force; cleared each update
    std::int32_t walkSpeed = 300;
    std::int32_t gravityStrength = 100; // airborne gravity; added to every upward force
    std::int32_t jumpStrength = 2800;
    std::uint8_t isWalking = 0;    // a walk key was held in this update
    std::uint8_t isFacingLeft = 0; // the last walk key held was A
    std::uint8_t isAirborne = 0;   // from entering InTheAir until entering OnGround
    std::uint8_t jumpRequested = 0; // an upward force was requested in this update
    std::uint8_t isClimbing = 0;
    std::uint8_t canClimb = 0;   // touching a vine cell in its spring state
    std::uint8_t onMushroom = 0; // touching a mushroom cell in its spring state
    std::int32_t bounceStrength = 3500;
    // Climbing and S held in this update (the collision-pair filter lets the
    // character through one-way floors then).
    std::uint8_t isClimbingDown = 0;
    float maxFallHeight = 600.0f; // a longer fall kills; exactly this does not
    std::uint8_t isDead = 0;
    std::uint8_t isFalling = 0; // the vertical velocity turned negative since the last landing
    float fallStartY = 0.0f;
    std::uint8_t onLeaves = 0; // touching a sprite named "leaves"
    std::uint8_t isPaused = 0;
    Math::Vector2D savedVelocity; // kept while paused
    std::uint8_t jumpLocked = 0;  // 1 forbids a jump
    float airTime = 0.0f;         // seconds since entering InTheAir

protected:
    // The sprite part copied; each machine cloned and handed to the copy.
    // The fields are not copied: OnStart sets them.
    CharacterClass(const CharacterClass& source);

private:
    void BuildMachines();
    // The fade "fade" shown (when show) and fading in or out; nothing when
    // the level has none.
    void StartScreenFade(bool fadeIn, bool show);

    Core::Ref<Machine> movementSM;
    Core::Ref<Machine> animationSM;
    Core::Ref<Machine> deadSM;
};

// The first CharacterClass (or derived) named name in the current level
// (layers in index order, objects in filing order), or null.
CharacterClass* FindCharacterByName(const Core::String& name);
