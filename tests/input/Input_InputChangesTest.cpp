/*
 * Round-trips key change lists through their replay byte form and checks that lists of unequal
 * length survive and that damaged input is refused.
 */
#include "input/Input_InputChanges.h"

#include "core/Core_File.h"

#include <gtest/gtest.h>

namespace {

using Input::InputChanges;
using Input::KeyState;

InputChanges Sample() {
    InputChanges changes;
    changes.Append(0x41, {1, 1, 1, 1, 0});
    changes.Append(0x20, {0, 0, 0, 0, 1});
    return changes;
}

TEST(InputChanges, ReplayFormRoundTrips) {
    Core::MemoryFile file;
    Sample().Write(file);
    InputChanges().Write(file);
    // u32 2, two index bytes, u32 2, two 5-byte states; then two zero counts.
    EXPECT_EQ(file.GetBuffer().GetSize(), 4u + 2 + 4 + 10 + 8);

    InputChanges read;
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(read.indices, Sample().indices);
    EXPECT_EQ(read.states, Sample().states);
    ASSERT_TRUE(read.Read(file));
    EXPECT_TRUE(read.IsEmpty());
    EXPECT_FALSE(file.Failed());
}

// Each list carries its own count, so the unmatched third index is kept in the file; Pairs() then
// gives min(3, 2) = 2.
TEST(InputChanges, ListsOfDifferentLengthsArePairedToTheShorter) {
    InputChanges changes = Sample();
    changes.indices.push_back(0x0D);
    Core::MemoryFile file;
    changes.Write(file);
    InputChanges read;
    ASSERT_TRUE(read.Read(file));
    EXPECT_EQ(read.indices.size(), 3u);
    EXPECT_EQ(read.Pairs(), 2u);
}

TEST(InputChanges, TruncatedOrOversizedInputIsRefused) {
    Core::MemoryFile whole;
    Sample().Write(whole);
    const auto& bytes = whole.GetBuffer().bytes;
    // Tries every proper prefix of the 20 bytes. The third index makes the old contents differ in
    // length from the two being read, so a partial store would be noticed.
    for (std::uint32_t length = 0; length < bytes.size(); ++length) {
        Core::MemoryFile cut(bytes.data(), length);
        InputChanges read = Sample();
        read.indices.push_back(9);
        EXPECT_FALSE(read.Read(cut)) << length;
        EXPECT_TRUE(cut.Failed());
        EXPECT_EQ(read.indices.size(), 3u) << "untouched after a refusal";
    }

    // A count far beyond the data allocates nothing and fails.
    Core::MemoryFile huge;
    // No indices, then a state count that at 5 bytes each would need about 20 GB, a product too
    // large for 32 bits.
    huge << std::uint32_t{0} << std::uint32_t{0xFFFFFFFFu};
    InputChanges read;
    EXPECT_FALSE(read.Read(huge));
}

} // namespace
