#pragma once

// The start-up and shut-down of the script layer.
//
// StartScriptEngine creates the one shared state (mainScriptState) with the
// standard libraries, installs in its registry the metatable of every
// registered binding table (their __index resolves method names, then
// property names) and defines the global value constructors "CreatePoint",
// "CreateVector", "CreateColor" and "CreateSize". Only then can scripts be
// created. The game itself starts no script state; tools, tests and games
// that script their objects hold a ScriptEngineScope.
//
// Main thread only.

// False when the shared state exists already or cannot be created.
bool StartScriptEngine();
// Deletes every script left in scriptList and closes the shared state.
// Objects still holding one of those scripts must be gone first.
void StopScriptEngine();

class ScriptEngineScope {
public:
    ScriptEngineScope() : started(StartScriptEngine()) {}
    ~ScriptEngineScope() {
        if (started)
            StopScriptEngine();
    }
    ScriptEngineScope(const ScriptEngineScope&) = delete;
    ScriptEngineScope& operator=(const ScriptEngineScope&) = delete;
    bool Started() const { return started; }

private:
    bool started;
};
