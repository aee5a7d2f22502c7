// The sound tests' main: a child process started by SoundTest::RunScenario
// runs its scenario instead of the tests.

#include "SoundTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    if (const char* scenario = std::getenv("ORVANE_SOUND_SCENARIO"); scenario != nullptr && *scenario != '\0')
        return SoundTest::RunRegisteredScenario(scenario, std::getenv("ORVANE_SOUND_ARGUMENT"));
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
