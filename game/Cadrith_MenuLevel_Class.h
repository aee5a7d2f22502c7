#pragma once

// MenuLevel_Class: the level class of level 1, "levelMenu", the main menu.
// Its pages are sprites and buttons of its level content under fixed names
// (see the table below); the machine "level_SM" shows, hides and tests
// them, and its current state is the page shown.
//
//   "menu"                            panel: frame 0 main, 1 levels, 2 options
//   "start" "options" "credits" "exit"    main page buttons (items 0 to 3)
//   "tutorial" "one" "two" "three" "back" level page buttons (items 0 to 4);
//                                     "back" serves the options page too
//   "mutebox" "fullscrbox"            check boxes (animation 0 off, 2 on)
//   "fullscreen" "mute"               their labels
//   "mutetick" "fullscrtick"          their ticks
//   "creditspage" "creditsback"       credits page and its button
//   "mouse" (MouseSprite), "fade" (FadeClass)
//
// The menu runs in mouse mode (hovering selects, a left click chooses) or
// in keyboard mode (Up and Down move the selection on the main and level
// pages, wrapping; Enter chooses). An arrow key switches to keyboard mode;
// moving the mouse switches back. Escape quits on the main page and
// returns to it from the level, options and credits pages. The level page's buttons choose
// levels 2 ("tutorial"), 6 ("one"), 7 ("two") and 8 ("three"), loaded
// after a 1.0 s fade-out with the music fading.
//
// The machine "level_SM" (Cadrith_MenuLevel_Class_level_SM_StateMachine)
// steps first in each update; the page a click or key opens does its entry
// and its first update in that same frame, so the input that opened it is
// never also taken as a choice on it (enterGuard skips the first update's
// work of the main and options pages).
//
// Record, after the level's: the machine's. The other fields are set again
// by OnStart and the pages' entries. Registered as "MenuLevel_Class". Main
// thread only.

#include "core/Core_Ref.h"
#include "core/Core_String.h"
#include "framework/Orvane_Level.h"
#include "framework/Orvane_StateMachine.h"

#include <cstdint>

class ButtonClass;

class MenuLevel_Class : public Orvane::Level {
public:
    using Machine = Orvane::StateMachine<MenuLevel_Class>;

    // The states of "level_SM", by index.
    enum MenuState : std::int32_t {
        ExitState = 0,           // "EXIT"
        InitialisationState = 1, // "INITIALISATION"
        CreditsState = 2,        // "CREDITS"
        StartState = 3,          // "START"
        MainState = 4,           // "MAIN"
        LevelState = 5,          // "LEVEL"
        TransitionState = 6,     // "TRANSITION"
        OptionsState = 7,        // "OPTIONS"
    };
    // Engine key codes, all tested as gone down in this update.
    static constexpr int DownKey = 35;
    static constexpr int UpKey = 33;
    static constexpr int EnterKey = 9;
    // Items of the main page ("start" to "exit") and of the level page
    // ("tutorial" to "back", stored from LevelPageOffset on).
    static constexpr std::int32_t MainItems = 4;
    static constexpr std::int32_t LevelPageItems = 5;
    static constexpr std::int32_t LevelPageOffset = 4;
    static constexpr std::int32_t ItemCount = MainItems + LevelPageItems;
    // The level indices "tutorial", "one", "two" and "three" choose.
    static constexpr std::int8_t ChosenLevels[] = {2, 6, 7, 8};
    // The fade to a chosen level, in seconds.
    static constexpr float TransitionTime = 1.0f;

    // The level and its machine (for the level builder and the class
    // registry alike).
    MenuLevel_Class();

    Core::File& Save(Core::File& file) override;
    Core::File& Load(Core::File& file) override;
    const char* GetClassName() const override { return "MenuLevel_Class"; }
    std::uint32_t GetSize() const override { return sizeof(MenuLevel_Class); }

    // The check boxes from the display and the volume (read before the
    // volume is reset to 1), the item names, the HUD's cursor off, the
    // cursor's season icons found and shown at frame 1, the credits page
    // hidden, no selection, master volume 1, mouse mode. No script hook
    // runs.
    void OnStart() override;
    void OnEnd() override {}
    // The machine, then the navigation keys and mouse, then the keyboard
    // highlight of the selected item.
    void Update(float dt) override;

    // The arrow keys (mode switch and selection move) and the mouse moving
    // (back to mouse mode, highlights cleared).
    void HandleNavigation();
    // The name of the current page (the machine's current state).
    const Core::String& GetPage() const;

    std::int8_t selectedItem = -1;
    Core::String itemNames[ItemCount];
    std::int8_t previousItem = -1;
    std::uint8_t enterGuard = 0;
    std::int8_t chosenLevel = 0;
    std::uint8_t keyboardMode = 0;
    std::uint8_t mouseMode = 1;
    Core::Ref<Machine> level_SM;

private:
    // Builds "level_SM" (Cadrith_MenuLevel_Class_level_SM_StateMachine.cpp).
    static Core::Ref<Machine> MakeLevelMachine(MenuLevel_Class* owner);

    // The button of an item of the page starting at offset, or null.
    ButtonClass* ItemButton(std::int32_t offset, std::int32_t item) const;
    // The item offset of the keyboard's pages: 0 on "MAIN", 4 on "START",
    // -1 elsewhere.
    std::int32_t PageOffset() const;
    // The keyboard selection moves one item down (+1) or up (-1), wrapping.
    void MoveSelection(std::int32_t step);
    // Hovered and the left button went down in this update; the hover test
    // always runs (it sets the hover frame).
    static bool IsClicked(const char* name);
    static bool IsEnterTriggered();
    bool IsItemChosen(std::int32_t item);

    // --- The machine's callbacks.
    bool Always(float dt);
    bool IsStartChosen(float dt);
    bool IsOptionsChosen(float dt);
    bool IsCreditsChosen(float dt);
    bool IsExitChosen(float dt);
    bool IsEscape(float dt);
    bool IsBackChosen(float dt);
    bool IsLevelChosen(float dt);
    bool IsBackClicked(float dt);
    bool IsCreditsBackClicked(float dt);
    void StartFadeIn(float dt);
    void EnterMain(float dt);
    void UpdateMain(float dt);
    void EnterStart(float dt);
    void EnterCredits(float dt);
    void EnterOptions(float dt);
    void UpdateOptions(float dt);
    void ClearEnterGuard(float dt);
    void StartTransition(float dt);
    void GoToChosenLevel(float dt);
    void ExitGame(float dt);
};
