/*
 * Drives the main menu's pages with the mouse or the keyboard. Update steps level_SM first, whose
 * conditions ask whether an item was chosen and whose callbacks show and hide widgets, and then
 * lets HandleNavigation move the selection for the next update. selectedItem and previousItem
 * count within the current page, and PageOffset turns them into positions in the name table.
 * keyboardMode and mouseMode are opposite flags that decide which input may choose. A chosen level
 * waits in chosenLevel until GoToChosenLevel asks the game for it.
 */
#include "game/Cadrith_MenuLevel_Class.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "game/Cadrith_ButtonClass.h"
#include "game/Cadrith_FadeClass.h"
#include "game/Cadrith_MenuActions.h"
#include "game/Cadrith_MouseSprite.h"
#include "game/Cadrith_MyGame.h"
#include "gui/Gui_HUD.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"

namespace MenuLevelDetail {
Core::ClassRegistration registration("MenuLevel_Class", &Core::CreateInstance<MenuLevel_Class>);

// The order is part of the logic: the main page's four items come first, since the tests from
// IsStartChosen to IsExitChosen use 0 to 3, then the level page's from LevelPageOffset, ending
// with "back".
constexpr const char* ItemNames[MenuLevel_Class::ItemCount] = {
    "start", "options", "credits", "exit", "tutorial", "one", "two", "three", "back"};
// Check boxes: animation 0 unticked, 2 ticked.
constexpr std::int32_t BoxOff = 0;
constexpr std::int32_t BoxOn = 2;
// The panel's frame for each page.
constexpr std::int32_t MainPanel = 0;
constexpr std::int32_t LevelPanel = 1;
constexpr std::int32_t OptionsPanel = 2;

void SetVisible(const char* name, bool visible) {
    if (Orvane::GameObject* object = FindGameObjectByName(name))
        object->SetVisible(visible);
}

void SetVisible(std::initializer_list<const char*> names, bool visible) {
    for (const char* name : names)
        SetVisible(name, visible);
}

void SetPanelFrame(std::int32_t frame) {
    if (Orvane::Sprite* menu = FindSpriteByName("menu"))
        menu->SetCurrentFrameIndex(frame, false);
}

void StartOverlayFadeIn() {
    if (FadeClass* fade = FindFadeByName("fade"))
        fade->StartFadeIn();
}

bool IsFullScreen() {
    const Orvane::Game* game = GetGame();
    return game != nullptr && game->IsFullScreen();
}

// Exactly 1: any other volume counts as muted.
bool IsMuted() {
    const Orvane::Game* game = GetGame();
    return game != nullptr && game->GetMasterVolume() != 1.0f;
}

void SetMasterVolume(float volume) {
    if (Orvane::Game* game = GetGame())
        game->SetMasterVolume(volume);
}
} // namespace MenuLevelDetail

MenuLevel_Class::MenuLevel_Class() : level_SM(MakeLevelMachine(this)) {}

Core::File& MenuLevel_Class::Save(Core::File& file) {
    Orvane::Level::Save(file);
    level_SM->Save(file);
    return file;
}

Core::File& MenuLevel_Class::Load(Core::File& file) {
    Orvane::Level::Load(file);
    if (file.Failed())
        return file;
    level_SM->Load(file);
    return file;
}

void MenuLevel_Class::OnStart() {
    using namespace MenuLevelDetail;
    if (ButtonClass* box = FindButtonByName("fullscrbox"))
        box->SetCurrentAnimationIndex(IsFullScreen() ? BoxOn : BoxOff, true);
    // From the volume the game had before the menu resets it below.
    if (ButtonClass* box = FindButtonByName("mutebox"))
        box->SetCurrentAnimationIndex(IsMuted() ? BoxOn : BoxOff, true);
    // itemNames is the member ItemButton reads; the choice tests read the constant table ItemNames
    // directly, so both must hold the same order.
    for (std::int32_t item = 0; item < ItemCount; ++item)
        itemNames[item] = ItemNames[item];
    if (GUI::HUD* hud = GUI::HUD::GetInstance())
        hud->ShowCursor(false);
    if (MouseSprite* mouse = FindMouseSpriteByName("mouse")) {
        mouse->FindSeasonIcons();
        mouse->showSeasonIcons = 0;
        mouse->SetSeasonIconsFrame(1);
    }
    SetVisible("creditspage", false);
    enterGuard = 0;
    selectedItem = -1;
    previousItem = -1;
    MenuLevelDetail::SetMasterVolume(1.0f);
    keyboardMode = 0;
    mouseMode = 1;
}

