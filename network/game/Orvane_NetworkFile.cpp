/*
 * Writes game objects as a class name plus their network data and rebuilds them from it.
 * WriteObject and ReadGameObject mirror each other, so a change to the order in one needs the same
 * in the other. While NetworkSave or NetworkLoad runs, a NetworkStreamScope points the object at
 * this file.
 */
#include "network/game/Orvane_NetworkFile.h"

#include "core/Core_ClassRegistry.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_NetStrings.h"

namespace Orvane {

NetworkStreamScope::NetworkStreamScope(GameObject& target, Core::File& file) : object(target) {
    object.SetNetworkStream(&file);
}

NetworkStreamScope::~NetworkStreamScope() {
    object.SetNetworkStream(nullptr);
}

void NetworkFile::WriteObject(Core::Object* object) {
    if (object == nullptr) {
        *this << std::uint8_t(0);
        return;
    }
    *this << std::uint8_t(1);
    WriteString(*this, object->GetClassName());
    if (auto* gameObject = dynamic_cast<GameObject*>(object)) {
        NetworkStreamScope scope(*gameObject, *this);
        gameObject->NetworkSave(*this);
    }
}

Core::Object* NetworkFile::ReadObject() {
    return ReadGameObject([](GameObject*) { return true; });
}

GameObject* NetworkFile::ReadGameObject(TypeCheck accepts) {
    std::uint8_t present = 0;
    *this >> present;
    // Null is returned both for a file cut short and for a written "no object"; only Failed tells
    // the two apart.
    if (Failed() || present == 0)
        return nullptr;
    Core::String className;
    ReadString(*this, className);
    if (Failed() || className.empty()) {
        MarkFailed();
        return nullptr;
    }
    Core::Object* made = Core::CreateObject(className.c_str());
    auto* object = dynamic_cast<GameObject*>(made);
    // The type is tested before NetworkLoad, so an object of an unwanted class never reads the
    // peer's data.
    if (object == nullptr || !accepts(object)) {
        // Made with count 0: counting it once destroys it. Its data stays
        // unread, so the rest of the file is out of step.
        Core::Ref<Core::Object> discard(made);
        MarkFailed();
        return nullptr;
    }
    {
        NetworkStreamScope scope(*object, *this);
        object->NetworkLoad(*this);
    }
    // The scope has ended by now, so the object no longer refers to this file when it is
    // destroyed.
    if (Failed()) {
        Core::Ref<Core::Object> discard(made);
        return nullptr;
    }
    // Handed out with count 0, as Core::CreateObject makes it.
    return object;
}

} // namespace Orvane
