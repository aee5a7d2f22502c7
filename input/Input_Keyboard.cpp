#include "input/Input_Keyboard.h"

#include "input/Input_DeviceSource.h"
#include "input/Input_KeyboardImp.h"

namespace Input {

namespace {
// The process-wide keyboard. Not an owning link: the application owns its
// keyboard, and the keyboard unhooks itself when it goes.
Keyboard* instance = nullptr;
} // namespace

Core::Ref<Keyboard> Keyboard::Create() {
    auto* keyboard = new (__FILE__, __LINE__) KeyboardImp(GetDeviceSource(), KeyboardImp::Local);
    instance = keyboard;
    return Core::Ref<Keyboard>(keyboard);
}

Keyboard* Keyboard::GetInstance() {
    return instance;
}

Core::Ref<Keyboard> Keyboard::CreateRemote() {
    return Core::Ref<Keyboard>(new (__FILE__, __LINE__)
                                   KeyboardImp(GetDeviceSource(), KeyboardImp::Remote));
}

Keyboard::~Keyboard() {
    if (instance == this)
        instance = nullptr;
}

} // namespace Input
