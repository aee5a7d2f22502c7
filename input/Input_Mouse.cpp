#include "input/Input_Mouse.h"

#include "input/Input_MouseImp.h"

namespace Input {

namespace {
// The process-wide mouse. Not an owning link: the application owns its mouse,
// and the mouse unhooks itself when it goes.
Mouse* instance = nullptr;
} // namespace

Mouse::~Mouse() {
    if (instance == this)
        instance = nullptr;
}

Core::Ref<Mouse> Mouse::Create() {
    auto* mouse = new (__FILE__, __LINE__) MouseImp(GetDeviceSource(), MouseImp::Local);
    instance = mouse;
    return Core::Ref<Mouse>(mouse);
}

Mouse* Mouse::GetInstance() {
    return instance;
}

Core::Ref<Mouse> Mouse::CreateRemote() {
    return Core::Ref<Mouse>(new (__FILE__, __LINE__) MouseImp(GetDeviceSource(), MouseImp::Remote));
}

} // namespace Input
