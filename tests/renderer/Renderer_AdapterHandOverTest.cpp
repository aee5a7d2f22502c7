// The adapter's probe window handed to the first window: the adapter answers
// the same, the window and its renderer are the ones a fresh window would
// give (flags, events, pixels), a second window still works, and nothing is
// left behind when no one takes it.
//
// Each test runs in a child process of its own: the probe is made only with
// the process's first adapter, and the other tests keep theirs for good.

#include "OGLTestSupport.h"

#include "renderer/Renderer_AdapterInformation.h"

#include <GL/gl.h>
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace Renderer;

constexpr int Width = 63;
constexpr int Height = 47;

// A failed check in the child: named on standard error, counted for the
// exit code the parent checks.
int failures = 0;

void Check(bool holds, const char* what) {
    if (holds)
        return;
    std::fprintf(stderr, "does not hold: %s\n", what);
    ++failures;
}

[[noreturn]] void EndChild() {
    std::fflush(stderr);
    std::_Exit(failures == 0 ? 0 : 1);
}

struct Answers {
    bool swapControl = false;
    bool multisample = false;
    Core::Vector<PixelFormat> formats;
    Core::Vector<std::int32_t> sampleCounts;
    Core::Vector<Core::String> extensions;
    std::int32_t chosen = 0;
    bool operator==(const Answers&) const = default;
};

Answers Read(const Adapter& adapter) {
    return {adapter.IsSwapControlAvailable(),    adapter.IsMultisampleAvailable(),
            adapter.GetPixelFormats(),           adapter.GetSampleCounts(),
            adapter.GetWindowSystemExtensions(), adapter.ChoosePixelFormat(PixelFormat{})};
}

Answers PlainAnswers() {
    AdapterReference adapter;
    Check(!PAL::Window::HasKept(), "an adapter not told of a window keeps nothing");
    return Read(*adapter);
}

// What a window and a renderer made on it give: its flags once shown, the
// window events for it from before it was made until it is shown, one frame,
// and the context's scissor box (set from the first drawable it is made
// current on).
struct Outcome {
    Uint32 flags = 0;
    std::vector<int> events;
    std::vector<std::uint8_t> pixels;
    std::vector<GLint> scissor;
    bool eventsReachTheWindow = true;
    bool operator==(const Outcome&) const = default;
};

Outcome MakeAndDraw(PAL::Window& window) {
    Outcome outcome;
    RendererSettings settings(Width, Height);
    settings.window = &window;
    const Core::Ref<OGLRenderer> renderer = OGLRenderer::Create(settings);
    window.SetVisible(true);
    outcome.flags = SDL_GetWindowFlags(window.GetHandle());
    SDL_PumpEvents();
    SDL_Event event;
    const Uint32 id = SDL_GetWindowID(window.GetHandle());
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT) == 1) {
        if (event.window.windowID != id)
            continue;
        outcome.events.push_back(event.window.event);
        outcome.eventsReachTheWindow =
            outcome.eventsReachTheWindow && PAL::Window::FromEvent(event.window) == &window;
    }
    renderer->ClearBuffers(Math::Color::Black, 1.0f, 0);
    renderer->SetCurrentColor({1.0f, 0.0f, 0.0f, 1.0f});
    renderer->DrawRectangle(-1.0f, -1.0f, 0.0f, 0.5f);
    outcome.pixels.resize(RendererTest::PaddedRowBytes(Width) * Height);
    renderer->ReadPixels(outcome.pixels.data());
    outcome.scissor.resize(4);
    glGetIntegerv(GL_SCISSOR_BOX, outcome.scissor.data());
    return outcome;
}

// The fresh window's outcome, with an adapter not told of it.
Outcome FreshOutcome() {
    AdapterReference adapter;
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    PAL::Window window(Width, Height);
    return MakeAndDraw(window);
}

