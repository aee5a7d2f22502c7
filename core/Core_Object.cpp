/*
 * Supplies pool storage for engine objects and the plain defaults of their virtual operations.
 * Both allocating forms of new draw on one allocator, and the sized delete returns the block there
 * with its size. A static registration pairs the class name with a factory.
 */
#include "core/Core_Object.h"

#include "core/Core_Allocator.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"
#include "core/Lua_ScriptUserdata.h"

namespace Core {

void* Base::operator new(std::size_t size) {
    return AllocateOrThrow(size);
}

// The file and line are ignored, so the sized delete can release these blocks too.
void* Base::operator new(std::size_t size, const char*, int) {
    return AllocateOrThrow(size);
}

void Base::operator delete(void* block, std::size_t size) noexcept {
    Allocator::GetInstance().Deallocate(block, size);
}

void Base::operator delete(void*, const char*, int) noexcept {}

LuaScript* Object::GetScript() {
    return nullptr;
}

int Object::PushToScript(lua_State* state) {
    return PushToScript(state, "Object");
}

int Object::PushToScript(lua_State* state, const char* scriptName) {
    // The held address is the Object's own, whatever the derived class:
    // Lua::FromHeld converts back from it.
    return ScriptUserdata::Push(state, static_cast<Object*>(this), scriptName);
}

Object* Object::Clone() {
    return new (__FILE__, __LINE__) Object();
}

File& Object::Save(File& file) {
    return file;
}

File& Object::Load(File& file) {
    return file;
}

const char* Object::GetClassName() const {
    return "Object";
}

std::uint32_t Object::GetSize() const {
    return sizeof(Object);
}

// Must be the same string that GetClassName returns, because object graphs store that name.
static ClassRegistration objectRegistration("Object", &CreateInstance<Object>);

} // namespace Core
