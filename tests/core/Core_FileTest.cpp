/*
 * Checks how Core::File streams encode values, strings and object references, and how they behave
 * on input they refuse. Most memory tests compare written bytes with a stream built by hand
 * through Expect, or feed bytes to a MemoryFile and look at what the reads give back. The disk
 * tests work in a folder of their own and repeat parts of this through DiskFile. Failure is a
 * state of the stream: once a read fails, later reads leave their destinations alone, so tests
 * preset destinations to a recognisable value.
 */
#include "core/Core_File.h"
#include "core/Core_ClassRegistry.h"
#include "support/FifoGuard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// A registered test class with a value and two references: enough to build
// shared objects and cycles.
struct Pair : Core::Object {
    std::int32_t value = 0;
    Core::Ref<Core::Object> first;
    Core::Ref<Core::Object> second;
    // Counts Load calls over all Pair objects, so a test sets it to 0 before the reads it wants to
    // count.
    static int loads;

    const char* GetClassName() const override { return "Test::Pair"; }
    // Load has to read the fields in this same order. WriteObject puts an object's own data in
    // place on its first appearance, so everything reachable through first comes before second in
    // the stream.
    Core::File& Save(Core::File& file) override {
        file << value;
        file.WriteObject(first);
        file.WriteObject(second);
        return file;
    }
    Core::File& Load(Core::File& file) override {
        ++loads;
        file >> value;
        Core::ReadObjectRef(file, first);
        Core::ReadObjectRef(file, second);
        return file;
    }
};
int Pair::loads = 0;

// A class that readers of Pair do not expect.
struct Other : Core::Object {
    const char* GetClassName() const override { return "Test::Other"; }
};

Core::ClassRegistration pairRegistration("Test::Pair", &Core::CreateInstance<Pair>);
Core::ClassRegistration otherRegistration("Test::Other", &Core::CreateInstance<Other>);

