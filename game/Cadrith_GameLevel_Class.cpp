/*
 * Runs a playable level: its list of selection boxes, the pause flag, the volume, and the
 * callbacks and conditions behind the pause menu. Update first lets a left click choose a box and
 * then steps pauseTM, whose states call the Enter and Update methods and whose transitions ask the
 * bool ones. The pages are sets of widgets found by name, so a page's entry has to hide what the
 * page before it showed. The character is frozen and thawed in the conditions, not in the entries.
 */
#include "game/Cadrith_GameLevel_Class.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Core_RecordRanges.h"
#include "framework/Orvane_Sprite.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_CharacterClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MenuActions.h"
#include "game/Cadrith_MouseGUI.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_MyGame.h"
#include "game/Cadrith_SelectionBox.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

#include <algorithm>
#include <limits>

namespace GameLevelDetail {

Core::ClassRegistration registration("GameLevel_Class", &Core::CreateInstance<GameLevel_Class>);

// The pause page's widgets, the options page's and the confirmation's.
constexpr const char* PausePageNames[] = {"resume", "exittomain", "pauseoptions", "restartlevel"};
constexpr const char* OptionsPageNames[] = {"back", "mutebox", "fullscrbox", "fullscreen", "mute"};
constexpr const char* ConfirmNames[] = {"yes", "no"};
// Kept apart from the options page's list because a tick shows a setting: EnterOptions sets each
// one by itself from the game's state.
constexpr const char* TickNames[] = {"mutetick", "fullscrtick"};

void SetVisible(const char* name, bool visible) {
    if (Orvane::Sprite* sprite = FindSpriteByName(name))
        sprite->SetVisible(visible);
}

// N is deduced from the array, so a name added to a list above needs no count changed here.
template <std::size_t N>
void SetVisible(const char* const (&names)[N], bool visible) {
    for (const char* name : names)
        SetVisible(name, visible);
}

void ShowMenuFrame(std::int32_t frame) {
    if (Orvane::Sprite* menu = FindSpriteByName("menu"))
        menu->SetCurrentFrameIndex(frame, true);
}

bool LeftTriggered() {
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse != nullptr && mouse->IsTriggered(GameLevel_Class::LeftButton);
}

// The button of that name was clicked in this update: the mouse over it on
// screen (tested first, so its hover frame follows the mouse) and the left
// button gone down.
bool Clicked(const char* name) {
    ButtonClass* button = FindButtonByName(name);
    return button != nullptr && button->IsMouseOverOnScreen() && LeftTriggered();
}

void SetCursorVisible(bool inWorld) {
    if (MouseGUI* screenCursor = FindMouseGUIByName("mouse_gui"))
        screenCursor->SetVisible(!inWorld);
    if (MouseSprite* worldCursor = FindMouseSpriteByName("mouse"))
        worldCursor->SetVisible(inWorld);
}

void FreezeCharacter(bool frozen) {
    if (CharacterClass* character = FindCharacterByName("character"))
        character->SetPaused(frozen);
}

} // namespace GameLevelDetail

GameLevel_Class* GetCurrentGameLevel() {
    Orvane::Game* game = GetGame();
    return game != nullptr ? dynamic_cast<GameLevel_Class*>(game->GetCurrentLevel()) : nullptr;
}

// The machine gets this as its owner while the level is still being built. That works because its
// initial state is entered at its first update, so no callback runs here.
GameLevel_Class::GameLevel_Class() : pauseTM(BuildPauseTM(this)) {}

// Defined here, where SelectionBox is a complete type; the header only declares it, and destroying
// the list releases references to it.
GameLevel_Class::~GameLevel_Class() = default;

Core::File& GameLevel_Class::Save(Core::File& file) {
    Orvane::Level::Save(file);
    // Load reads in this same order, so a field added here has to be added there at the same
    // place.
    pauseTM->Save(file);
    Core::WriteObjectRefVector(file, selectionBoxes);
    file << selectionsUsed << selectionsAllowed << paused;
    return file;
}

Core::File& GameLevel_Class::Load(Core::File& file) {
    Orvane::Level::Load(file);
    if (file.Failed())
        return file;
    pauseTM->Load(file);
    Core::ReadObjectRefVector(file, selectionBoxes);
    // Only boxes count: a reference of another class reads as null.
    std::erase_if(selectionBoxes, [](const Core::Ref<SelectionBox>& box) { return !box; });
    file >> selectionsUsed >> selectionsAllowed >> paused;
    // The counts are signed bytes that start at 0 and count boxes; the level
    // picks its boxes by a byte-sized index too. The game never holds more
    // boxes than it allows (10).
    if (!file.Failed())
        Core::RequireUsable(file, selectionsUsed >= 0 && selectionsAllowed >= 0 &&
                                      selectionBoxes.size() <= static_cast<std::size_t>(
                                                                   std::numeric_limits<std::int8_t>::max()));
    return file;
}

