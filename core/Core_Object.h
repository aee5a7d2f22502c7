#pragma once

// Core::Base and Core::Object: the roots of every engine class.
//
// Every engine object lives in the small-object pool (Core::Base carries the
// class-level allocation forms). Objects that are shared, saved, created by
// class name or handed to scripts are Core::Objects with an intrusive
// reference count that Core::Ref<T> maintains.

#include "core/Core_Ref.h"

#include <cstddef>
#include <cstdint>

struct lua_State;
class LuaScript;

// The shared empty operation that fills empty virtual slots all over the
// engine, without an argument and with one 4-byte argument.
inline void EmptyFunction() {}
inline void EmptyFunction(std::int32_t) {}

namespace Core {

class File;

class Base {
public:
    // Class-level allocation: engine objects come from the pool.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const char* file, int line);
    // Sized release: a virtual destructor passes the most derived class's size.
    static void operator delete(void* block, std::size_t size) noexcept;
    // Runs only when a constructor throws after the form with file and line.
    // The size is unknown here, so the block stays with the pool.
    static void operator delete(void* block, const char* file, int line) noexcept;

    // Placement forms stay available (containers of engine objects use them).
    static void* operator new(std::size_t, void* place) noexcept { return place; }
    static void operator delete(void*, void*) noexcept {}
};

class Object : public Base {
public:
    Object() = default;
    // A copy never inherits the count of its source.
    Object(const Object&) : Base() {}
    Object& operator=(const Object&) { return *this; }

    // The virtual operations of every engine object, in this order; derived
    // classes keep them first and add their own behind them.
    virtual LuaScript* GetScript();
    // Pushes the object as a userdata holding its address, with the metatable
    // registered under the class's script name ("Object" here); returns 1.
    virtual int PushToScript(lua_State* state);
    virtual ~Object() = default;
    // A new object; the base makes a fresh plain Object (count 0).
    virtual Object* Clone();
    // Writes and reads the object's own state; the base has none.
    virtual File& Save(File& file);
    virtual File& Load(File& file);
    // The registered class name: the name written into object graphs.
    virtual const char* GetClassName() const;
    // The size of the class that last overrides this.
    virtual std::uint32_t GetSize() const;

    std::int32_t GetReferenceCount() const { return referenceCount; }
    void AddReference() { ++referenceCount; }
    // Drops one count; destroys the object when the count falls from 1 to 0,
    // unless a stream that is reading still holds it (see Core::File): then
    // the stream destroys it when it closes.
    void ReleaseReference() {
        if (referenceCount-- == 1) {
            if (streamHolds == 0)
                delete this;
            else
                releasedWhileHeld = true;
        }
    }

protected:
    // Pushes this object's address as a userdata with the given metatable.
    int PushToScript(lua_State* state, const char* scriptName);

private:
    friend class File;

    std::int32_t referenceCount = 0;
    // Streams that made this object and have not closed yet; while one does,
    // a count falling to 0 only sets releasedWhileHeld. Both sit in the
    // padding after the count.
    std::uint16_t streamHolds = 0;
    bool releasedWhileHeld = false;
};

} // namespace Core