using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const Core::MemoryFile& file) {
    const auto& buffer = file.GetBuffer();
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// Builds expected streams field by field.
struct Expect {
    Bytes bytes;
    Expect& u8(std::uint8_t v) {
        bytes.push_back(v);
        return *this;
    }
    // Lowest byte first whatever the host's byte order: 0x1234 becomes 34 12 00 00.
    Expect& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    // A four-byte length and then the characters, with no terminating zero.
    Expect& text(const std::string& s) {
        u32(static_cast<std::uint32_t>(s.size()));
        bytes.insert(bytes.end(), s.begin(), s.end());
        return *this;
    }
    // A reference is the byte 1, the class name and the object's id, here 1 + 4 + 10 + 4 = 19
    // bytes. The object's data follows only where the id appears for the first time, so a caller
    // appends it there. A null reference is u8(0) alone.
    Expect& ref(std::uint32_t id) { return u8(1).text("Test::Pair").u32(id); }
};

TEST(CoreFile, SharedObjectIsWrittenOnce) {
    Core::Ref<Pair> root(new Pair());
    Core::Ref<Pair> leaf(new Pair());
    root->value = 7;
    leaf->value = 9;
    root->first = leaf;
    root->second = leaf;

    Core::MemoryFile file;
    file.WriteObject(root);
    file.WriteObject(root);
    // Root is id 1 with value 7. Its first is leaf, id 2, with value 9 and two nulls. Its second
    // is id 2 again without data, and the last ref(1) is the second WriteObject(root), also
    // without data.
    const Bytes expected = Expect().ref(1).u32(7).ref(2).u32(9).u8(0).u8(0).ref(2).ref(1).bytes;
    EXPECT_EQ(BytesOf(file), expected);

    Pair::loads = 0;
    Core::MemoryFile input(expected.data(), static_cast<std::uint32_t>(expected.size()));
    Core::Ref<Pair> read;
    Core::Ref<Pair> again;
    Core::ReadObjectRef(input, read);
    Core::ReadObjectRef(input, again);
    ASSERT_FALSE(input.Failed());
    ASSERT_TRUE(read);
    EXPECT_EQ(read, again);
    // Four references are read but only two ids carry data, so Load runs once for each object.
    EXPECT_EQ(Pair::loads, 2);
    EXPECT_EQ(read->value, 7);
    ASSERT_TRUE(read->first);
    EXPECT_EQ(read->first, read->second);
    EXPECT_EQ(static_cast<Pair*>(read->first.Get())->value, 9);
    EXPECT_EQ(input.GetRemaining(), 0u);
}

TEST(CoreFile, CycleComesBackAsACycle) {
    Core::Ref<Pair> a(new Pair());
    Core::Ref<Pair> b(new Pair());
    a->value = 1;
    b->value = 2;
    a->first = b;
    b->first = a;

    Core::MemoryFile file;
    file.WriteObject(a);
    // While a is still being saved, b refers back to it, and that reference is just ref(1). The
    // writer must therefore give an object its id before saving its members, or the cycle would
    // never end. The two zero bytes are b's second and then a's second.
    const Bytes expected = Expect().ref(1).u32(1).ref(2).u32(2).ref(1).u8(0).u8(0).bytes;
    EXPECT_EQ(BytesOf(file), expected);
    b->first.Reset(); // break the counted cycle

    Core::MemoryFile input(expected.data(), static_cast<std::uint32_t>(expected.size()));
    Core::Ref<Pair> readA;
    Core::ReadObjectRef(input, readA);
    ASSERT_TRUE(readA);
    auto* readB = static_cast<Pair*>(readA->first.Get());
    ASSERT_NE(readB, nullptr);
    EXPECT_EQ(readB->value, 2);
    // This link is read while a's own Load is still running, so the reader has to know an object
    // by its id before it loads the object's data.
    EXPECT_EQ(readB->first.Get(), readA.Get());
    // The objects read back count each other as well. Without this, neither count would reach zero
    // when readA goes.
    readB->first.Reset();
}

TEST(CoreFile, NullReferenceIsOneZeroByte) {
    Core::MemoryFile file;
    file.WriteObject(nullptr);
    EXPECT_EQ(BytesOf(file), Bytes{0});
    // Null is a valid value here as well as the result of a refused read, so Failed is what tells
    // them apart.
    EXPECT_EQ(file.ReadObject(), nullptr);
    EXPECT_FALSE(file.Failed());
}

TEST(CoreFile, IdsRestartForEveryStream) {
    Core::Ref<Pair> object(new Pair());
    for (int stream = 0; stream < 2; ++stream) {
        Core::MemoryFile file;
        file.WriteObject(object);
        EXPECT_EQ(BytesOf(file), Expect().ref(1).u32(0).u8(0).u8(0).bytes);
    }
}

TEST(CoreFile, StringEncoding) {
    Core::MemoryFile file;
    file << Core::String("abc") << Core::String();
    // The empty string is just its zero length, four bytes.
    EXPECT_EQ(BytesOf(file), (Bytes{3, 0, 0, 0, 'a', 'b', 'c', 0, 0, 0, 0}));

    Core::String first = "old", second = "kept";
    file >> first >> second;
    EXPECT_EQ(first, "abc");
    // A zero length leaves the destination as it was instead of clearing it, so old text remains
    // in a string that is reused.
    EXPECT_EQ(second, "kept");
}

TEST(CoreFile, StringStopsAtItsFirstZeroButConsumesEveryByte) {
    // The length 5 covers a, b, the zero, c and d. The text ends after two characters, but the
    // reader must move past all five or the 99 behind them would be read from the wrong place.
    const Bytes bytes = Expect().u32(5).u8('a').u8('b').u8(0).u8('c').u8('d').u32(99).bytes;
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::String text;
    std::uint32_t after = 0;
    file >> text >> after;
    EXPECT_EQ(text, "ab");
    EXPECT_EQ(after, 99u);
}

TEST(CoreFile, ValuesAreLittleEndianAndUnaligned) {
    Core::MemoryFile file;
    file << std::uint8_t(0xAA) << std::int32_t(-2) << 1.5f << true << 0.25 << std::uint16_t(0x1234);
    // No padding comes between values: 1 + 4 + 4 + 1 + 8 + 2 = 20 bytes. -2 is 0xFFFFFFFE and
    // gives FE FF FF FF, 1.5f is 0x3FC00000 and gives 00 00 C0 3F, and 0.25 as a double is six
    // zero bytes, then D0 3F. A bool takes one byte.
    EXPECT_EQ(BytesOf(file), (Bytes{0xAA, 0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F, 0x01,
                                    0,    0,    0,    0,    0,    0,    0xD0, 0x3F, 0x34, 0x12}));
    std::uint8_t byte = 0;
    std::int32_t integer = 0;
    float single = 0;
    bool flag = false;
    double number = 0;
    std::uint16_t half = 0;
    file >> byte >> integer >> single >> flag >> number >> half;
    EXPECT_EQ(byte, 0xAA);
    EXPECT_EQ(integer, -2);
    EXPECT_EQ(single, 1.5f);
    EXPECT_TRUE(flag);
    EXPECT_EQ(number, 0.25);
    EXPECT_EQ(half, 0x1234);
}

// Malformed input is refused: the stream is marked failed, destinations keep
// their values and nothing large is allocated.
TEST(CoreFile, RefusedInputs) {
    struct Case {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"truncated value", {1, 2}},
        {"string count past the end", Expect().u32(10).u8('a').bytes},
        {"string count 0xFFFFFFFF", Expect().u32(0xFFFFFFFF).bytes},
        {"object without id", Expect().u8(1).text("Test::Pair").bytes},
        {"object cut inside its data", Expect().ref(1).u8(7).bytes},
        {"unknown class", Expect().u8(1).text("Nobody::Knows").u32(1).u32(7).bytes},
        {"vector count 0xFFFFFFFF", Expect().u32(0xFFFFFFFF).bytes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Core::MemoryFile file(c.bytes.data(), static_cast<std::uint32_t>(c.bytes.size()));
        // The start of the case's name picks the read that is tried. A new case must begin with
        // "vector", "string" or "truncated", or its bytes are read as an object reference.
        if (std::string(c.name).starts_with("vector")) {
            Core::Vector<Core::Ref<Pair>> refs;
            Core::ReadObjectRefVector(file, refs);
            EXPECT_TRUE(refs.empty());
        } else if (std::string(c.name).starts_with("string")) {
            Core::String text = "unchanged";
            file >> text;
            EXPECT_EQ(text, "unchanged");
        } else if (std::string(c.name).starts_with("truncated")) {
            std::uint32_t value = 0x55;
            file >> value;
            EXPECT_EQ(value, 0x55u);
        } else {
            Core::Ref<Pair> object;
            Core::ReadObjectRef(file, object);
            if (object) {
                // A partly read object still comes back; the stream says it failed.
                EXPECT_EQ(object->value, 0);
            }
        }
        EXPECT_TRUE(file.Failed());
        // Every later read fails the same way instead of running on.
        std::uint32_t later = 0x77;
        file >> later;
        EXPECT_EQ(later, 0x77u);
        EXPECT_EQ(file.ReadObject(), nullptr);
    }
}

TEST(CoreFile, TypedReadGivesNullForAnotherClass) {
    Core::Ref<Other> other(new Other());
    Core::MemoryFile output;
    output.WriteObject(other);
    // The second reference holds only the id. It can be resolved later only if the first read
    // built the object, even though that read asked for another class.
    output.WriteObject(other);
    const Bytes bytes = BytesOf(output);
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::Ref<Pair> asPair;
    Core::ReadObjectRef(file, asPair);
    EXPECT_FALSE(asPair);
    // A class mismatch is not damage to the stream: the bytes were consumed in full and reading
    // can go on.
    EXPECT_FALSE(file.Failed());
    // The same object read as what it is comes back, once.
    Core::Ref<Other> asOther;
    Core::ReadObjectRef(file, asOther);
    ASSERT_TRUE(asOther);
    EXPECT_NE(asOther, other);
}

TEST(CoreFile, AnObjectHandedOutSurvivesALaterRefusalAndTheStreamClosing) {
    Core::Ref<Pair> pair(new Pair());
    pair->value = 4;
    Core::MemoryFile output;
    output.WriteObject(pair);
    output.WriteObject(pair);
    const Bytes bytes = BytesOf(output);

    Core::Object* handed = nullptr;
    {
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        // ReadObject returns a plain pointer with no count on it. From here the object is the
        // caller's to keep, and the stream must not destroy it when it closes.
        handed = file.ReadObject();
        ASSERT_NE(handed, nullptr);
        // The same object met by a typed read of another class.
        Core::Ref<Other> asOther;
        Core::ReadObjectRef(file, asOther);
        EXPECT_FALSE(asOther);
    }
    // Never counted, yet alive: the caller counts it now.
    Core::Ref<Core::Object> kept(handed);
    // The one count is that of kept, so the stream left none of its own behind.
    EXPECT_EQ(kept->GetReferenceCount(), 1);
    EXPECT_EQ(static_cast<Pair*>(kept.Get())->value, 4);
}

TEST(CoreFile, AnObjectLetGoMidStreamStaysForALaterReferenceToIt) {
    Core::Ref<Pair> pair(new Pair());
    pair->value = 6;
    Core::MemoryFile output;
    output.WriteObject(pair);
    output.WriteObject(pair);
    const Bytes bytes = BytesOf(output);

    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    Core::Ref<Pair> read;
    Core::ReadObjectRef(file, read);
    ASSERT_TRUE(read);
    // The only count goes; the second reference names the same id.
    read.Reset();
    // This reference is an id without data, so the object could not be built again. The stream has
    // to keep what it read alive past the Reset above.
    Core::ReadObjectRef(file, read);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->value, 6);
}

