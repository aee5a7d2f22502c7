#pragma once

// The math layer's start-up and shut-down, which the main routine holds
// around the application's whole life (after Core starts, before the game is
// created; after the game is released, before Core shuts down). The layer
// holds nothing today (BoundingBox::Enclose once kept a shared list here);
// the calls stay so that callers need not change when it does again.
// Counted like Core's: only the first Initialize and the matching last
// Shutdown act. Main thread only.

namespace Math {

void Initialize();
void Shutdown();
// Whether the math layer is between its first Initialize and last Shutdown.
bool IsInitialized();

// The scope object of the main routine.
class Scope {
public:
    Scope() { Initialize(); }
    ~Scope() { Shutdown(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

} // namespace Math
