#pragma once

// The counted start-up and shut-down of Core, which the main routine holds
// around the whole run: only the first Initialize and the matching last
// Shutdown act.

namespace Core {

void Initialize();
void Shutdown();
// Whether Core is between its first Initialize and last Shutdown.
bool IsInitialized();

// The scope object of the main routine.
class Scope {
public:
    Scope() { Initialize(); }
    ~Scope() { Shutdown(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace Core