[[noreturn]] void ProbeBecomesTheFirstWindow() {
    const Answers plain = PlainAnswers();
    const Outcome fresh = FreshOutcome();
    Check(!fresh.pixels.empty() && fresh.eventsReachTheWindow, "a fresh window draws");

    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    {
        AdapterReference adapter(FirstWindow{Width, Height, 0});
        Check(Read(*adapter) == plain, "the adapter answers as without a hand-over");
        Check(PAL::Window::HasKept(), "the probe window is kept");
        SDL_Window* created = nullptr;
        {
            PAL::Window window(Width, Height);
            created = window.GetHandle();
            Check(created != nullptr, "the window has an SDL window");
            int width = 0, height = 0;
            window.GetClientSize(width, height);
            Check(width == Width && height == Height, "the window has its size");
            const Outcome handed = MakeAndDraw(window);
            Check(!PAL::Window::HasKept(), "the window and the renderer took both");
            Check(handed.flags == fresh.flags, "the same window flags");
            Check(handed.events == fresh.events, "the same window events");
            Check(handed.eventsReachTheWindow, "events name the window");
            Check(handed.scissor == fresh.scissor, "the same first scissor box");
            Check(handed.pixels == fresh.pixels, "the same pixels");
        }
        // A second window and context, made afresh.
        PAL::Window second(Width, Height);
        Check(second.GetHandle() != nullptr, "a second window is made");
        const Outcome again = MakeAndDraw(second);
        Check(again.pixels == fresh.pixels, "a second window draws the same");
    }
    Check(!PAL::Window::HasKept(), "nothing kept after the adapter");
    EndChild();
}

[[noreturn]] void WhatNoOneTakesGoes() {
    const Answers plain = PlainAnswers();
    const Outcome fresh = FreshOutcome();
    struct Case {
        const char* what;
        FirstWindow first;
        int width;
        int height;
        int samples;
        bool keptWhileTheWindowLives;
    };
    const Case cases[] = {
        // The renderer's context is not made: the kept one goes with
        // the window that took it.
        {"the same shape, no renderer", {Width, Height, 0}, Width, Height, 0, true},
        {"another width", {Width, Height, 0}, Width + 1, Height, 0, true},
        {"another height", {Width, Height, 0}, Width, Height - 1, 0, true},
        {"multisampled window", {Width, Height, 0}, Width, Height, 4, true},
        // A multisampled first window: the probe stays without samples
        // and is not kept.
        {"multisampled first window", {Width, Height, 4}, Width, Height, 4, false},
        {"no size", {0, 0, 0}, Width, Height, 0, false},
    };
    for (const Case& c : cases) {
        {
            AdapterReference adapter(c.first);
            if (!(Read(*adapter) == plain))
                std::fprintf(stderr, "%s: ", c.what);
            Check(Read(*adapter) == plain, "the adapter answers as without a hand-over");
            PAL::Window window(c.width, c.height, c.samples);
            if (PAL::Window::HasKept() != c.keptWhileTheWindowLives)
                std::fprintf(stderr, "%s: ", c.what);
            Check(PAL::Window::HasKept() == c.keptWhileTheWindowLives,
                  "kept while the window lives");
        }
        if (PAL::Window::HasKept())
            std::fprintf(stderr, "%s: ", c.what);
        Check(!PAL::Window::HasKept(), "nothing kept after the window and the adapter");
    }
    {
        // A window of another shape draws as a fresh one while the
        // probe is still kept.
        AdapterReference adapter(FirstWindow{Width + 1, Height, 0});
        PAL::Window window(Width, Height);
        Check(PAL::Window::HasKept(), "the probe waits for its own shape");
        Check(MakeAndDraw(window).pixels == fresh.pixels, "another window draws the same");
    }
    {
        // A window that took the probe's window, destroyed before its
        // renderer, takes the kept context with it.
        AdapterReference adapter(FirstWindow{Width, Height, 0});
        PAL::Window window(Width, Height);
        Check(PAL::Window::HasKept(), "the context waits for the renderer");
        window.Destory();
        Check(!PAL::Window::HasKept(), "the context went with its window");
    }
    EndChild();
}

TEST(RendererAdapterHandOver, TheProbeBecomesTheFirstWindowWithTheSameAnswersAndPixels) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(ProbeBecomesTheFirstWindow(), testing::ExitedWithCode(0), "");
}

TEST(RendererAdapterHandOver, WhatNoOneTakesGoesAndOtherWindowsAreMadeAfresh) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WhatNoOneTakesGoes(), testing::ExitedWithCode(0), "");
}

} // namespace
