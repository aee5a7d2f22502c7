#include "pal/Engine_Application.h"

#include "pal/PAL_Main.h"

namespace Engine {

namespace {
Application* instance = nullptr;
} // namespace

Application::Application() {
    instance = this;
}

Application::~Application() {
    // Never leave a dangling single application behind.
    if (instance == this)
        instance = nullptr;
}

Application* Application::GetInstance() {
    return instance;
}

void Application::Exit() {
    PAL::Quit();
}

} // namespace Engine