TEST(CoreFile, WhatNobodyCountsOrWasHandedGoesWithTheStream) {
    // A pair holding another pair, read as the wrong class: neither was
    // handed out, so the stream destroys both when it closes.
    Core::Ref<Pair> outer(new Pair());
    outer->first = new Pair();
    Core::MemoryFile output;
    output.WriteObject(outer);
    const Bytes bytes = BytesOf(output);
    Pair::loads = 0;
    std::size_t before = 0;
    {
        // Elements in use are all elements less the free ones: 2 chunks of 64 with 125 free leave
        // 3 in use. The difference stays comparable even if reading makes the allocator add a
        // chunk. The outer and inner pairs written above are still alive and are part of this
        // figure.
        const auto statistics = Core::Allocator::GetInstance().GetStatistics(sizeof(Pair));
        before = statistics.chunks * statistics.elementsPerChunk - statistics.freeElements;
    }
    {
        Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        Core::Ref<Other> wrong;
        Core::ReadObjectRef(file, wrong);
        EXPECT_FALSE(wrong);
    }
    // Both pairs were really built, so the equal figures below mean they were destroyed and not
    // that nothing was read.
    EXPECT_EQ(Pair::loads, 2);
    const auto statistics = Core::Allocator::GetInstance().GetStatistics(sizeof(Pair));
    EXPECT_EQ(statistics.chunks * statistics.elementsPerChunk - statistics.freeElements,
              before);
}

