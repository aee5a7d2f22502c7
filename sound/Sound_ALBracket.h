#pragma once

// The bracket around every OpenAL call of the sound engine: clear OpenAL's
// error state before, read it after. The state is one per context, shared
// by the main thread and the update thread, so both bracket only while they
// hold the engine's mutex; each then reads the error of its own call.

#include <AL/al.h>

namespace SoundAL {

inline void ClearError() {
    alGetError();
}

// True when nothing since ClearError raised an OpenAL error.
inline bool Accepted() {
    return alGetError() == AL_NO_ERROR;
}

} // namespace SoundAL
