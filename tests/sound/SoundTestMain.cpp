// The sound tests' main: a child process started by SoundTest::RunScenario
// runs its scenario instead of the tests.

#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

// OpenAL Soft hands a source's changed properties (gain, pitch, position
// set while it plays) to its mixer thread through atomics inside the
// library, which the thread sanitizer does not see: races whose stacks run
// through the library are its own hand-over, not ours.
extern "C" const char* __tsan_default_suppressions() {
    return "race:libopenal.so.1\n";
}

int main(int argc, char** argv) {
    if (const char* scenario = std::getenv("ORVANE_SOUND_SCENARIO"); scenario != nullptr && *scenario != '\0')
        return SoundTest::RunRegisteredScenario(scenario, std::getenv("ORVANE_SOUND_ARGUMENT"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
