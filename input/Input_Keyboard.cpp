#include "input/Input_Keyboard.h"

#include "input/Input_DeviceSource.h"
#include "input/Input_KeyboardImp.h"

namespace Input {

namespace {
// The process-wide keyboard. Not an owning link: the application owns its
// keyboard, and the keyboard unhooks itself when it goes.
Keyboard* keyboardInstance = nullptr;
} // namespace

Core::Ref<Keyboard> Keyboard::Create() {
    auto* keyboard = new (__FILE__, __LINE__) KeyboardImp(GetDeviceSource(), KeyboardImp::Local);
    keyboardInstance = keyboard;
    return Core::Ref<Keyboard>(keyboard);
}

Keyboard* Keyboard::GetInstance() {
    return keyboardInstance;
}

Core::Ref<Keyboard> Keyboard::CreateRemote() {
    return Core::Ref<Keyboard>(new (__FILE__, __LINE__)
                                   KeyboardImp(GetDeviceSource(), KeyboardImp::Remote));
}

Keyboard::~Keyboard() {
    if (keyboardInstance == this)
        keyboardInstance = nullptr;
}

} // namespace Input
