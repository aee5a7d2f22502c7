#pragma once

// The GUI as the game runs it, without a screen: the scripted device source
// behind the process-wide mouse and keyboard (an 800 x 600 client area at the
// screen's top-left corner), a recording renderer of 800 x 600 with a render
// queue, the skins the controls read ("DefaultFormSkin", "DefaultButtonSkin",
// "DefaultRadioButtonSkin") written into the test program's own resource
// folder, and one HUD. Frame() samples the devices and runs the HUD's update
// as the game's frame does.
//
// The scripted input source is tests/input's for now; it moves to
// tests/support when the shared test support lands.

#include "../input/Input_FakeDeviceSource.h"

#include "core/Core_File.h"
#include "core/Core_Path.h"
#include "engine/Engine_RenderQueue.h"
#include "gui/Gui_Control.h"
#include "gui/Gui_HUD.h"
#include "gui/Gui_ResourcePaths.h"
#include "gui/Gui_SkinFile.h"
#include "input/Input_DeviceSource.h"
#include "input/Input_Keyboard.h"
#include "input/Input_Mouse.h"
#include "input/Input_VirtualKey.h"
#include "renderer/Renderer_RecordingRenderer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace GuiTest {

// Writes a skin's frame table of count frames, each 16 x 16 with 4-pixel
// borders, at the skin's path (the folder is made).
inline void WriteSkinTable(const char* skin, int count) {
    const std::filesystem::path file(
        std::string(Core::ToNativePath(std::string(GUI::GetSkinPath(skin)) + ".gui")));
    std::filesystem::create_directories(file.parent_path());
    std::vector<GUI::SkinFrame> frames;
    for (int i = 0; i < count; ++i)
        frames.push_back({.x = 16.0f * static_cast<float>(i),
                          .y = 0,
                          .width = 16,
                          .height = 16,
                          .innerLeft = 4,
                          .innerRight = 12,
                          .innerBottom = 4,
                          .innerTop = 12});
    Core::MemoryFile table;
    GUI::WriteSkinFrames(table, frames);
    // Every test process of the suite writes these files while others read
    // them: write a file of this process's own, then rename it into place,
    // so that a reader sees the whole old table or the whole new one, never
    // a file cut short in the middle of the write.
    const std::filesystem::path partial(file.string() + "." + std::to_string(::getpid()));
    std::FILE* out = std::fopen(partial.string().c_str(), "wb");
    ASSERT_NE(out, nullptr) << partial;
    std::fwrite(table.GetBuffer().GetData(), 1, table.GetBuffer().GetSize(), out);
    ASSERT_EQ(std::fclose(out), 0) << partial;
    std::filesystem::rename(partial, file);
}

// The default skins with every frame the controls show: forms use frames 0
// to 6 (borders, close button), buttons 0 to 4, radio buttons 0 to 9.
inline void WriteDefaultSkins() {
    WriteSkinTable("DefaultFormSkin", 7);
    WriteSkinTable("DefaultButtonSkin", 5);
    WriteSkinTable("DefaultRadioButtonSkin", 10);
}

class World : public ::testing::Test {
public:
    static constexpr float Dt = 1.0f / 60.0f;

    World()
        : renderer(Renderer::RecordingRenderer::Create(800, 600)),
          queue(std::make_unique<Engine::RenderQueue>()) {
        queue->SetRenderer(renderer.Get());
        WriteDefaultSkins();
        source.clientArea = {0, 0, 800, 600};
        Input::SetDeviceSource(&source);
        mouse = Input::Mouse::Create();
        mouse->SetWindow(InputTest::FakeWindow());
        keyboard = Input::Keyboard::Create();
        // Past the devices' start-up wait.
        for (int i = 0; i < 2; ++i) {
            mouse->Update();
            keyboard->Update();
        }
        hud = std::make_unique<GUI::HUD>();
    }
    ~World() override {
        hud.reset();
        keyboard.Reset();
        mouse.Reset();
        Input::SetDeviceSource(nullptr);
        queue.reset();
    }

    // The GUI position (y up from the bottom row) as the screen sees it.
    void MoveTo(float x, float y) {
        source.cursorX = static_cast<int>(x);
        source.cursorY = 599 - static_cast<int>(y);
    }
    void Hold(int button) { source.buttons |= 1u << button; }
    void Release(int button) { source.buttons &= ~(1u << button); }
    void HoldKey(std::uint8_t virtualKey) { source.Hold(virtualKey); }
    void ReleaseKey(std::uint8_t virtualKey) { source.Release(virtualKey); }

    // One game frame: the devices sample, then the HUD updates. The screen
    // objects of the frame are dropped, as rendering would.
    void Frame(float dt = Dt) {
        mouse->Update();
        keyboard->Update();
        hud->Update(dt);
        queue->ClearScreenObjects();
    }
    void Frames(int count, float dt = Dt) {
        for (int i = 0; i < count; ++i)
            Frame(dt);
    }
    // Presses button at (x, y) over two frames (move, then down), and
    // releases it in a third.
    void ClickAt(float x, float y, int button = 0) {
        MoveTo(x, y);
        Frame();
        Hold(button);
        Frame();
        Release(button);
        Frame();
    }
    void TapKey(std::uint8_t virtualKey) {
        HoldKey(virtualKey);
        Frame();
        ReleaseKey(virtualKey);
        Frame();
    }

    InputTest::FakeDeviceSource source;
    Core::Ref<Renderer::RecordingRenderer> renderer;
    std::unique_ptr<Engine::RenderQueue> queue;
    Core::Ref<Input::Mouse> mouse;
    Core::Ref<Input::Keyboard> keyboard;
    std::unique_ptr<GUI::HUD> hud;
};

// Counts the events a control raises, in order, through the handler objects
// of the control's lists.
class EventLog {
public:
    void Watch(GUI::Control& control) {
        for (int event = 0; event < GUI::Control::EventCount; ++event)
            control.AddHandler(event, this, handlers[event]);
    }
    std::vector<std::string> events;
    void Clear() { events.clear(); }
    int Count(const std::string& name) const {
        int count = 0;
        for (const std::string& event : events)
            count += event == name ? 1 : 0;
        return count;
    }

private:
    template <int Event>
    void Record(GUI::Control* control) {
        static constexpr const char* names[] = {
            "Click", "DoubleClick", "Event2", "MouseClick", "MouseDoubleClick", "Enter", "Hover",
            "Leave", "Move",        "Up",     "Down",       "Event11",          "Resize"};
        events.push_back(std::string(names[Event]) + ":" + std::string(control->GetNameRef()));
    }
    using Handler = void (EventLog::*)(GUI::Control*);
    static constexpr Handler handlers[GUI::Control::EventCount] = {
        &EventLog::Record<0>, &EventLog::Record<1>, &EventLog::Record<2>,  &EventLog::Record<3>,
        &EventLog::Record<4>, &EventLog::Record<5>, &EventLog::Record<6>,  &EventLog::Record<7>,
        &EventLog::Record<8>, &EventLog::Record<9>, &EventLog::Record<10>, &EventLog::Record<11>,
        &EventLog::Record<12>};
};

} // namespace GuiTest