TEST(CoreFile, DeepNestingIsRefused) {
    // A chain of objects each holding the next, deeper than any real save.
    Expect chain;
    const int depth = Core::File::MaxObjectDepth + 10;
    // Each link is a reference and a value. The next link stands where the previous object's first
    // is read, so every link is loaded inside the Load of the one before it.
    for (int i = 1; i <= depth; ++i)
        chain.ref(static_cast<std::uint32_t>(i)).u32(0);
    Core::MemoryFile file(chain.bytes.data(), static_cast<std::uint32_t>(chain.bytes.size()));
    Core::Ref<Pair> root;
    Core::ReadObjectRef(file, root);
    EXPECT_TRUE(file.Failed());
    // Unlink iteratively: releasing a long chain recursively is the test's
    // problem, not the reader's.
    Core::Ref<Core::Object> next = root ? root->first : nullptr;
    root.Reset();
    // Each round takes a count on the following object before unlinking it. Assigning next then
    // destroys one object whose first is already empty, so destructors do not nest however long
    // the chain is.
    while (next) {
        Core::Ref<Core::Object> after = static_cast<Pair*>(next.Get())->first;
        static_cast<Pair*>(next.Get())->first.Reset();
        next = after;
    }
}

TEST(CoreFile, VectorOfReferencesRoundTrips) {
    Core::Vector<Core::Ref<Pair>> refs;
    refs.push_back(new Pair());
    refs.push_back(nullptr);
    refs.push_back(refs[0]);
    refs[0]->value = 5;
    Core::MemoryFile output;
    Core::WriteObjectRefVector(output, refs);
    const Bytes bytes = BytesOf(output);
    Core::MemoryFile file(bytes.data(), static_cast<std::uint32_t>(bytes.size()));

    Core::Vector<Core::Ref<Pair>> read;
    Core::ReadObjectRefVector(file, read);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0]->value, 5);
    EXPECT_FALSE(read[1]);
    // The repeated element was written as an id alone and comes back as the same object, not as a
    // copy. The null between them keeps its place.
    EXPECT_EQ(read[0], read[2]);
}

