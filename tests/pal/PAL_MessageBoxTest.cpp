/*
 * Checks how PAL::ShowMessageBox turns a numbered button set and icon into an SDL message box and
 * the pressed button back into a result. The fixture installs a hook that records the box and then
 * answers with an id and status set beforehand, so a test sets those two globals, shows a box and
 * reads PalTest::LastBox. The last test goes round the hook: it calls the system box directly with
 * the display variables unset and watches standard error and forks.
 */
#include "pal/PAL_MessageBox.h"

#include "PAL_TestSupport.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cstdlib>

#include <atomic>
#include <string>
#include <vector>

namespace {

// A hook that presses a chosen button id (or none, -1) and records the box.
int pressedId = -1;
int failWith = 0;

int PressingHook(const SDL_MessageBoxData* data, int* buttonId) {
    // The recorder stores -1 in *buttonId, so it has to run before the chosen id is written.
    PalTest::RecordingHook(data, buttonId);
    *buttonId = pressedId;
    return failWith;
}

class PalMessageBox : public testing::Test {
protected:
    void SetUp() override {
        // Both globals outlive a test, so they are reset here or one test's press would answer the
        // next one's box.
        pressedId = -1;
        failWith = 0;
        previous = PAL::SetMessageBoxHook(&PressingHook);
    }
    void TearDown() override { PAL::SetMessageBoxHook(previous); }

