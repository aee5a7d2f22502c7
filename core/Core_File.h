#pragma once

// Core::File: the byte stream through which objects save and load themselves,
// with the object-graph encoding.
//
// Values are little-endian and unaligned: 4-byte integers and floats, 8-byte
// doubles, 1-byte flags. Strings are a u32 byte count and the bytes. An object
// reference is a present byte, the class name, a u32 id and, at the first
// occurrence on the stream only, the object's own data; so shared objects and
// cycles are written once and come back as one object.
//
// Who owns what a read makes: every object a stream makes stays alive while
// the stream is open, even when a loader or the caller counts it and lets go
// again, so that a later reference to its id never meets freed memory. When
// the stream closes, an object that nobody counts is destroyed, unless an
// outermost read handed it to its caller and nobody counted it since (a new
// object comes back with count 0 and the caller counts it). Plain links
// between loaded objects follow counted ones: a node's parent is the group
// that holds it.
//
// Files and network messages are outside input. A read that does not fit in
// what is left leaves its destination untouched and marks the stream failed;
// once failed, every further read fails the same way, so a reader never runs
// on out of step. Counts are checked against the bytes left before anything
// is allocated for them.

#include "core/Core_Object.h"
#include "core/Core_String.h"

#include <bit>
#include <concepts>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>

namespace Core {

class File {
public:
    File() = default;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    virtual ~File();
    virtual void Write(const void* bytes, std::uint32_t count) = 0;
    // Reads count bytes, or nothing when they are not all there.
    virtual void Read(void* bytes, std::uint32_t count) = 0;
    virtual void WriteObject(Object* object);
    // The object the next reference names, or null (see above for who owns
    // it).
    virtual Object* ReadObject();
    // Reads the next reference only to stay in step, keeping nothing: an
    // object it makes is destroyed with the stream unless someone counts it.
    void SkipObject() { ReadReference(); }

    // Bytes that a reader can still take.
    virtual std::uint64_t GetRemaining() const = 0;

    // Moves the read position count bytes on without reading them (a table
    // that a format stores but a reader ignores). When they are not all there
    // nothing moves and the stream is marked failed.
    virtual void Skip(std::uint64_t count);

    bool Failed() const { return failed; }
    void MarkFailed() { failed = true; }

    // Typed reference reads: an object of another class than T gives null to
    // the caller (and is destroyed with the stream unless someone counts it).
    template <typename T>
    T* ReadObjectAs();

    // Makes the reads of a record's own Load, called directly rather than
    // through a reference read, count as nested: what they make belongs to
    // the stream until someone counts it, and is never handed out to the
    // caller as an outermost read's object would be. A record that keeps
    // only plain pointers to what it reads holds one of these.
    class NestedReads {
    public:
        explicit NestedReads(File& file) : file(file) { ++file.depth; }
        ~NestedReads() { --file.depth; }
        NestedReads(const NestedReads&) = delete;
        NestedReads& operator=(const NestedReads&) = delete;

    private:
        File& file;
    };

    // Deepest nesting of object data that a reader follows; deeper input is
    // refused as malformed instead of exhausting the stack.
    static constexpr int MaxObjectDepth = 4096;

protected:
    bool failed = false;

private:
    // The work of every reference read: the object, made and loaded on its
    // first occurrence, or null.
    Object* ReadReference();
    // An object a read returns to its caller: at the outermost level it is
    // left alive for the caller when the stream closes.
    void HandOut(Object* object);

    HashMap<std::uint32_t, Object*> objectsById;
    HashMap<const Object*, std::uint32_t> idsByObject;
    // Every object this stream made, in the order made, each held by the
    // stream until it closes; the flag is set for those an outermost read
    // returned.
    Vector<Object*> made;
    HashMap<const Object*, bool> handedOut;
    std::uint32_t nextId = 0;
    int depth = 0;
};

// Opens a native path for reading only if it names a regular file. Names
// come from outside input (saved games, level files); a FIFO or a device
// would block the reader or never end, so anything else is refused, and the
// open itself never waits on one. Null when refused or absent.
std::FILE* OpenRegularFile(const char* nativePath);

// Every byte of a regular file (as OpenRegularFile) of at most maxBytes;
// false when refused, unreadable or longer.
bool ReadRegularFile(const char* nativePath, std::uint64_t maxBytes, std::string& bytes);

// A file on disk, opened without text translation.
class DiskFile : public File {
public:
    enum Mode { ReadMode = 0, WriteMode = 1 };