void GameLevel_Class::OnStart() {
    using namespace GameLevelDetail;
    selectionsAllowed = SelectionsAllowed;
    paused = 0;
    selectionsUsed = 0;
    if (Orvane::Game* game = GetGame())
        if (GUI::HUD* hud = game->GetHUD())
            hud->ShowCursor(false);
    SetUpMouse();
    if (FadeClass* fade = FindFadeByName("fade"))
        fade->StartFadeIn();
    // pauseTM enters GAME only at the first Update, so the widgets are hidden here already. The
    // ticks and the confirmation buttons are left to EnterGame.
    SetVisible("menu", false);
    SetVisible(PausePageNames, false);
    SetVisible(OptionsPageNames, false);
}

void GameLevel_Class::Update(float dt) {
    // Tested before the machine steps, with the flag the last update left. The click on "resume"
    // therefore still finds paused at 1 and cannot also choose a box in the world behind the
    // button.
    if (paused == 0 && GameLevelDetail::LeftTriggered())
        if (const MyGame* game = MyGame::GetInstance())
            ActivateBoxAt(game->GetMouseWorldPosition());
    pauseTM->Update(dt);
}

void GameLevel_Class::AddSelectionBox(SelectionBox* box) {
    selectionBoxes.emplace_back(box);
    ++selectionsUsed;
}

void GameLevel_Class::RemoveSelectionBox(SelectionBox* box) {
    --selectionsUsed;
    // Compares addresses and takes out the first match, which drops the level's reference to it.
    // Later boxes move down one place: with box 2 removed, box 3 answers to index 2.
    const auto found =
        std::find_if(selectionBoxes.begin(), selectionBoxes.end(),
                     [box](const Core::Ref<SelectionBox>& entry) { return entry.Get() == box; });
    if (found != selectionBoxes.end())
        selectionBoxes.erase(found);
}

void GameLevel_Class::ActivateBoxAt(Math::Point2D) {
    std::int8_t chosen = -1;
    // One pass switches off whatever is active and remembers the hit. The flag is tested first
    // because ToggleActive on an inactive box would turn it on. With boxes 2 and 5 both under the
    // mouse, chosen goes from 2 to 5 and box 5 wins. The winner is toggled after the loop, when it
    // has been switched off even if it was the active one before.
    for (std::size_t i = 0; i < selectionBoxes.size(); ++i) {
        SelectionBox* box = selectionBoxes[i].Get();
        if (box->isActive != 0)
            box->ToggleActive();
        if (box->IsMouseInside())
            chosen = static_cast<std::int8_t>(i);
    }
    if (chosen != -1)
        selectionBoxes[static_cast<std::size_t>(chosen)]->ToggleActive();
}

SelectionBox* GameLevel_Class::GetSelectionBox(std::size_t index) const {
    return index < selectionBoxes.size() ? selectionBoxes[index].Get() : nullptr;
}

void GameLevel_Class::SetUpMouse() {
    const Orvane::Game* game = GetGame();
    // The index as a signed byte, as the level's count has it.
    const auto index = static_cast<std::int8_t>(game != nullptr ? game->GetCurrentLevelIndex() : 0);
    // Without a game the index counts as 0 and the icons stay hidden; level 3 hides them too,
    // level 4 shows them.
    const bool show = index > LastLevelWithoutSeasonIcons;
    if (MouseSprite* cursor = FindMouseSpriteByName("mouse")) {
        cursor->FindSeasonIcons();
        cursor->showSeasonIcons = show ? 1 : 0;
    }
}

// --- The machine's callbacks.

void GameLevel_Class::EnterGame(float) {
    using namespace GameLevelDetail;
    paused = 0;
    if (Orvane::Game* game = GetGame())
        if (game->GetMasterVolume() != 0.0f)
            game->SetMasterVolume(PlayVolume);
    SetCursorVisible(true);
    // The options page's widgets are not in these lists: OnStart hides them, and later GAME is
    // entered from PAUSE, whose entry hides them as well.
    SetVisible("menu", false);
    SetVisible(PausePageNames, false);
    SetVisible(TickNames, false);
    SetVisible(ConfirmNames, false);
}