    PAL::MessageBoxHook previous = nullptr;
};

// labels[i] and results[i] describe the same button, in the order the box shows them.
struct ButtonSetCase {
    int buttons;
    std::vector<std::string> labels;
    std::vector<int> results;
    int closedResult; // what closing the box (Escape) gives
};

TEST_F(PalMessageBox, ButtonSetsMapToSdlButtonsAndBack) {
    // For 34 the box offers OK (32) and Cancel (2), and closing it gives 2. Sets with a Cancel
    // button close to 2; 72 and 272 have none and give 32, although they have no OK button either.
    // 0 and 999 behave like 32.
    const ButtonSetCase cases[] = {
        {34, {"OK", "Cancel"}, {32, 2}, 2},
        {66, {"Retry", "Cancel"}, {64, 2}, 2},
        {72, {"Abort", "Retry", "Ignore"}, {0, 64, 8}, 32},
        {272, {"Yes", "No"}, {256, 16}, 32},
        {274, {"Yes", "No", "Cancel"}, {256, 16, 2}, 2},
        {134, {"Cancel", "Try Again", "Continue"}, {2, 128, 4}, 2},
        {32, {"OK"}, {32}, 32},
        {0, {"OK"}, {32}, 32},
        {999, {"OK"}, {32}, 32},
    };
    for (const ButtonSetCase& set : cases) {
        SCOPED_TRACE(set.buttons);
        for (std::size_t i = 0; i < set.results.size(); ++i) {
            pressedId = set.results[i];
            EXPECT_EQ(PAL::ShowMessageBox("Caption", "Text", 0, set.buttons), set.results[i]);
            const PalTest::RecordedBox& box = PalTest::LastBox();
            EXPECT_EQ(box.labels, set.labels);
            EXPECT_EQ(box.buttonIds, set.results);
            // The first button answers Return.
            EXPECT_TRUE(box.buttonFlags[0] & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT);
        }
        // SDL reports -1 when a box is closed without a button.
        pressedId = -1;
        EXPECT_EQ(PAL::ShowMessageBox("Caption", "Text", 0, set.buttons), set.closedResult);
    }
}

// The expected codes are bare numbers, so a changed value of PAL::Yes or PAL::No fails here.
TEST_F(PalMessageBox, YesAndNoGiveTheirCodes) {
    pressedId = PAL::Yes;
    EXPECT_EQ(PAL::ShowMessageBox("Question", "Go on?", PAL::IconQuestion, 272), 256);
    pressedId = PAL::No;
    EXPECT_EQ(PAL::ShowMessageBox("Question", "Go on?", PAL::IconQuestion, 272), 16);
}

TEST_F(PalMessageBox, AnUnlistedResultOrAFailedBoxGivesOK) {
    pressedId = 4096;
    EXPECT_EQ(PAL::ShowMessageBox("c", "t", 0, PAL::ButtonsYesNo), PAL::OK);
    pressedId = PAL::Cancel; // not a button of Yes/No
    EXPECT_EQ(PAL::ShowMessageBox("c", "t", 0, PAL::ButtonsYesNo), PAL::OK);
    pressedId = PAL::Yes;
    failWith = -1; // the hook could not show the box: nothing was pressed
    // pressedId still holds Yes, so this shows that the failure status outranks the id. The result
    // is then that of a closed box.
    EXPECT_EQ(PAL::ShowMessageBox("c", "t", 0, PAL::ButtonsYesNo), PAL::OK);
    EXPECT_EQ(PAL::ShowMessageBox("c", "t", 0, PAL::ButtonsYesNoCancel), PAL::Cancel);
}

TEST_F(PalMessageBox, IconKindsAndTexts) {
    const struct {
        int icon;
        Uint32 flags;
    } cases[] = {
        {1, SDL_MESSAGEBOX_INFORMATION},
        {2, SDL_MESSAGEBOX_WARNING},
        {3, SDL_MESSAGEBOX_ERROR},
        {4, SDL_MESSAGEBOX_INFORMATION},
        {0, 0},
        {5, 0},
    };
    // Only the icon bits are compared, as a box may carry other flags too.
    const Uint32 iconBits =
        SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_INFORMATION;
    for (const auto& icon : cases) {
        PAL::ShowMessageBox("Script Error", "line 3: boom", icon.icon, PAL::ButtonsOK);
        EXPECT_EQ(PalTest::LastBox().flags & iconBits, icon.flags) << icon.icon;
        EXPECT_EQ(PalTest::LastBox().caption, "Script Error");
        EXPECT_EQ(PalTest::LastBox().text, "line 3: boom");
    }
    // The recorder prints both texts with %s, so null must reach it as an empty string.
    PAL::ShowMessageBox(nullptr, nullptr, 0, 0);
    EXPECT_EQ(PalTest::LastBox().caption, "");
    EXPECT_EQ(PalTest::LastBox().text, "");
}

TEST_F(PalMessageBox, ANullHookRestoresTheSystemBox) {
    EXPECT_EQ(PAL::SetMessageBoxHook(nullptr), &PressingHook);
    EXPECT_EQ(PAL::SetMessageBoxHook(&PressingHook), &PAL::ShowSystemMessageBox);
}

// With no display the system box writes to standard error and starts no
// program: SDL's Wayland box forks a helper and waits on it, a wait that
// can last for good when the fork catches another thread's lock.
std::atomic<int> forks{0};

TEST(PalSystemMessageBox, WithoutADisplayGoesToStandardErrorWithoutStartingAProgram) {
    // A fork handler cannot be unregistered, so the static keeps a repeated run from adding a
    // second one and counting each fork twice.
    static const bool registered = pthread_atfork([] { ++forks; }, nullptr, nullptr) == 0;
    ASSERT_TRUE(registered);
    // The display variables go for the test and come back after it.
    struct Unset {
        explicit Unset(const char* name) : name(name) {
            if (const char* value = std::getenv(name))
                kept = value, had = true;
            unsetenv(name);
        }
        // had tells a variable that was empty from one that was unset, which stays unset.
        ~Unset() {
            if (had)
                setenv(name, kept.c_str(), 1);
        }
        const char* name;
        std::string kept;
        bool had = false;
    } display("DISPLAY"), wayland("WAYLAND_DISPLAY");
    SDL_MessageBoxButtonData button{SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, PAL::OK, "OK"};
    SDL_MessageBoxData box{};
    box.title = "Cadrith";
    box.message = "no display here";
    box.numbuttons = 1;
    box.buttons = &button;
    // Starts at 0 so that the -1 expected below can only come from the call.
    int pressed = 0;
    forks = 0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(PAL::ShowSystemMessageBox(&box, &pressed), 0);
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(forks.load(), 0) << "a program was started to show the box";
    EXPECT_EQ(pressed, -1);
    EXPECT_NE(written.find("Cadrith: no display here"), std::string::npos) << written;
}

} // namespace