    // Mode 0 opens an existing file for reading, mode 1 creates or truncates
    // it for writing; any other mode opens nothing. The path is an engine
    // path (backslashes are turned into native separators).
    DiskFile(const char* path, int mode);
    ~DiskFile() override;

    void Write(const void* bytes, std::uint32_t count) override;
    void Read(void* bytes, std::uint32_t count) override;
    std::uint64_t GetRemaining() const override;
    void Skip(std::uint64_t count) override;

    // A file that did not open is a failed stream from the start, seen
    // through a Core::File& too.
    bool IsOpen() const { return stream != nullptr; }

private:
    std::FILE* stream = nullptr;
    std::uint64_t size = 0;
    std::uint64_t position = 0;
};

// The read position and bytes of a memory stream.
class MemoryBuffer {
public:
    std::uint32_t GetSize() const { return static_cast<std::uint32_t>(bytes.size()); }
    const std::uint8_t* GetData() const { return bytes.data(); }
    std::uint8_t* GetData() { return bytes.data(); }

    std::uint32_t readPosition = 0;
    Vector<std::uint8_t> bytes;
};

class MemoryFile : public File {
public:
    MemoryFile() = default;
    // Copies count bytes.
    MemoryFile(const void* bytes, std::uint32_t count);

    void Write(const void* bytes, std::uint32_t count) override;
    void Read(void* bytes, std::uint32_t count) override;
    std::uint64_t GetRemaining() const override;
    void Skip(std::uint64_t count) override;

    MemoryBuffer& GetBuffer() { return buffer; }
    const MemoryBuffer& GetBuffer() const { return buffer; }

private:
    MemoryBuffer buffer;
};

// Stream operators for the fixed-width values of the file formats.
template <typename T>
concept StreamValue = std::is_arithmetic_v<T> &&
    (sizeof(T) == 1 || sizeof(T) == 2 || sizeof(T) == 4 || sizeof(T) == 8);

static_assert(std::endian::native == std::endian::little,
              "the stream formats are little-endian and written as they lie in memory");

template <StreamValue T>
File& operator<<(File& file, T value) {
    if constexpr (std::is_same_v<T, bool>) {
        const std::uint8_t byte = value ? 1 : 0;
        file.Write(&byte, 1);
    } else {
        file.Write(&value, sizeof(T));
    }
    return file;
}

// Leaves value as it was when the bytes are not there.
template <StreamValue T>
File& operator>>(File& file, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        std::uint8_t byte = value ? 1 : 0;
        file.Read(&byte, 1);
        value = byte != 0;
    } else {
        file.Read(&value, sizeof(T));
    }
    return file;
}

// A u32 byte count, then the bytes without terminator.
File& operator<<(File& file, std::string_view text);
inline File& operator<<(File& file, const String& text) {
    return file << std::string_view(text);
}
inline File& operator<<(File& file, const char* text) {
    return file << std::string_view(text);
}
// A count of 0 leaves text unchanged; otherwise the text ends at the first
// zero byte among the counted bytes, all of which are consumed.
File& operator>>(File& file, String& text);

// Reads a u32 element count and refuses it (marking the stream failed) when
// the stream cannot hold that many elements of at least minimumBytes each.
// Gives 0 for a refused or missing count.
std::uint32_t ReadCount(File& file, std::uint32_t minimumBytes = 1);

inline File& WriteObject(File& file, Object* object) {
    file.WriteObject(object);
    return file;
}

template <typename T>
File& ReadObjectPointer(File& file, T*& pointer) {
    pointer = file.ReadObjectAs<T>();
    return file;
}

template <typename T>
File& ReadObjectRef(File& file, Ref<T>& ref) {
    ref = file.ReadObjectAs<T>();
    return file;
}

template <typename Container>
File& WriteObjectRefVector(File& file, const Container& refs) {
    file << static_cast<std::uint32_t>(refs.size());
    for (const auto& ref : refs)
        file.WriteObject(ref.Get());
    return file;
}

template <typename Container>
File& ReadObjectRefVector(File& file, Container& refs) {
    using T = std::remove_pointer_t<decltype(refs.front().Get())>;
    std::uint32_t count = ReadCount(file, 1);
    refs.clear();
    refs.resize(count);
    for (auto& ref : refs)
        ReadObjectRef<T>(file, ref);
    return file;
}

template <typename T>
T* File::ReadObjectAs() {
    Object* object = ReadReference();
    if (object == nullptr)
        return nullptr;
    T* typed = nullptr;
    if constexpr (std::is_same_v<T, Object>)
        typed = object;
    else
        typed = dynamic_cast<T*>(object);
    if (typed != nullptr)
        HandOut(object);
    return typed;
}

} // namespace Core
