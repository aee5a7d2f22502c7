/*
 * Holds the process-wide input source as a pointer it does not own; null selects the SDL source at
 * lookup.
 */
#include "input/Input_DeviceSource.h"

#include "input/Input_SDLDeviceSource.h"

namespace Input {

namespace {
DeviceSource* currentSource = nullptr;
}

DeviceSource& GetDeviceSource() {
    if (currentSource == nullptr)
        return SDLDeviceSource::GetInstance();
    return *currentSource;
}

void SetDeviceSource(DeviceSource* source) {
    currentSource = source;
}

} // namespace Input
