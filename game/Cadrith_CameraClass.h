#pragma once

// CameraClass: the camera "camera0" of the play levels. It follows the
// character named followName horizontally at all times and vertically
// through a dead zone (DeadZoneSM), stays inside the level's bounds, and
// offers a free look (ChangeCamSM): Left Ctrl starts panning with A, D, W
// and S while four arrow sprites mark the screen edges; Left Ctrl again
// glides the camera back to where panning began. While it pans or glides
// back, isPanning is set and the character ignores its keys.
//
// Dead zone, with H the screen height: the character's box (its y plus and
// minus half the frame height of its animation 0) may move inside an inner
// zone (0.25 H above the camera's centre, 0.3 H below) without the camera
// moving; in the band up to the outer zone (0.45 H either way) the camera
// waits 1.5 s, then re-centres; past the outer zone it re-centres at once.
// Re-centring closes 2 x dt of the distance each update and snaps within 1
// unit. Panning moves 6 units per update and the glide back closes 9 x dt
// of the distance per update: both rest on the game's updates of 1/60 s.
//
// Record (Save/Load): the camera's, then ChangeCamSM, then DeadZoneSM, then
// the fields below in their order but for the arrows, then whether the
// level has bounds, so that a loaded camera (a replay's start) follows,
// pans and clamps as the saved one would; the game finds the arrows again
// once the whole game is read (LookUpArrows). Main thread only.

#include "core/Core_Allocator.h"
#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Camera.h"
#include "framework/Orvane_ObjectLink.h"
#include "framework/Orvane_Sprite.h"
#include "framework/Orvane_StateMachine.h"

#include <cstdint>

class CharacterClass;

class CameraClass : public Orvane::Camera {
public:
    using Machine = Orvane::StateMachine<CameraClass>;

    // Per update, not per second.
    static constexpr float PanStep = 6.0f;
    // Arrows stand this share of the screen's width or height from the centre.
    static constexpr double ArrowDistance = 0.43;

    // Level bounds by the current level's index; indices without a row
    // (the menus, the splash and end screens) have no bounds.
    struct LevelBounds {
        std::int32_t levelIndex;
        std::int32_t maxX; // world units
        std::int32_t maxY;
    };
    static constexpr LevelBounds BoundsTable[] = {
        {.levelIndex = 2, .maxX = 2208, .maxY = 960},  // "level_Tutorial1"
        {.levelIndex = 3, .maxX = 3040, .maxY = 1472}, // "level_Tutorial2"
        {.levelIndex = 4, .maxX = 1856, .maxY = 1280}, // "level_Tutorial3"
        {.levelIndex = 5, .maxX = 1312, .maxY = 1024}, // "level_Tutorial4"
        {.levelIndex = 6, .maxX = 3200, .maxY = 2528}, // "level1"
        {.levelIndex = 7, .maxX = 3200, .maxY = 2080}, // "level2"
        {.levelIndex = 8, .maxX = 3104, .maxY = 2112}, // "level3"
    };

    // fieldOfView: vertical, degrees; both machines built.
    explicit CameraClass(float fieldOfView = DefaultFieldOfView);
    ~CameraClass() override;

    // --- Replaced operations.
    CameraClass* Clone() override;
    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "CameraClass"; }
    std::uint32_t GetSize() const override { return sizeof(CameraClass); }
    // Follows "character"; margins from the screen height; the bounds of
    // the current level; the arrows looked up. No script hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // Nothing while the level is paused; else follow (x, then the dead
    // zone) unless panning, clamp, ChangeCamSM, place the arrows.
    void Update(float dt) override;

    // --- Own operations.
    // Into the level's bounds (the maximum tested before the minimum); an
    // arrow at a reached bound is hidden. Nothing in a level without bounds.
    void ClampToLevel();
    void PlaceArrows();
    // A, D, W and S held move 6 units each way, then ClampToLevel.
    void PanWithKeys(float dt);

    // --- Conditions and callbacks of ChangeCamSM.
    bool CanStartPanning(float dt);
    bool CanStopPanning(float dt);
    void HideArrows(float dt);
    void GlideBack(float dt);
    void StartPanning(float dt);
    void UpdatePanning(float dt);
    void StopPanning(float dt);

    // --- Conditions and callbacks of DeadZoneSM (the followed character's
    // box against the camera's y).
    bool InsideInnerZone(float dt);
    bool OutsideInnerZone(float dt);
    bool OutsideOuterZone(float dt);
    bool IsCentred(float dt);
    bool Always(float dt);
    void AdjustCam(float dt);
    void SnapToCharacter(float dt);

    Machine* GetChangeCamSM() const { return changeCamSM.Get(); }
    Machine* GetDeadZoneSM() const { return deadZoneSM.Get(); }
    bool HasLevelBounds() const { return hasLevelBounds; }
    // The four arrow sprites by name ("arrowleft", "arrowright", "arrowup",
    // "arrowdown"): at the start, and again after a load.
    void LookUpArrows();

    // --- Fields, in the system's order.
    std::uint8_t isPanning = 0; // from the start of panning to the end of the glide back
    Core::String followName;    // the character followed
    // Not counted (the level holds them); an arrow that dies reads as missing.
    Orvane::ObjectLink<Orvane::Sprite> arrowLeft;
    Orvane::ObjectLink<Orvane::Sprite> arrowRight;
    Orvane::ObjectLink<Orvane::Sprite> arrowUp;
    Orvane::ObjectLink<Orvane::Sprite> arrowDown;
    std::int32_t levelMaxX = 0;
    std::int32_t levelMinY = 0;
    std::int32_t levelMaxY = 0;
    std::int32_t levelMinX = 0;
    std::int32_t innerTop = 0; // 0.25 H
    std::int32_t outerTop = 0; // 0.45 H
    float savedY = 0.0f;       // where panning began
    float savedX = 0.0f;
    std::int32_t innerBottom = 0; // 0.3 H
    std::int32_t outerBottom = 0; // 0.45 H
    std::uint8_t isReturning = 0; // the glide back runs

protected:
    // The camera part copied; both machines cloned and handed to the copy;
    // followName starts empty.
    CameraClass(const CameraClass& source);

private:
    void BuildMachines();
    void SetArrowsVisible(bool visible);
    // The followed character's box; false without one.
    bool CharacterBox(float& top, float& bottom, float& centre) const;

    Core::Ref<Machine> changeCamSM;
    Core::Ref<Machine> deadZoneSM;
    // The character followed in this update (null outside Update): found
    // by name at its start and dropped at its end, so it never outlives the
    // update in which nothing is freed.
    CharacterClass* followed = nullptr;
    bool hasLevelBounds = false;
};

// The first CameraClass named name in the current level (layers in index
// order, objects in filing order), or null.
CameraClass* FindCameraByName(const Core::String& name);
