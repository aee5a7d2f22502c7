#pragma once

// Orvane::NetworkFile: the memory stream that object packets of the network
// game are written into and read from. A file for sending starts empty; a
// file for receiving copies the received payload.
//
// Strings are a u32 length and the bytes without terminator
// (Orvane::WriteString / Orvane::ReadString). An object reference has the
// network form: u8 present (0: none, nothing follows), the class name as a
// string, then the object's NetworkSave data.
//
// The payload is outside input: every read is checked against the bytes
// left, and a read that does not fit marks the file failed (see
// Core::File). A reference names a class the peer chooses, so a reader
// states the type its field holds and anything else is discarded.

#include "core/Core_File.h"
#include "core/Core_Ref.h"

#include <cstdint>
#include <type_traits>

namespace Orvane {

class GameObject;

class NetworkFile : public Core::MemoryFile {
public:
    NetworkFile() = default;
    // Copies count bytes (a received payload).
    NetworkFile(const void* bytes, std::uint32_t count) : Core::MemoryFile(bytes, count) {}

    // The network form of an object reference. Only game objects carry
    // network data: any other object is written as its class name alone.
    void WriteObject(Core::Object* object) override;
    // The next reference as a game object (count 0: the caller takes it), or
    // null for "no object". A class the registry does not know, one that is
    // not a game object, or data cut short gives null and fails the file:
    // the object's data cannot be skipped, so nothing after it is read.
    Core::Object* ReadObject() override;

    // The same, counted, for a field that holds a T (a GameObject or a class
    // derived from it): an object of any other class is discarded and fails
    // the file like an unknown one.
    template <typename T>
    Core::Ref<T> ReadNetworkObject() {
        static_assert(std::is_base_of_v<GameObject, T>, "only game objects carry network data");
        GameObject* object = ReadGameObject([](GameObject* made) {
            return dynamic_cast<T*>(made) != nullptr;
        });
        return Core::Ref<T>(static_cast<T*>(object));
    }

    const std::uint8_t* GetData() const { return GetBuffer().GetData(); }
    std::uint32_t GetSize() const { return GetBuffer().GetSize(); }

private:
    using TypeCheck = bool (*)(GameObject*);
    GameObject* ReadGameObject(TypeCheck accepts);
};

// Sets the object's current network stream for one of its four network
// operations, so that its script's "SaveNetworkData" and "LoadNetworkData"
// use the same file, and clears it afterwards.
class NetworkStreamScope {
public:
    NetworkStreamScope(GameObject& object, Core::File& file);
    ~NetworkStreamScope();
    NetworkStreamScope(const NetworkStreamScope&) = delete;
    NetworkStreamScope& operator=(const NetworkStreamScope&) = delete;

private:
    GameObject& object;
};

} // namespace Orvane
