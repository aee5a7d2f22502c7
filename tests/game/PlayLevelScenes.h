#pragma once

// Fixtures of the play-level and selection-box tests: a play level
// (GameLevel_Class) as the level content builds it, with the selection box,
// its corners and sounds, the pause menu's sprites and buttons on the HUD
// layer, both cursors and the overlay; and the mouse in world and screen
// coordinates (the fixture's camera stands at the origin, so the world and
// the screen coordinates agree and the client pixel is (x + 400, y + 300)).

#include "CadrithTestSupport.h"
#include "SeasonTestSupport.h"

#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_GameLevel_Class.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_SelectionBox.h"

#include <cmath>
#include <string>
#include <vector>

namespace PlayLevelTest {

using CadrithTest::LevelBuilder;

// Where the level content puts the pause menu's buttons (screen
// coordinates from the centre; each button 32 x 32).
struct ButtonPlace {
    const char* name;
    Math::Point2D at;
};
inline const ButtonPlace MenuButtons[] = {
    {.name = "resume", .at = {0, 150}},      {.name = "exittomain", .at = {0, 100}},
    {.name = "pauseoptions", .at = {0, 50}}, {.name = "restartlevel", .at = {0, 0}},
    {.name = "yes", .at = {-100, -100}},     {.name = "no", .at = {100, -100}},
    {.name = "back", .at = {0, -200}},       {.name = "mutebox", .at = {-200, 0}},
    {.name = "fullscrbox", .at = {200, 0}},
};
inline const char* const MenuLabels[] = {"fullscreen", "mute", "mutetick", "fullscrtick"};
inline const char* const SelectionSounds[] = {
    "slice_click", "slice_release", "slice_remove", "spring", "summer", "fall", "winter"};

class PlayFixture : public SeasonTest::SeasonFixture {
protected:
    // The selection box waiting in layer1 with its four corners and its
    // seven sounds.
    void AddSelectionBox(LevelBuilder& level) {
        for (const char* name : SelectionBox::CornerNames)
            level.AddSprite(name, {-1000, -1000});
        for (const char* name : SelectionSounds)
            level.AddSound(name);
        level.Add(new SelectionBox(LevelBuilder::Animations()), SelectionBox::BoxName);
    }

    // The pause menu on the HUD layer, the overlay, the two cursors and the
    // season icons.
    void AddPauseMenu(LevelBuilder& level) {
        level.Add(new Orvane::Sprite(LevelBuilder::Animations({4})), "menu", level.Hud());
        for (const ButtonPlace& button : MenuButtons)
            level.Add(new ButtonClass(LevelBuilder::Animations()), button.name, level.Hud(),
                      button.at);
        for (const char* name : MenuLabels)
            level.AddSprite(name, level.Hud());
        level.Add(new MouseGUI(LevelBuilder::Animations()), "mouse_gui", level.Hud());
        level.Add(new FadeClass(LevelBuilder::Animations()), "fade", level.Hud());
        level.Add(new MouseSprite(LevelBuilder::Animations()), "mouse");
        for (const char* name : MouseSprite::IconNames)
            level.AddSprite(name, {0, 0}, 2);
    }

    // Plain levels up to index - 1, the play level at index filled by fill
    // (with the box and the menu unless bare), then the game started and
    // the frame run in which the level's objects start.
    void StartPlay(Fill fill = {}, std::uint32_t index = 2, bool bare = false) {
        for (std::uint32_t i = 0; i < index; ++i)
            AddLevel("plain" + std::to_string(i));
        AddLevelOf<GameLevel_Class>("play", [this, fill, bare](LevelBuilder& level) {
            if (!bare) {
                AddSelectionBox(level);
                AddPauseMenu(level);
            }
            if (fill)
                fill(level);
        });
        Start(index);
        Frame();
    }

    GameLevel_Class& Play() { return dynamic_cast<GameLevel_Class&>(*CurrentLevel()); }
    const Core::String& PauseState() { return Play().GetPauseTM()->GetCurrentStateName(); }

    // The mouse at a world point (and a screen point: the camera is at the
    // origin).
    void MoveWorld(Math::Point2D point) {
        MoveMouse(static_cast<int>(std::lround(point.x)) + 400,
                  static_cast<int>(std::lround(point.y)) + 300);
    }
    // A click of button at point: pressed for one frame, released for one.
    void Click(Math::Point2D point, int button = 0) {
        MoveWorld(point);
        HoldButton(button);
        Frame();
        ReleaseButton(button);
        Frame();
    }
    void ClickButton(const char* name) {
        for (const ButtonPlace& place : MenuButtons)
            if (std::string(place.name) == name) {
                Click(place.at);
                return;
            }
        ADD_FAILURE() << "no button " << name;
    }

    // A left drag from press to release: the press, one move, the release
    // and the frame that leaves the release state.
    void Drag(Math::Point2D press, Math::Point2D release) {
        MoveWorld(press);
        HoldButton(0);
        Frame();
        MoveWorld(release);
        Frame();
        ReleaseButton(0);
        Frame();
        Frame();
    }

    // The live selection boxes of layer1, in filing order.
    std::vector<SelectionBox*> Boxes() {
        Core::Vector<Orvane::GameObject*> found;
        Layer1().GetGameObjects(SelectionBox::BoxName, found);
        std::vector<SelectionBox*> boxes;
        for (Orvane::GameObject* object : found)
            if (auto* box = dynamic_cast<SelectionBox*>(object);
                box && !box->IsPendingDestruction())
                boxes.push_back(box);
        return boxes;
    }
    // The box waiting for the next drag.
    SelectionBox* IdleBox() {
        for (SelectionBox* box : Boxes())
            if (box->isDone == 0 && box->GetSm1()->currentState == SelectionBox::IdleState)
                return box;
        return nullptr;
    }

    Orvane::Sound* SoundNamed(const char* name) { return FindSoundByName(name); }
    Orvane::Sprite* Sprite(const char* name) { return FindSpriteByName(name); }
    bool Visible(const char* name) {
        Orvane::Sprite* sprite = Sprite(name);
        EXPECT_NE(sprite, nullptr) << name;
        return sprite != nullptr && sprite->GetVisible();
    }
};

} // namespace PlayLevelTest