void MenuLevel_Class::Update(float dt) {
    // Stepped before the navigation, so Enter acts on the item that was selected when the update
    // began. In keyboard mode, Down and Enter in the same update choose the old item, not the next
    // one.
    level_SM->Update(dt);
    HandleNavigation();

    const std::int32_t offset = PageOffset();
    // Mouse mode, no selection and pages without a list of items (PageOffset -1) get no highlight
    // from here.
    if (keyboardMode == 0 || selectedItem < 0 || offset < 0)
        return;
    // The old item is cleared before the new one is marked, so an item that is both ends up
    // marked.
    if (previousItem >= 0)
        if (ButtonClass* previous = ItemButton(offset, previousItem)) {
            previous->isSelected = 0;
            previous->SetCurrentFrameIndex(0, false);
        }
    if (ButtonClass* selected = ItemButton(offset, selectedItem))
        selected->isSelected = 1;
}

const Core::String& MenuLevel_Class::GetPage() const {
    return level_SM->GetCurrentStateName();
}

std::int32_t MenuLevel_Class::PageOffset() const {
    const Core::String& page = GetPage();
    if (page == "MAIN")
        return 0;
    if (page == "START")
        return LevelPageOffset;
    return -1;
}

ButtonClass* MenuLevel_Class::ItemButton(std::int32_t offset, std::int32_t item) const {
    const std::int32_t index = offset + item;
    // item is tested apart from index: on the level page item -1 would otherwise give
    // LevelPageOffset - 1, the entry just before this page's first.
    if (item < 0 || index < 0 || index >= ItemCount)
        return nullptr;
    return FindButtonByName(itemNames[index]);
}

void MenuLevel_Class::MoveSelection(std::int32_t step) {
    const std::int32_t offset = PageOffset();
    if (offset < 0)
        return;
    // With four items last is 3: Down from 3 gives 0 with previousItem 3, Up from 0 gives 3 with
    // previousItem 0, and Down from no selection (-1) gives 0. previousItem is the item Update has
    // to unmark.
    const std::int32_t last = (offset == 0 ? MainItems : LevelPageItems) - 1;
    if (step > 0) {
        if (selectedItem == last) {
            previousItem = static_cast<std::int8_t>(last);
            selectedItem = 0;
        } else {
            previousItem = selectedItem;
            selectedItem = static_cast<std::int8_t>(selectedItem + 1);
        }
    } else if (selectedItem == 0) {
        selectedItem = static_cast<std::int8_t>(last);
        previousItem = 0;
    } else if (selectedItem < 0) {
        // Nothing selected yet (a page entered by keyboard): Up selects the
        // last item instead of walking into negative items.
        previousItem = -1;
        selectedItem = static_cast<std::int8_t>(last);
    } else {
        previousItem = selectedItem;
        selectedItem = static_cast<std::int8_t>(selectedItem - 1);
    }
    // A selection beyond this page's items (left from the longer level
    // page) starts again at the top.
    if (selectedItem > last)
        selectedItem = 0;
}

void MenuLevel_Class::HandleNavigation() {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    for (const int key : {DownKey, UpKey}) {
        if (keyboard == nullptr || !keyboard->IsTriggered(key))
            continue;
        if (mouseMode != 0) {
            keyboardMode = 1;
            mouseMode = 0;
            // In mouse mode UpdateMain may already have stored the item last hovered, and the
            // keyboard then carries on from there.
            if (selectedItem == -1)
                selectedItem = 0;
        }
        if (keyboardMode != 0)
            MoveSelection(key == DownKey ? 1 : -1);
    }

    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    if (mouse != nullptr && mouse->IsMoved() && keyboardMode != 0) {
        keyboardMode = 0;
        mouseMode = 1;
        // Both marks go at once, because Update stops highlighting in mouse mode and would not
        // clear them. selectedItem itself is kept.
        const std::int32_t offset = PageOffset();
        if (offset >= 0) {
            if (ButtonClass* previous = ItemButton(offset, previousItem))
                previous->isSelected = 0;
            if (ButtonClass* selected = ItemButton(offset, selectedItem))
                selected->isSelected = 0;
        }
    }
}

