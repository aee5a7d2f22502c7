#include "core/Core_File.h"

#include "core/Core_ClassRegistry.h"
#include "core/Core_Path.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Core {

File::~File() {
    // In the order made. Destroying one object may let go of others that
    // this stream still holds: those are only marked, and destroyed when
    // the loop reaches them, so nothing is destroyed twice or touched after.
    for (Object* object : made) {
        if (--object->streamHolds != 0)
            continue;
        const bool released = object->releasedWhileHeld;
        object->releasedWhileHeld = false;
        if (object->referenceCount > 0)
            continue;
        // Handed out and never counted since: the caller has it.
        if (handedOut[object] && !released)
            continue;
        delete object;
    }
}

void File::HandOut(Object* object) {
    if (depth != 0)
        return;
    auto entry = handedOut.find(object);
    if (entry != handedOut.end())
        entry->second = true;
}

void File::WriteObject(Object* object) {
    if (object == nullptr) {
        *this << std::uint8_t(0);
        return;
    }
    *this << std::uint8_t(1) << object->GetClassName();
    auto known = idsByObject.find(object);
    if (known != idsByObject.end()) {
        *this << known->second;
        return;
    }
    const std::uint32_t id = ++nextId;
    idsByObject.emplace(object, id);
    objectsById.emplace(id, object);
    *this << id;
    object->Save(*this);
}

Object* File::ReadObject() {
    Object* object = ReadReference();
    if (object != nullptr)
        HandOut(object);
    return object;
}

Object* File::ReadReference() {
    std::uint8_t present = 0;
    *this >> present;
    if (present == 0 || Failed())
        return nullptr;

    String className;
    std::uint32_t id = 0;
    *this >> className >> id;
    if (Failed())
        return nullptr;

    auto known = objectsById.find(id);
    if (known != objectsById.end())
        return known->second;

    Object* object = CreateObject(className.c_str());
    objectsById.emplace(id, object);
    if (object != nullptr) {
        ++object->streamHolds;
        made.push_back(object);
        handedOut.emplace(object, false);
    }
    if (object == nullptr) {
        // The format records no length for an object's data, so the bytes of
        // an unknown class cannot be skipped: stop here instead of reading on
        // out of step.
        MarkFailed();
        return nullptr;
    }
    if (depth >= MaxObjectDepth) {
        MarkFailed();
        return nullptr;
    }
    ++depth;
    object->Load(*this);
    --depth;
    return object;
}

void File::Skip(std::uint64_t count) {
    if (Failed() || count == 0)
        return;
    if (count > GetRemaining()) {
        MarkFailed();
        return;
    }
    // A stream without a position of its own reads the bytes away.
    std::uint8_t scratch[256];
    while (count > 0 && !Failed()) {
        const auto step =
            static_cast<std::uint32_t>(std::min<std::uint64_t>(count, sizeof scratch));
        Read(scratch, step);
        count -= step;
    }
}

File& operator<<(File& file, std::string_view text) {
    file << static_cast<std::uint32_t>(text.size());
    if (!text.empty())
        file.Write(text.data(), static_cast<std::uint32_t>(text.size()));
    return file;
}

File& operator>>(File& file, String& text) {
    std::uint32_t count = ReadCount(file, 1);
    if (count == 0)
        return file;
    String bytes(count, '\0');
    file.Read(bytes.data(), count);
    if (!file.Failed())
        text.assign(bytes.c_str());
    return file;
}

std::uint32_t ReadCount(File& file, std::uint32_t minimumBytes) {
    std::uint32_t count = 0;
    file >> count;
    if (file.Failed())
        return 0;
    if (static_cast<std::uint64_t>(count) * minimumBytes > file.GetRemaining()) {
        file.MarkFailed();
        return 0;
    }
    return count;
}

std::FILE* OpenRegularFile(const char* nativePath) {
    if (nativePath == nullptr)
        return nullptr;
    // Without O_NONBLOCK the open of a FIFO waits for a writer. The checks
    // run on the opened descriptor, so a name swapped after them changes
    // nothing.
    const int handle = ::open(nativePath, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (handle < 0)
        return nullptr;
    struct stat status {};
    const int flags = ::fcntl(handle, F_GETFL);
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
        ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        ::close(handle);
        return nullptr;
    }
    std::FILE* stream = ::fdopen(handle, "rb");
    if (stream == nullptr)
        ::close(handle);
    return stream;
}

