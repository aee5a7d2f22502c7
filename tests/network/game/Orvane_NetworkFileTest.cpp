// The network file: its strings, and object references in the network form
// whose class the peer names.

#include "framework/Orvane_Camera.h"
#include "framework/Orvane_GameObject.h"
#include "framework/Orvane_NetStrings.h"
#include "network/game/Orvane_NetworkFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace NetworkFileTest {

using Orvane::GameObject;
using Orvane::NetworkFile;

// The length prefix and the bytes behind it are given separately, so a case can claim more than it
// holds: length 9 with "abc" makes a file of 4 + 3 bytes.
NetworkFile StringField(std::uint32_t length, const std::string& bytes) {
    NetworkFile file;
    file << length;
    file.Write(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    return NetworkFile(file.GetData(), file.GetSize());
}

// The expected text is what the target holds after the read, and the length is the claimed one,
// whatever the size of the bytes.
struct StringCase {
    const char* name;
    std::uint32_t length;
    std::string bytes;
    std::string expected;
    bool failed;
};

TEST(NetworkFileStrings, ReadStringKeepsTheTargetForLengthZeroStopsAtAZeroAndRefusesOverruns) {
    const StringCase cases[] = {
        {.name = "plain", .length = 3, .bytes = "abc", .expected = "abc", .failed = false},
        {.name = "zero length", .length = 0, .bytes = "", .expected = "before", .failed = false},
        {.name = "zero inside", .length = 4, .bytes = std::string("ab\0c", 4), .expected = "ab",
         .failed = false},
        {.name = "leading zero", .length = 2, .bytes = std::string("\0x", 2), .expected = "",
         .failed = false},
        {.name = "past the end", .length = 9, .bytes = "abc", .expected = "before", .failed = true},
        {.name = "huge", .length = 0xFFFFFFFFu, .bytes = "abc", .expected = "before",
         .failed = true},
    };
    for (const StringCase& c : cases) {
        NetworkFile file = StringField(c.length, c.bytes);
        // The starting text tells a read that left the target alone from one that emptied it:
        // length 0 keeps "before", while length 2 over a leading zero gives "".
        Core::String text = "before";
        Orvane::ReadString(file, text);
        EXPECT_EQ(std::string(text), c.expected) << c.name;
        EXPECT_EQ(file.Failed(), c.failed) << c.name;
    }
}

TEST(NetworkFileStrings, WriteStringIsALengthAndTheBytesWithoutTerminator) {
    NetworkFile file;
    Orvane::WriteString(file, "hello");
    // Four bytes of length and five letters make 9; a terminator would make it 10.
    ASSERT_EQ(file.GetSize(), 9u);
    std::uint32_t length = 0;
    std::memcpy(&length, file.GetData(), 4);
    EXPECT_EQ(length, 5u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.GetData()) + 4, 5), "hello");
}

TEST(NetworkFileObjects, NoObjectIsOneZeroByteAndReadsBackAsNull) {
    NetworkFile file;
    file.WriteObject(nullptr);
    ASSERT_EQ(file.GetSize(), 1u);
    EXPECT_EQ(file.GetData()[0], 0u);
    NetworkFile in(file.GetData(), file.GetSize());
    EXPECT_EQ(in.ReadObject(), nullptr);
    // A null result alone does not mean failure: a file cut short also gives null, and Failed()
    // tells the two apart.
    EXPECT_FALSE(in.Failed());
}

TEST(NetworkFileObjects, AGameObjectComesBackWithItsNameIdentityAndPlace) {
    Core::Ref<GameObject> sent(new GameObject());
    sent->SetName("crate");
    sent->SetPosition(12.0f, -3.0f);
    sent->SetNetObjectId(new Orvane::NetObjectID(4, 9));
    NetworkFile file;
    file.WriteObject(sent.Get());
    // This marker follows the object directly, so a read that takes a byte too few or too many
    // shows up as a wrong tail below.
    file << std::uint32_t(0xC0FFEE);

    NetworkFile in(file.GetData(), file.GetSize());
    Core::Ref<GameObject> read = in.ReadNetworkObject<GameObject>();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetName(), "crate");
    EXPECT_FLOAT_EQ(read->GetPosition().x, 12.0f);
    ASSERT_TRUE(read->GetNetObjectId());
    EXPECT_TRUE(read->GetNetObjectId()->Names(4, 9));
    EXPECT_FALSE(read->GetNetObjectId()->IsCreatedHere());
    // The reader stays in step with what follows.
    std::uint32_t tail = 0;
    in >> tail;
    EXPECT_EQ(tail, 0xC0FFEEu);
    EXPECT_FALSE(in.Failed());
}

// A reference whose class name is written by hand, then a game object's data.
NetworkFile ReferenceNaming(const char* className) {
    // The leading 1 says an object follows, where a null reference is a single 0. The data behind
    // the name is a plain game object's in every case, so the name is what varies between calls.
    Core::Ref<GameObject> body(new GameObject());
    NetworkFile file;
    file << std::uint8_t(1);
    Orvane::WriteString(file, className);
    body->NetworkSave(file);
    return NetworkFile(file.GetData(), file.GetSize());
}

TEST(NetworkFileObjects, AClassOtherThanTheFieldsIsDiscardedAndFailsTheFile) {
    const char* refused[] = {"Orvane::GameObject", "Orvane::Layer", "No::SuchClass", ""};
    for (const char* className : refused) {
        NetworkFile file = ReferenceNaming(className);
        // The field holds a camera: a plain game object is a mismatch too.
        EXPECT_FALSE(file.ReadNetworkObject<Orvane::Camera>()) << className;
        EXPECT_TRUE(file.Failed()) << className;
    }
    // ReadObject, which is told no class to expect, refuses this name as well.
    NetworkFile layer = ReferenceNaming("Orvane::Layer");
    EXPECT_EQ(layer.ReadObject(), nullptr);
    EXPECT_TRUE(layer.Failed());
}

// The sizes run from 1, where just the presence byte is left, to one byte short of the whole
// reference. The cuts therefore fall inside the class name and inside the object's data, and each
// must give null and a failed file, not a half-read object.
TEST(NetworkFileObjects, EveryTruncationOfAReferenceGivesNullAndAFailedFile) {
    Core::Ref<GameObject> sent(new GameObject());
    sent->SetName("crate");
    sent->SetNetObjectId(new Orvane::NetObjectID(1, 2));
    NetworkFile file;
    file.WriteObject(sent.Get());
    for (std::uint32_t size = 1; size < file.GetSize(); ++size) {
        NetworkFile cut(file.GetData(), size);
        EXPECT_FALSE(cut.ReadNetworkObject<GameObject>()) << size;
        EXPECT_TRUE(cut.Failed()) << size;
    }
}

} // namespace NetworkFileTest
