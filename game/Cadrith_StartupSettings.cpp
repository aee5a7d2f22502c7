/*
 * Fills the display settings; the 85 Hz refresh rate is separate from GameFrameRate, which is 60.
 */
#include "game/Cadrith_StartupSettings.h"

Engine::ApplicationSettings MakeStartupSettings() {
    Engine::ApplicationSettings settings;
    settings.width = 800;
    settings.height = 600;
    settings.refreshRate = 85;
    settings.multisampleSamples = 0;
    settings.fullScreen = false;
    settings.vsync = true;
    return settings;
}