bool ReadRegularFile(const char* nativePath, std::uint64_t maxBytes, std::string& bytes) {
    bytes.clear();
    std::FILE* stream = OpenRegularFile(nativePath);
    if (stream == nullptr)
        return false;
    char block[4096];
    bool fits = true;
    for (std::size_t got; (got = std::fread(block, 1, sizeof block, stream)) > 0;) {
        if (bytes.size() + got > maxBytes) {
            fits = false;
            break;
        }
        bytes.append(block, got);
    }
    const bool failed = std::ferror(stream) != 0;
    std::fclose(stream);
    if (!fits || failed) {
        bytes.clear();
        return false;
    }
    return true;
}

// --- DiskFile

DiskFile::DiskFile(const char* path, int mode) {
    if (path != nullptr && (mode == ReadMode || mode == WriteMode)) {
        const String native = ToNativePath(path);
        stream = mode == ReadMode ? OpenRegularFile(native.c_str()) : std::fopen(native.c_str(), "wb");
    }
    if (stream == nullptr) {
        MarkFailed();
        return;
    }
    if (mode != ReadMode)
        return;
    if (std::fseek(stream, 0, SEEK_END) == 0) {
        long end = std::ftell(stream);
        if (end >= 0)
            size = static_cast<std::uint64_t>(end);
        std::fseek(stream, 0, SEEK_SET);
    }
}

DiskFile::~DiskFile() {
    if (stream != nullptr)
        std::fclose(stream);
}

void DiskFile::Write(const void* bytes, std::uint32_t count) {
    if (stream == nullptr || count == 0)
        return;
    if (std::fwrite(bytes, 1, count, stream) != count)
        MarkFailed();
}

void DiskFile::Read(void* bytes, std::uint32_t count) {
    if (stream == nullptr || Failed() || count == 0)
        return;
    if (count > GetRemaining()) {
        MarkFailed();
        return;
    }
    // The size was checked above, so only an I/O error gives a short read.
    if (std::fread(bytes, 1, count, stream) != count) {
        MarkFailed();
        return;
    }
    position += count;
}

void DiskFile::Skip(std::uint64_t count) {
    if (stream == nullptr || Failed() || count == 0)
        return;
    // The file's size is known, so a skip past its end is refused without
    // moving, like a read that does not fit.
    if (count > GetRemaining()) {
        MarkFailed();
        return;
    }
    if (std::fseek(stream, static_cast<long>(count), SEEK_CUR) != 0) {
        MarkFailed();
        return;
    }
    position += count;
}

std::uint64_t DiskFile::GetRemaining() const {
    return position < size ? size - position : 0;
}

// --- MemoryFile

MemoryFile::MemoryFile(const void* bytes, std::uint32_t count) {
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    if (first != nullptr)
        buffer.bytes.assign(first, first + count);
}

void MemoryFile::Write(const void* bytes, std::uint32_t count) {
    if (count == 0)
        return;
    if (buffer.bytes.size() + count > std::numeric_limits<std::uint32_t>::max()) {
        MarkFailed();
        return;
    }
    const auto* first = static_cast<const std::uint8_t*>(bytes);
    buffer.bytes.insert(buffer.bytes.end(), first, first + count);
}

void MemoryFile::Read(void* bytes, std::uint32_t count) {
    if (Failed() || count == 0)
        return;
    if (count > GetRemaining()) {
        MarkFailed();
        return;
    }
    std::memcpy(bytes, buffer.GetData() + buffer.readPosition, count);
    buffer.readPosition += count;
}

void MemoryFile::Skip(std::uint64_t count) {
    if (Failed() || count == 0)
        return;
    if (count > GetRemaining()) {
        MarkFailed();
        return;
    }
    buffer.readPosition += static_cast<std::uint32_t>(count);
}

std::uint64_t MemoryFile::GetRemaining() const {
    return buffer.readPosition < buffer.GetSize() ? buffer.GetSize() - buffer.readPosition : 0;
}

} // namespace Core
