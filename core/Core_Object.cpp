#include "core/Core_Object.h"

#include "core/Core_Allocator.h"
#include "core/Core_ClassRegistry.h"
#include "core/Core_File.h"

// Lua is built as C++ here: its headers are included without extern "C".
#include <lauxlib.h>
#include <lua.h>

namespace Core {

void* Base::operator new(std::size_t size) {
    return AllocateOrThrow(size);
}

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
    auto* slot = static_cast<Object**>(lua_newuserdata(state, sizeof(Object*)));
    *slot = this;
    luaL_getmetatable(state, scriptName);
    lua_setmetatable(state, -2);
    return 1;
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

static ClassRegistration objectRegistration("Object", &CreateInstance<Object>);

} // namespace Core
