#include "framework/Orvane_Interpolator.h"

#include "pal/PAL_FileSystem.h"

namespace Orvane {

Core::String KeyFilePath(std::string_view curveName) {
    Core::String path = PAL::GetExecutableDirectory();
    path.append(KeyFileFolder.data(), KeyFileFolder.size());
    path.append(curveName.data(), curveName.size());
    return path;
}

KeyFileResult ReadKeyFile(Core::File& file, Core::Vector<KeyFileKey>& keys) {
    std::uint32_t count = 0;
    file >> count;
    if (file.Failed())
        return KeyFileResult::Unreadable;
    // The count only says how many keys to look for; the bytes that are
    // there say how many can be read. Nothing is reserved on the count's
    // word, so a file claiming four billion keys costs what it holds.
    constexpr std::uint32_t keyBytes = 2 * sizeof(float);
    const std::uint64_t wholeKeys = file.GetRemaining() / keyBytes;
    const std::uint32_t toRead = count < wholeKeys ? count : static_cast<std::uint32_t>(wholeKeys);
    for (std::uint32_t i = 0; i < toRead; ++i) {
        KeyFileKey key;
        file >> key.time >> key.value;
        if (file.Failed())
            return KeyFileResult::Truncated; // an I/O error part way: keep what was whole
        keys.push_back(key);
    }
    return toRead == count ? KeyFileResult::Whole : KeyFileResult::Truncated;
}

KeyFileResult ReadKeyFile(const char* path, Core::Vector<KeyFileKey>& keys) {
    Core::DiskFile file(path, Core::DiskFile::ReadMode);
    if (!file.IsOpen())
        return KeyFileResult::Unreadable;
    return ReadKeyFile(static_cast<Core::File&>(file), keys);
}

void WriteKeyFile(Core::File& file, std::span<const KeyFileKey> keys) {
    file << static_cast<std::uint32_t>(keys.size());
    for (const KeyFileKey& key : keys)
        file << key.time << key.value;
}

} // namespace Orvane
