/*
 * Picks the input devices a player is read through and converts a player to and from its packed
 * record. WriteRecord and ReadRecord share one layout and must change together, along with the
 * size constants in the header.
 */
#include "framework/Orvane_ZelPlayer.h"

#include "core/Core_File.h"
#include "framework/Orvane_Game.h"
#include "framework/Orvane_NetStrings.h"
#include "network/Network_MessageHeader.h"

#include <cstring>
#include <utility>

namespace Orvane {

ZelPlayer::ZelPlayer(const Core::String& name, bool isLocal, bool isHost,
                     const Network::Address& address)
    : name(name), isLocal(isLocal), isHost(isHost), address(address) {}

Input::Keyboard* ZelPlayer::GetKeyboard() const {
    // Both flags are needed; for such a player, devices given to SetDevices are not consulted.
    if (isLocal && isHost) {
        Game* game = Game::GetInstance();
        return game != nullptr ? game->GetKeyboard() : nullptr;
    }
    return keyboard.Get();
}

Input::Mouse* ZelPlayer::GetMouse() const {
    if (isLocal && isHost) {
        Game* game = Game::GetInstance();
        return game != nullptr ? game->GetMouse() : nullptr;
    }
    return mouse.Get();
}

void ZelPlayer::SetDevices(Core::Ref<Input::Keyboard> newKeyboard, Core::Ref<Input::Mouse> newMouse) {
    keyboard = std::move(newKeyboard);
    mouse = std::move(newMouse);
}

void ZelPlayer::WriteRecord(std::uint8_t* out) const {
    // The cast keeps the bits: id 4294967295 is written as -1 and ReadRecord casts it back.
    Network::MessageHeader::WriteInt32(out, static_cast<std::int32_t>(id));
    out[4] = isHost ? 1 : 0;
    address.WriteWire(out + 5);
    // For the name "Ann", the letters fill offsets 21 to 23 and the zero goes to 24, 25 bytes in
    // all.
    std::memcpy(out + NameOffset, name.data(), name.size());
    out[NameOffset + name.size()] = 0;
}

bool ZelPlayer::ReadRecord(const std::uint8_t* in, std::uint32_t size, std::uint32_t* used) {
    // This check also keeps size - NameOffset below from wrapping. At the minimum of 22 bytes, one
    // byte is left to search, enough for an empty name.
    if (in == nullptr || size < RecordFixedSize)
        return false;
    const auto* nameStart = in + NameOffset;
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(nameStart, 0, size - NameOffset));
    if (end == nullptr)
        return false;
    id = static_cast<std::uint32_t>(Network::MessageHeader::ReadInt32(in));
    isHost = in[4] != 0;
    Network::Address::ReadWire(in + 5, address);
    name.assign(reinterpret_cast<const char*>(nameStart), static_cast<std::size_t>(end - nameStart));
    // The terminator is counted: with "Ann", end is at offset 24, so used becomes 25, where a
    // following record would start.
    if (used != nullptr)
        *used = static_cast<std::uint32_t>(end - in) + 1;
    return true;
}

int ZelPlayer::PushToScript(lua_State* state) {
    return Core::Object::PushToScript(state, "ZelPlayer");
}

// --- Strings of network data

Core::File& WriteString(Core::File& file, const Core::String& text) {
    return file << text;
}

Core::File& ReadString(Core::File& file, Core::String& text) {
    // The core reader checks the length against the bytes left.
    return file >> text;
}

} // namespace Orvane