void GameLevel_Class::EnterPause(float) {
    using namespace GameLevelDetail;
    paused = 1;
    // Also runs on the way back from a sub-page. If the mute box raised the volume to 1.0 there,
    // this brings it down to 0.1 again.
    if (Orvane::Game* game = GetGame())
        if (game->GetMasterVolume() != 0.0f)
            game->SetMasterVolume(PausedVolume);
    SetCursorVisible(false);
    ShowMenuFrame(PausePage);
    SetVisible("menu", true);
    SetVisible(PausePageNames, true);
    SetVisible(ConfirmNames, false);
    SetVisible(TickNames, false);
    SetVisible(OptionsPageNames, false);
}

void GameLevel_Class::EnterOptions(float) {
    using namespace GameLevelDetail;
    if (Orvane::Game* game = GetGame()) {
        SetVisible("fullscrtick", game->IsFullScreen());
        SetVisible("mutetick", game->GetMasterVolume() <= 0.0f);
    }
    ShowMenuFrame(OptionsPage);
    SetVisible(PausePageNames, false);
    SetVisible(OptionsPageNames, true);
}

void GameLevel_Class::UpdateOptions(float) {
    using namespace GameLevelDetail;
    Orvane::Game* game = GetGame();
    if (game == nullptr)
        return;
    if (Clicked("fullscrbox")) {
        game->AutoToggleFullScreen();
        SetVisible("fullscrtick", game->IsFullScreen());
    }
    if (Clicked("mutebox")) {
        if (game->GetMasterVolume() == 1.0f) {
            game->SetMasterVolume(0.0f);
            SetVisible("mutetick", true);
        } else {
            game->SetMasterVolume(1.0f);
            SetVisible("mutetick", false);
        }
    }
}

void GameLevel_Class::EnterRestartConfirm(float) {
    using namespace GameLevelDetail;
    ShowMenuFrame(RestartConfirmPage);
    SetVisible(PausePageNames, false);
    SetVisible(TickNames, false);
    SetVisible(ConfirmNames, true);
}

void GameLevel_Class::UpdateRestartConfirm(float) {
    // The state has no transition for "yes": the restart is requested from its update, while
    // EXITCONFIRM uses the same button as a condition.
    if (GameLevelDetail::Clicked("yes"))
        if (Orvane::Game* game = GetGame())
            game->RestartLevel();
}

void GameLevel_Class::EnterExitConfirm(float) {
    using namespace GameLevelDetail;
    ShowMenuFrame(ExitConfirmPage);
    SetVisible(PausePageNames, false);
    SetVisible(TickNames, false);
    SetVisible(ConfirmNames, true);
}

void GameLevel_Class::FadeOutToMenu(float) {
    StartFadeOut();
}

void GameLevel_Class::GoToMainMenu(float) {
    if (Orvane::Game* game = GetGame())
        game->GoToLevel(MainMenuLevel);
}

// --- The machine's conditions.

bool GameLevel_Class::PauseOnEscape(float) {
    if (!IsEscapeTriggered())
        return false;
    if (const CharacterClass* character = FindCharacterByName("character"))
        if (character->HoldsTheScreenFade())
            return false;
    // Done here and not in EnterPause, which also runs on return from a sub-page. A true result is
    // the one way from GAME to PAUSE, so the freeze and the pause go together.
    GameLevelDetail::FreezeCharacter(true);
    return true;
}

bool GameLevel_Class::ResumeOnEscape(float) {
    if (!IsEscapeTriggered())
        return false;
    // EnterGame does not thaw the character, so each condition that leads to GAME has to.
    GameLevelDetail::FreezeCharacter(false);
    return true;
}

bool GameLevel_Class::EscapePressed(float) {
    // No thaw here: this leads from a sub-page back to PAUSE, where the character stays frozen.
    return IsEscapeTriggered();
}

bool GameLevel_Class::PauseOptionsClicked(float) {
    return GameLevelDetail::Clicked("pauseoptions");
}

bool GameLevel_Class::ExitToMainClicked(float) {
    return GameLevelDetail::Clicked("exittomain");
}

bool GameLevel_Class::RestartLevelClicked(float) {
    return GameLevelDetail::Clicked("restartlevel");
}

bool GameLevel_Class::ResumeClicked(float) {
    if (!GameLevelDetail::Clicked("resume"))
        return false;
    GameLevelDetail::FreezeCharacter(false);
    return true;
}

bool GameLevel_Class::BackClicked(float) {
    return GameLevelDetail::Clicked("back");
}

bool GameLevel_Class::YesClicked(float) {
    return GameLevelDetail::Clicked("yes");
}

bool GameLevel_Class::NoClicked(float) {
    return GameLevelDetail::Clicked("no");
}

// Lets the state's minimum time alone decide when TRANSITION is left.
bool GameLevel_Class::Always(float) {
    return true;
}