bool MenuLevel_Class::IsClicked(const char* name) {
    ButtonClass* button = FindButtonByName(name);
    if (button == nullptr || !button->IsMouseOver())
        return false;
    const Input::Mouse* mouse = Input::Mouse::GetInstance();
    return mouse != nullptr && mouse->IsTriggered(0);
}

bool MenuLevel_Class::IsEnterTriggered() {
    const Input::Keyboard* keyboard = Input::Keyboard::GetInstance();
    return keyboard != nullptr && keyboard->IsTriggered(EnterKey);
}

// item is a position in the whole table, which equals selectedItem on the main page alone, where
// the offset is 0. The mode tests keep Enter from choosing a leftover selection while the mouse is
// in use.
bool MenuLevel_Class::IsItemChosen(std::int32_t item) {
    if (mouseMode != 0 && IsClicked(MenuLevelDetail::ItemNames[item]))
        return true;
    if (keyboardMode != 0 && selectedItem == item && IsEnterTriggered()) {
        if (ButtonClass* button = FindButtonByName(MenuLevelDetail::ItemNames[item])) {
            // Unmarked now, since after the page change Update looks up the new page's items and
            // no longer reaches this one.
            button->isSelected = 0;
            button->SetCurrentFrameIndex(0, false);
        }
        return true;
    }
    return false;
}

bool MenuLevel_Class::Always(float) {
    return true;
}

bool MenuLevel_Class::IsStartChosen(float) {
    return IsItemChosen(0);
}

bool MenuLevel_Class::IsOptionsChosen(float) {
    return IsItemChosen(1);
}

bool MenuLevel_Class::IsCreditsChosen(float) {
    return IsItemChosen(2);
}

bool MenuLevel_Class::IsExitChosen(float) {
    return IsItemChosen(3);
}

bool MenuLevel_Class::IsEscape(float) {
    return IsEscapeTriggered();
}

bool MenuLevel_Class::IsBackChosen(float) {
    if (mouseMode != 0 && IsClicked("back"))
        return true;
    // "back" is the level page's last item, after the four levels.
    if (keyboardMode != 0 && selectedItem == LevelPageItems - 1 && IsEnterTriggered()) {
        if (ButtonClass* back = FindButtonByName("back"))
            back->isSelected = 0;
        return true;
    }
    return false;
}

bool MenuLevel_Class::IsLevelChosen(float) {
    if (mouseMode != 0) {
        // Just the four levels are tested, so "back" is left to IsBackChosen. The choice is stored
        // because the level is requested later, from another callback: item 2 of the page stores
        // ChosenLevels[2].
        for (std::int32_t item = 0; item < 4; ++item)
            if (IsClicked(MenuLevelDetail::ItemNames[LevelPageOffset + item])) {
                chosenLevel = ChosenLevels[item];
                return true;
            }
    } else if (keyboardMode != 0 && selectedItem >= 0 && selectedItem < 4 && IsEnterTriggered()) {
        chosenLevel = ChosenLevels[selectedItem];
        return true;
    }
    return false;
}

bool MenuLevel_Class::IsBackClicked(float) {
    // Answers to the mouse in either mode; a page such as the options has no keyboard selection,
    // as PageOffset gives -1 there.
    return IsClicked("back");
}

bool MenuLevel_Class::IsCreditsBackClicked(float) {
    return IsClicked("creditsback");
}

void MenuLevel_Class::StartFadeIn(float) {
    MenuLevelDetail::StartOverlayFadeIn();
}

