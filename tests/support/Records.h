#pragma once

// OrvaneTest's helpers for an object's record in an object graph: the
// record read back whole from a stream of its own, and the record cut
// short, which every reader must refuse.
//
//     const Core::Ref<Sprite> read = OrvaneTest::ReadBack<Sprite>(sprite.Get());
//     ASSERT_TRUE(read);
//     OrvaneTest::ExpectCutRecordsRefused<Sprite>(sprite.Get(), {.step = 5});

#include "core/Core_File.h"
#include "core/Core_Object.h"
#include "core/Core_Ref.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace OrvaneTest {

// What object's record reads back as, from a stream that holds only that
// record: null when the read fails, gives no T, or leaves bytes over. A
// level read so is the caller's to unload.
template <typename T>
Core::Ref<T> ReadBack(Core::Object* object) {
    Core::MemoryFile out;
    out.WriteObject(object);
    Core::MemoryFile in(out.GetBuffer().GetData(), out.GetBuffer().GetSize());
    Core::Ref<T> read(in.ReadObjectAs<T>());
    if (in.Failed() || in.GetRemaining() != 0)
        return Core::Ref<T>();
    return read;
}

// Where a record is cut: every step bytes, over its whole length or over its
// last bytes only (the fields a class adds to its base's record).
struct RecordCuts {
    std::uint32_t step = 1;
    // 0: from the first byte.
    std::uint32_t lastBytes = 0;
};

// Each cut of object's record reads as a failed stream or as no T at all,
// without a fault. A level or layer that a cut record still made is
// unloaded again.
template <typename T>
void ExpectCutRecordsRefused(Core::Object* object, RecordCuts cuts) {
    Core::MemoryFile out;
    out.WriteObject(object);
    const std::uint32_t size = out.GetBuffer().GetSize();
    const std::uint32_t first = cuts.lastBytes == 0 ? 0 : size - cuts.lastBytes;
    for (std::uint32_t cut = first; cut < size; cut += cuts.step) {
        Core::MemoryFile in(out.GetBuffer().GetData(), cut);
        const Core::Ref<T> read(in.ReadObjectAs<T>());
        EXPECT_TRUE(in.Failed() || !read) << "cut at " << cut << " of " << size;
        if constexpr (requires(T& loaded) { loaded.Unload(); }) {
            if (read)
                read->Unload();
        }
    }
}

} // namespace OrvaneTest
