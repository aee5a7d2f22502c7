#pragma once

// GameLevel_Class: the level class of every playable level (levels 2 to 8,
// "level_Tutorial1" to "level_Tutorial4" and "level1" to "level3"). It
// counts the selection boxes placed in the level and reactivates one on a
// left click; it runs the pause menu; and it carries the pause flag that the
// season objects, the selection boxes and the camera read (as the
// PausableLevel answer) to stand still while the menu is open.
//
// The pause menu is made of sprites and buttons of the level's HUD layer,
// looked up by name each time they are used; a missing one only skips the
// step that needs it. A button counts as clicked when the mouse is over it
// on screen (which also sets its hover frame) and the left button went down
// in this update.
//
// The machine "pauseTM" (Cadrith_GameLevel_Class_pauseTM_StateMachine.cpp),
// transitions tested in the order listed:
//   GAME         (initial) -> PAUSE on Escape (the character freezes)
//   PAUSE        -> OPTIONS ("pauseoptions"), EXITCONFIRM ("exittomain"),
//                   RESTARTLEVEL ("restartlevel"), GAME on Escape or
//                   "resume" (the character thaws)
//   OPTIONS      -> PAUSE on Escape or "back"; its update serves the full
//                   screen and mute check boxes
//   RESTARTLEVEL -> PAUSE on "no" or Escape; its update restarts the level
//                   on "yes"
//   EXITCONFIRM  -> PAUSE on Escape, TRANSITION on "yes", PAUSE on "no"
//   TRANSITION   -> EXIT after 1.0 s: the screen fades out and the music
//                   stops meanwhile
//   EXIT         the main menu (level 1) is requested.
// The machine runs also while paused (it is the menu); the box clicks only
// while playing.
//
// Volume: while paused an audible game plays at 0.1 and returns to 1.0; a
// muted game (0) stays muted either way. The mute box sets 0 when the volume
// is exactly 1.0 and 1.0 otherwise, so while paused its first click raises
// the volume to 1.0.
//
// Record (Save/Load): the level's, then pauseTM's, then the box list
// (object references), selectionsUsed, selectionsAllowed and paused, so that
// a loaded level (a replay's start) counts and pauses as the saved one did.
//
// Registered as "GameLevel_Class". Main thread only.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_StateMachine.h"
#include "game/Cadrith_PausableLevel.h"
#include "math/Math_Point2D.h"

#include <cstdint>

class SelectionBox;

class GameLevel_Class : public Orvane::Level, public PausableLevel {
public:
    using Machine = Orvane::StateMachine<GameLevel_Class>;

    // The states of "pauseTM", by index.
    enum PauseMenuState : std::int32_t {
        RestartLevelState = 0, // "RESTARTLEVEL"
        ExitState = 1,         // "EXIT"
        ExitConfirmState = 2,  // "EXITCONFIRM"
        TransitionState = 3,   // "TRANSITION"
        OptionsState = 4,      // "OPTIONS"
        PauseState = 5,        // "PAUSE"
        GameState = 6,         // "GAME"
    };
    // The frames of the "menu" panel.
    enum MenuFrame : std::int32_t {
        PausePage = 0,
        RestartConfirmPage = 1,
        OptionsPage = 2,
        ExitConfirmPage = 3,
    };

    // Boxes a level allows at once.
    static constexpr std::int8_t SelectionsAllowed = 10;
    // Seconds the screen fades before the main menu loads.
    static constexpr float TransitionTime = 1.0f;
    // The volume of an audible game behind the pause menu, and in play.
    static constexpr float PausedVolume = 0.1f;
    static constexpr float PlayVolume = 1.0f;
    // The level of the main menu.
    static constexpr std::int32_t MainMenuLevel = 1;
    // The season icons beside the cursor show from this level index on.
    static constexpr std::int8_t LastLevelWithoutSeasonIcons = 3;
    static constexpr int LeftButton = 0;

    // The level, an empty box list and pauseTM (for the level builders and
    // the class registry alike).
    GameLevel_Class();
    ~GameLevel_Class() override;

    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "GameLevel_Class"; }
    std::uint32_t GetSize() const override { return sizeof(GameLevel_Class); }

    // Counts reset (10 allowed), the system cursor hidden, the in-world
    // cursor set up, the overlay "fade" fading in and the pause page's
    // widgets hidden. No script hook runs.
    void OnStart() override;
    void OnEnd() override {}
    // While playing, a left click chooses the active box under the mouse;
    // then pauseTM steps.
    void Update(float dt) override;

    // PausableLevel: the pause menu is open.
    bool IsPaused() const override { return paused != 0; }

    // --- The selection boxes.
    // Appended; one more used.
    void AddSelectionBox(SelectionBox* box);
    // One fewer used (always), then the first entry of box taken out.
    void RemoveSelectionBox(SelectionBox* box);
    // Every registered box dimmed, then the last one under the mouse (each
    // box tests the mouse itself) made active; elsewhere none stays active.
    // point is where the click landed in the world; the boxes read the
    // mouse themselves, so it only names the click.
    void ActivateBoxAt(Math::Point2D point);
    std::size_t GetSelectionBoxesCount() const { return selectionBoxes.size(); }
    SelectionBox* GetSelectionBox(std::size_t index) const;

    Machine* GetPauseTM() const { return pauseTM.Get(); }

    std::int8_t selectionsUsed = 0;
    std::int8_t selectionsAllowed = SelectionsAllowed;
    std::uint8_t paused = 0;

private:
    // Builds "pauseTM" (Cadrith_GameLevel_Class_pauseTM_StateMachine.cpp).
    static Core::Ref<Machine> BuildPauseTM(GameLevel_Class* owner);

    // The season icons beside the in-world cursor, from level 4 on.
    void SetUpMouse();

    // The machine's callbacks.
    void EnterGame(float dt);
    void EnterPause(float dt);
    void EnterOptions(float dt);
    void UpdateOptions(float dt);
    void EnterRestartConfirm(float dt);
    void UpdateRestartConfirm(float dt);
    void EnterExitConfirm(float dt);
    void FadeOutToMenu(float dt);
    void GoToMainMenu(float dt);

    // The machine's conditions.
    // Escape, unless the character's own machines hold the screen's fade
    // (CharacterClass::HoldsTheScreenFade): a pause would freeze them with
    // the screen dark and the menu unseen under the fade, so Escape waits
    // until the fade has brought the picture back (or the next level).
    bool PauseOnEscape(float dt);
    bool ResumeOnEscape(float dt);
    bool EscapePressed(float dt);
    bool PauseOptionsClicked(float dt);
    bool ExitToMainClicked(float dt);
    bool RestartLevelClicked(float dt);
    bool ResumeClicked(float dt);
    bool BackClicked(float dt);
    bool YesClicked(float dt);
    bool NoClicked(float dt);
    bool Always(float dt);

    // Counted: a box destroyed while registered must not leave a dangling
    // entry behind.
    Core::Vector<Core::Ref<SelectionBox>> selectionBoxes;
    Core::Ref<Machine> pauseTM;
};

// The running game's current level as a play level, or null.
GameLevel_Class* GetCurrentGameLevel();