// Gives each test a fresh folder. The process id in its name keeps test processes running at the
// same time apart, and TearDown removes the folder even when an assertion ended the test early.
class CoreDiskFile : public ::testing::Test {
protected:
    void SetUp() override {
        folder =
            std::filesystem::temp_directory_path() / ("orvane_core_" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }
    std::string Path(const char* name) { return (folder / name).string(); }
    std::filesystem::path folder;
};

TEST_F(CoreDiskFile, RoundTripAndReadPastTheEnd) {
    {
        // The block destroys the writer before the reader opens the same file.
        Core::DiskFile out(Path("save").c_str(), Core::DiskFile::WriteMode);
        ASSERT_FALSE(out.Failed());
        out << std::uint32_t(0xDEADBEEF) << Core::String("saved");
    }
    Core::DiskFile in(Path("save").c_str(), Core::DiskFile::ReadMode);
    ASSERT_FALSE(in.Failed());
    std::uint32_t value = 0;
    Core::String text;
    in >> value >> text;
    EXPECT_EQ(value, 0xDEADBEEFu);
    EXPECT_EQ(text, "saved");
    EXPECT_FALSE(in.Failed());
    // The number takes 4 bytes and the string 4 + 5, so all 13 are used up and this read finds
    // nothing. Reaching the end exactly was not yet a failure.
    std::uint32_t past = 3;
    in >> past;
    EXPECT_EQ(past, 3u);
    EXPECT_TRUE(in.Failed());
}

TEST_F(CoreDiskFile, MissingFileAndBadModeFail) {
    Core::DiskFile missing(Path("missing").c_str(), Core::DiskFile::ReadMode);
    EXPECT_TRUE(missing.Failed());
    std::uint32_t value = 9;
    missing >> value;
    EXPECT_EQ(value, 9u);
    missing << value;

    Core::DiskFile badMode(Path("other").c_str(), 2);
    EXPECT_TRUE(badMode.Failed());
    // A mode that is refused must not leave an empty file behind.
    EXPECT_FALSE(std::filesystem::exists(Path("other")));
}

TEST_F(CoreDiskFile, OnlyRegularFilesAreReadAndOthersAreRefusedWithoutWaiting) {
    // Names in saved games and level files are outside input: a FIFO with
    // no writer would block an open, a device would never end.
    TestSupport::FifoGuard fifo(Path("pipe"));
    ASSERT_TRUE(fifo.Created());
    std::filesystem::create_directories(Path("folder"));
    for (const std::string& name : {fifo.Path(), Path("folder"), std::string("/dev/zero")}) {
        SCOPED_TRACE(name);
        // All three flags start false, so a step that the lambda does not reach counts as a
        // failure below.
        bool diskFileFailed = false;
        bool readRefused = false;
        bool openRefused = false;
        EXPECT_TRUE(fifo.ReturnsUnaided([&] {
            Core::DiskFile file(name.c_str(), Core::DiskFile::ReadMode);
            diskFileFailed = file.Failed() && !file.IsOpen();
            // The old content shows that a refused read also empties the output.
            std::string bytes = "stale";
            readRefused = !Core::ReadRegularFile(name.c_str(), 1u << 20, bytes) && bytes.empty();
            std::FILE* stream = Core::OpenRegularFile(name.c_str());
            openRefused = stream == nullptr;
            if (stream != nullptr)
                std::fclose(stream);
        }));
        EXPECT_TRUE(diskFileFailed);
        EXPECT_TRUE(readRefused);
        EXPECT_TRUE(openRefused);
    }

    {
        Core::DiskFile out(Path("plain").c_str(), Core::DiskFile::WriteMode);
        out << std::uint32_t(7);
    }
    std::string bytes;
    // The limit is inclusive: the four-byte file passes with 4 and is refused with 3.
    EXPECT_TRUE(Core::ReadRegularFile(Path("plain").c_str(), 4, bytes));
    // The explicit length is needed because the zeros would otherwise end the string after one
    // character.
    EXPECT_EQ(bytes, std::string("\x07\0\0\0", 4));
    EXPECT_FALSE(Core::ReadRegularFile(Path("plain").c_str(), 3, bytes));
    EXPECT_TRUE(bytes.empty());
    // A link to a regular file is followed.
    std::filesystem::create_symlink(Path("plain"), Path("link"));
    Core::DiskFile linked(Path("link").c_str(), Core::DiskFile::ReadMode);
    EXPECT_EQ(linked.GetRemaining(), 4u);
}

TEST_F(CoreDiskFile, AFileThatDidNotOpenIsAFailedStreamThroughItsBase) {
    Core::DiskFile missing(Path("missing").c_str(), Core::DiskFile::ReadMode);
    Core::File& stream = missing;
    EXPECT_TRUE(stream.Failed());
    // A count read from it is refused, not an empty list.
    EXPECT_EQ(Core::ReadCount(stream), 0u);
    // A list with no elements would also give the count 0, so callers have to ask Failed to tell
    // the two apart.
    EXPECT_TRUE(stream.Failed());
    Core::DiskFile unwritable((folder / "no" / "such" / "folder").string().c_str(),
                              Core::DiskFile::WriteMode);
    EXPECT_TRUE(static_cast<Core::File&>(unwritable).Failed());
}

// A stream that keeps no position of its own: Skip reads the bytes away.
struct ReadOnlyStream : Core::File {
    explicit ReadOnlyStream(std::uint32_t size) : bytes(size) {
        for (std::uint32_t i = 0; i < size; ++i)
            bytes[i] = static_cast<std::uint8_t>(i);
    }
    void Write(const void*, std::uint32_t) override {}
    void Read(void* out, std::uint32_t count) override {
        if (Failed() || count == 0)
            return;
        // A read is all or nothing: too large a count marks the stream failed and copies no byte.
        if (count > GetRemaining()) {
            MarkFailed();
            return;
        }
        std::memcpy(out, bytes.data() + position, count);
        position += count;
    }
    // Read never moves position beyond the size, so this unsigned subtraction cannot wrap.
    std::uint64_t GetRemaining() const override { return bytes.size() - position; }
    std::vector<std::uint8_t> bytes;
    std::uint32_t position = 0;
};

// Every stream skips the same way: to the byte after the skipped ones, and a
// skip past the end fails without moving.
template <typename Stream>
void CheckSkip(Stream& file) {
    // The stream must hold 1000 bytes in which byte i is i modulo 256. After skipping 600 the next
    // byte is 600 - 512 = 88, and 1000 - 601 = 399 remain. Skipping 1000 more then exceeds what is
    // left.
    file.Skip(600);
    std::uint8_t byte = 0;
    file >> byte;
    EXPECT_EQ(byte, static_cast<std::uint8_t>(600));
    EXPECT_EQ(file.GetRemaining(), 1000u - 601u);
    file.Skip(1000);
    EXPECT_TRUE(file.Failed());
    EXPECT_EQ(file.GetRemaining(), 1000u - 601u);
    file >> byte;
    EXPECT_EQ(byte, static_cast<std::uint8_t>(600));
}

TEST_F(CoreDiskFile, SkipMovesOnOrFailsInEveryStream) {
    std::vector<std::uint8_t> bytes(1000);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i);
    {
        Core::DiskFile out(Path("skip").c_str(), Core::DiskFile::WriteMode);
        out.Write(bytes.data(), 1000);
    }
    Core::DiskFile disk(Path("skip").c_str(), Core::DiskFile::ReadMode);
    CheckSkip(disk);
    Core::MemoryFile memory(bytes.data(), 1000);
    CheckSkip(memory);
    ReadOnlyStream plain(1000);
    CheckSkip(plain);
}

TEST_F(CoreDiskFile, EnginePathsUseBackslashes) {
    std::filesystem::create_directories(folder / "Saves");
    std::string enginePath = folder.string() + "\\Saves\\slot_gameSaved";
    {
        Core::DiskFile out(enginePath.c_str(), Core::DiskFile::WriteMode);
        ASSERT_FALSE(out.Failed());
        out << std::uint8_t(1);
    }
    // Where the separator is a slash, an untranslated path would name a single file with
    // backslashes in its name, outside the Saves folder.
    EXPECT_TRUE(std::filesystem::exists(folder / "Saves" / "slot_gameSaved"));
}

} // namespace
