#pragma once

// Engine::Application: the frame interface that the main routine drives, and
// the holder of the process's single application object. The game derives
// from it (through the rendering application).

#include "core/Core_Object.h"

namespace Engine {

class Application : public Core::Object {
public:
    // Becomes the single application.
    Application();
    // Abstract: only derived applications are ever made.
    ~Application() override = 0;

    // The frame operations, after Core::Object's own; all empty here.
    virtual void BeginFrame() {}
    virtual void Update() {}
    virtual void EndFrame() {}
    // Once, after the last frame, before the application is released.
    virtual void OnExit() {}

    // The single application, or null when none lives.
    static Application* GetInstance();
    // Posts the quit message: the frame loop ends before its next frame.
    void Exit();
};

} // namespace Engine
