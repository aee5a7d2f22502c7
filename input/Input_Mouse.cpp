#include "input/Input_Mouse.h"

#include "input/Input_MouseImp.h"

namespace Input {

namespace {
// The process-wide mouse. Not an owning link: the application owns its mouse,
// and the mouse unhooks itself when it goes.
Mouse* mouseInstance = nullptr;
} // namespace

Mouse::~Mouse() {
    if (mouseInstance == this)
        mouseInstance = nullptr;
}

Core::Ref<Mouse> Mouse::Create() {
    auto* mouse = new (__FILE__, __LINE__) MouseImp(GetDeviceSource(), MouseImp::Local);
    mouseInstance = mouse;
    return Core::Ref<Mouse>(mouse);
}

Mouse* Mouse::GetInstance() {
    return mouseInstance;
}

Core::Ref<Mouse> Mouse::CreateRemote() {
    return Core::Ref<Mouse>(new (__FILE__, __LINE__) MouseImp(GetDeviceSource(), MouseImp::Remote));
}

} // namespace Input
