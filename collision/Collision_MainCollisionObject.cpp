#include "collision/Collision_MainCollisionObject.h"

#include "core/Core_File.h"

#include <atomic>

namespace Collision2D {

std::uint32_t MainCollisionObject::NextSerial() {
    // Any thread: whichever thread makes an object, its serial is its own.
    // Only uniqueness is asked, so relaxed is enough. Wrapping takes 2^32 objects; 0 is
    // skipped.
    static std::atomic<std::uint32_t> last{0};
    std::uint32_t serial = last.fetch_add(1, std::memory_order_relaxed) + 1;
    while (serial == 0)
        serial = last.fetch_add(1, std::memory_order_relaxed) + 1;
    return serial;
}

void MainCollisionObject::Save(Core::File& file) const {
    file << static_cast<std::int32_t>(kind);
}

bool MainCollisionObject::Load(Core::File& file) {
    std::int32_t value = kind;
    file >> value;
    owner = nullptr;
    if (file.Failed())
        return false;
    if (value < NotSet || value > TileMapKind) {
        file.MarkFailed();
        return false;
    }
    kind = static_cast<CollisionObjectKind>(value);
    return true;
}

} // namespace Collision2D
