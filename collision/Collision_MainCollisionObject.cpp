#include "collision/Collision_MainCollisionObject.h"

#include "core/Core_File.h"

namespace Collision2D {

std::uint32_t MainCollisionObject::NextSerial() {
    // Main thread only, as the layers. Wrapping takes 2^32 objects; 0 is
    // skipped.
    static std::uint32_t last = 0;
    if (++last == 0)
        ++last;
    return last;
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