void MenuLevel_Class::EnterMain(float) {
    using namespace MenuLevelDetail;
    // Coming back to the main page starts over in mouse mode. EnterStart clears the selection but
    // leaves the mode, so a keyboard user's next Down there goes from -1 to item 0.
    previousItem = -1;
    selectedItem = -1;
    keyboardMode = 0;
    mouseMode = 1;
    SetPanelFrame(MainPanel);
    MenuLevelDetail::SetVisible({"start", "exit", "options", "credits"}, true);
    MenuLevelDetail::SetVisible({"back", "tutorial", "one", "two", "three", "mutebox", "fullscrbox",
                                 "fullscreen", "mute", "creditspage", "creditsback", "mutetick",
                                 "fullscrtick"},
                                false);
    // Makes the first UpdateMain after the entry do nothing but clear the guard.
    enterGuard = 1;
}

void MenuLevel_Class::UpdateMain(float) {
    if (enterGuard != 0) {
        enterGuard = 0;
        return;
    }
    // A mouse resting on a button must not take the selection from the keyboard.
    if (mouseMode == 0)
        return;
    for (std::int32_t item = 0; item < MainItems; ++item) {
        ButtonClass* button = FindButtonByName(MenuLevelDetail::ItemNames[item]);
        if (button != nullptr && button->IsMouseOver())
            selectedItem = static_cast<std::int8_t>(item);
    }
}

void MenuLevel_Class::EnterStart(float) {
    using namespace MenuLevelDetail;
    previousItem = -1;
    selectedItem = -1;
    SetPanelFrame(LevelPanel);
    MenuLevelDetail::SetVisible({"start", "exit", "options", "credits"}, false);
    MenuLevelDetail::SetVisible({"back", "tutorial", "one", "two", "three"}, true);
    MenuLevelDetail::SetVisible(
        {"mutebox", "fullscrbox", "creditspage", "creditsback", "mutetick", "fullscrtick"}, false);
    enterGuard = 1;
}

void MenuLevel_Class::EnterCredits(float) {
    MenuLevelDetail::StartOverlayFadeIn();
    MenuLevelDetail::SetVisible({"start", "exit", "options", "credits", "fullscreen", "mute",
                                 "back", "mutetick", "fullscrtick"},
                                false);
    MenuLevelDetail::SetVisible({"creditspage", "creditsback"}, true);
    enterGuard = 1;
}

void MenuLevel_Class::EnterOptions(float) {
    using namespace MenuLevelDetail;
    // The ticks are set from the game's state at each entry, since the other pages hide them.
    MenuLevelDetail::SetVisible("fullscrtick", IsFullScreen());
    MenuLevelDetail::SetVisible("mutetick", IsMuted());
    SetPanelFrame(OptionsPanel);
    MenuLevelDetail::SetVisible({"start", "exit", "options", "credits"}, false);
    MenuLevelDetail::SetVisible({"back", "mutebox", "fullscrbox", "fullscreen", "mute"}, true);
    MenuLevelDetail::SetVisible({"creditspage", "creditsback"}, false);
    enterGuard = 1;
}

void MenuLevel_Class::UpdateOptions(float) {
    using namespace MenuLevelDetail;
    // Skips one update, so a box does not answer to input from the update that brought the page
    // up.
    if (enterGuard != 0) {
        enterGuard = 0;
        return;
    }
    if (IsClicked("fullscrbox")) {
        if (Orvane::Game* game = GetGame())
            game->AutoToggleFullScreen();
        MenuLevelDetail::SetVisible("fullscrtick", IsFullScreen());
    }
    if (IsClicked("mutebox")) {
        // Taken before the volume changes, as IsMuted would answer the opposite afterwards. From
        // 1.0 it is true: the volume goes to 0 and the tick appears. From 0 it is false: the
        // volume returns to 1.0 and the tick goes.
        const bool unmuted = !IsMuted();
        MenuLevelDetail::SetMasterVolume(unmuted ? 0.0f : 1.0f);
        MenuLevelDetail::SetVisible("mutetick", unmuted);
    }
}

void MenuLevel_Class::ClearEnterGuard(float) {
    enterGuard = 0;
}

void MenuLevel_Class::StartTransition(float) {
    StartFadeOut();
}

void MenuLevel_Class::GoToChosenLevel(float) {
    // The level is the one IsLevelChosen stored, so that condition must have held first.
    if (Orvane::Game* game = GetGame())
        game->GoToLevel(chosenLevel);
}

void MenuLevel_Class::ExitGame(float) {
    if (Orvane::Game* game = GetGame())
        game->Exit();
}
