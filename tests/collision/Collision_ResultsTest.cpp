/*
 * These tests pin down how collision results are stored: record arrays that keep a free record
 * past the ones in use, grow on commit, are reset for reuse, and travel as a byte block. A writer
 * fills the record that a Next call returns and then commits it, which raises the count and may
 * lengthen the array. The save and load tests share one filled example, compare blocks byte by
 * byte, and patch chosen offsets to build blocks that must be refused. The last tests replay
 * seeded random writes on two result sets and check the quick reset against a plain sweep over the
 * whole buffers.
 */
#include "collision/Collision_CollisionResults.h"
#include "collision/Collision_LoadBudget.h"
#include "core/Core_Random.h"

#include "CollisionTestSupport.h"

#include <gtest/gtest.h>

using namespace Collision2D;
using namespace CollisionTest;

TEST(CollisionResults, FreshBuffersHoldDefaultRecords) {
    CollisionResults results;
    EXPECT_EQ(results.boundingRectangles.size(), 5u);
    EXPECT_EQ(results.dynamicGeometries.size(), 5u);
    EXPECT_EQ(results.circles.size(), 5u);
    EXPECT_EQ(results.lineSegments.size(), 5u);
    EXPECT_EQ(results.tileMaps.size(), 20u);
    EXPECT_EQ(results.deltaBuffer, 5);
    EXPECT_EQ(results.reservedBuffer, 20);
    const DGEO_C& geometry = results.dynamicGeometries[0];
    EXPECT_EQ(geometry.lineSegments.size(), 5u);
    EXPECT_EQ(geometry.circles.size(), 5u);
    const TMAP_C& map = results.tileMaps[0];
    EXPECT_EQ(map.newEntries.size(), 20u);
    EXPECT_EQ(map.staticEntries.size(), 20u);
    // Slot 3 is the last of the four, so this shows that the marker fills the slots beyond the
    // first one too.
    EXPECT_EQ(results.circles[0].myLineSegmentUserId[3], NoShapeMarker);
}

TEST(CollisionResults, TheFifthCommitGrowsTheArrayByTheDelta) {
    CollisionResults results;
    for (int i = 0; i < 4; ++i) {
        // NextCircle hands out the record at the current count and does not advance; the commit
        // does that. So the write has to come first, and four rounds fill records 0 to 3.
        results.NextCircle().userId = 100 + i;
        results.CommitCircleResult();
    }
    EXPECT_EQ(results.circles.size(), 5u);
    results.NextCircle().userId = 104;
    // The count goes from 4 to 5 and meets the buffer of 5, so the commit adds deltaBuffer: 5 + 5
    // = 10 records, with record 5 as the new free one.
    results.CommitCircleResult();
    EXPECT_EQ(results.currentCirclesNumber, 5);
    EXPECT_EQ(results.buffer_Circles, 10);
    ASSERT_EQ(results.circles.size(), 10u);
    EXPECT_EQ(results.circles[4].userId, 104u);
    EXPECT_EQ(results.circles[5].userId, 0u); // the free record is a default one
    // Five more commits take the count from 5 to 10, which meets the buffer again and brings it to
    // 15. Nothing is written before them, as a commit takes the free record as it is.
    for (int i = 0; i < 5; ++i)
        results.CommitCircleResult();
    EXPECT_EQ(results.circles.size(), 15u);
}

TEST(CollisionResults, EveryArrayKeepsAFreeRecordAfterACommit) {
    CollisionResults results;
    // With 23 commits the arrays that start at 5 grow when the count reaches 5, 10, 15 and 20,
    // ending at 25. The tile maps start at 20 and grow once, at the 20th commit, to the same 25.
    for (int i = 0; i < 23; ++i) {
        results.CommitBoundingRectangleResult();
        results.CommitDynamicGeometryResult();
        results.CommitLineSegmentResult();
        results.CommitTileMapResult();
        // The count must stay strictly below the buffer after each commit, because the next write
        // goes to the record at index count without any check by the caller.
        EXPECT_LT(results.currentBoundingRectanglesNumber, results.buffer_BoundingRectangles);
        EXPECT_LT(results.currentTileMapsNumber, results.buffer_TileMaps);
    }
    EXPECT_EQ(results.boundingRectangles.size(), static_cast<std::size_t>(results.buffer_BoundingRectangles));
    EXPECT_EQ(results.dynamicGeometries.size(), 25u);
    EXPECT_EQ(results.lineSegments.size(), 25u);
    EXPECT_EQ(results.tileMaps.size(), 25u);
}

TEST(CollisionResults, NestedAndTileMapBuffersGrowByTheirOwnDelta) {
    DGEO_C geometry;
    // The nested arrays use the geometry's own step: the fifth commit meets the buffer of 5 and
    // adds 3, giving 8, whatever step the enclosing results use.
    geometry.deltaBuffer = 3;
    for (int i = 0; i < 5; ++i)
        geometry.CommitLineSegmentResult();
    EXPECT_EQ(geometry.lineSegments.size(), 8u);

    TMAP_C map;
    // The 20th entry brings the count to the starting buffer of 20, so the map grows by 5 to 25.
    // That entry sits at index 19 and must survive the growth.
    for (std::uint32_t i = 0; i < 20; ++i) {
        TMAP_DATA entry;
        entry.cellX = static_cast<std::int32_t>(i);
        map.AddNewEntry(entry);
    }
    EXPECT_EQ(map.currentNewIdsNumber, 20u);
    EXPECT_EQ(map.buffer_NewIds, 25u);
    EXPECT_EQ(map.newEntries[19].cellX, 19);
    TMAP_DATA_BASE cell;
    // An id of 255 has to come back as 255, which a signed byte could not hold.
    cell.id = 255;
    map.AddStaticEntry(cell);
    EXPECT_EQ(map.staticEntries[0].id, 255);
}

TEST(CollisionResults, ResetMarksTopLevelSlotsFullyAndNestedSlotZeroOnly) {
    CollisionResults results;
    // Seven records pass the first growth, so the array holds 10 and three records were never
    // used. The writes go to slots 2 and 3, which a reset of slot 0 alone would leave behind.
    for (int i = 0; i < 7; ++i) {
        LNS_C& record = results.NextLineSegment();
        record.myCircleUserId[3] = 9;
        record.myLineSegmentUserId[2] = 9;
        record.numberOfIntersectedPoints = 3;
        record.contactPoint[1] = {4, 4};
        results.CommitLineSegmentResult();
    }
    DGEO_C& geometry = results.NextDynamicGeometry();
    // Slots 0 and 1 are both written so that the checks after the reset can tell a cleared slot
    // from one that is left alone.
    geometry.circles[0].myCircleUserId[0] = 9;
    geometry.circles[0].myCircleUserId[1] = 9;
    geometry.circles[0].numberOfIntersectedPoints = 2;
    // The nested commit comes before the geometry's own commit, because after that
    // NextDynamicGeometry would return another record.
    geometry.CommitCircleResult();
    results.CommitDynamicGeometryResult();
    results.NextTileMap().CommitNewEntry();
    results.CommitTileMapResult();

    results.Reset();
    EXPECT_EQ(results.currentLineSegmentsNumber, 0);
    EXPECT_EQ(results.lineSegments.size(), 10u); // lengths stay
    // The loop runs over the whole buffer, not just the seven records used, since later passes
    // will hand out all of them again.
    for (const LNS_C& record : results.lineSegments) {
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(record.myCircleUserId[k], NoShapeMarker);
            EXPECT_EQ(record.myLineSegmentUserId[k], NoShapeMarker);
        }
        EXPECT_EQ(record.numberOfIntersectedPoints, 0);
    }
    EXPECT_EQ(results.lineSegments[0].contactPoint[1], Math::Point2D(4, 4)); // points are not cleared
    const DGEO_C& nested = results.dynamicGeometries[0];
    EXPECT_EQ(nested.currentCirclesNumber, 0);
    EXPECT_EQ(nested.circles[0].myCircleUserId[0], NoShapeMarker);
    // In nested records the reset puts the marker in slot 0 and leaves the other slots and the
    // point count with their old values, so those say nothing about the current pass.
    EXPECT_EQ(nested.circles[0].myCircleUserId[1], 9);
    EXPECT_EQ(nested.circles[0].numberOfIntersectedPoints, 2);
    EXPECT_EQ(results.currentDynamicGeometriesNumber, 0);
    EXPECT_EQ(results.tileMaps[0].currentNewIdsNumber, 0u);
    EXPECT_EQ(results.currentTileMapsNumber, 0);
}

TEST(CollisionResults, ByteFormsHaveTheirFixedSizes) {
    CollisionResults fresh;
    const Bytes empty = SavedBytes(fresh);
    // A fresh block has no records: five arrays at 8 bytes each for size and count make 40, and
    // the two buffer settings add 4 bytes each.
    ASSERT_EQ(empty.size(), 48u);
    EXPECT_EQ(ReadAt<std::int32_t>(empty, 0), 5);   // BRECT_C size
    // The fifth pair starts after four pairs of 8 bytes, at offset 32.
    EXPECT_EQ(ReadAt<std::int32_t>(empty, 32), 20); // TMAP_C size
    EXPECT_EQ(ReadAt<std::int32_t>(empty, 40), 5);  // deltaBuffer
    EXPECT_EQ(ReadAt<std::int32_t>(empty, 44), 20); // reservedBuffer

    EXPECT_EQ(SavedBytes(CIR_C()).size(), 124u);
    EXPECT_EQ(SavedBytes(LNS_C()).size(), 124u);
    EXPECT_EQ(SavedBytes(BRECT_C()).size(), 32u);

    DGEO_C geometry;
    geometry.CommitLineSegmentResult();
    geometry.CommitCircleResult();
    geometry.CommitCircleResult();
    // Three nested records of 124 bytes make 372, and the geometry's fixed part takes the other
    // 40. The unused nested records add nothing.
    EXPECT_EQ(SavedBytes(geometry).size(), 412u);

    TMAP_C map;
    map.AddNewEntry(TMAP_DATA());
    map.AddStaticEntry(TMAP_DATA_BASE());
    map.AddStaticEntry(TMAP_DATA_BASE());
    // The fixed part is 40 bytes, one new entry takes 37 and each static entry 17, so this map
    // comes to 111 bytes.
    EXPECT_EQ(SavedBytes(map).size(), 40u + 37u + 2 * 17u);
}

TEST(CollisionResults, UserIdsKeepTheirSignedness) {
    CIR_C record;
    // As 32-bit patterns, 4294967295 and -1 are the same, so the type each field is read back into
    // decides which value appears.
    record.userId = 4294967295u;
    record.myCircleUserId[0] = -1;
    const Bytes bytes = SavedBytes(record);
    CIR_C loaded;
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(loaded.userId, 4294967295u);
    EXPECT_EQ(loaded.myCircleUserId[0], -1);
}

namespace {
// Results with a record in use in every array and some grown buffers.
CollisionResults MakeBusyResults(void* owner) {
    CollisionResults results;
    BRECT_C& rect = results.NextBoundingRectangle();
    rect.id = 9537;
    rect.rectangleIntersection = {5, 1, 4, 2};
    rect.collidedOwner = owner;
    results.CommitBoundingRectangleResult();

    DGEO_C& geometry = results.NextDynamicGeometry();
    geometry.id = 9536;
    geometry.collidedOwner = owner;
    geometry.NextLineSegment().contactPoint[0] = {1, 2};
    // This is the same nested record as on the line before, since nothing was committed in
    // between.
    geometry.NextLineSegment().collidedOwner = owner;
    geometry.CommitLineSegmentResult();
    results.CommitDynamicGeometryResult();

    // Six commits push the circles past their first buffer of 5, so the block carries a grown
    // buffer of 10 and a free record at index 6.
    for (int i = 0; i < 6; ++i) {
        CIR_C& circle = results.NextCircle();
        circle.id = 536 + i;
        circle.numberOfIntersectedPoints = 1;
        circle.normal[0] = {0, 1};
        results.CommitCircleResult();
    }
    results.NextLineSegment().penetrationDistance = 0.25f;
    results.CommitLineSegmentResult();

    TMAP_C& map = results.NextTileMap();
    map.id = 8536;
    TMAP_DATA entry;
    entry.id = 7;
    entry.collisionSide = 6;
    entry.normal = {0, 1};
    map.AddNewEntry(entry);
    map.AddStaticEntry(entry);
    results.CommitTileMapResult();
    // A value other than the default 20 shows up a load that leaves this setting at its starting
    // value.
    results.reservedBuffer = 33;
    return results;
}
} // namespace

TEST(CollisionResults, SaveAndLoadKeepRecordsBuffersAndDropOwners) {
    // Only the address of this variable matters: it stands in for an owner pointer that is
    // compared and never read through.
    int gameObject = 0;
    const CollisionResults results = MakeBusyResults(&gameObject);
    const Bytes bytes = SavedBytes(results);

    CollisionResults loaded;
    ReadStream stream(bytes);
    ASSERT_TRUE(loaded.Load(stream));
    EXPECT_EQ(stream.GetRemaining(), 0u);
    // Saving the loaded results again compares every saved field at once. Owners are not part of
    // the block, so they need the pointer checks below.
    EXPECT_EQ(SavedBytes(loaded), bytes);
    EXPECT_EQ(loaded.circles.size(), 10u);
    EXPECT_EQ(loaded.circles[6].id, 0); // beyond the count: defaults
    EXPECT_EQ(loaded.reservedBuffer, 33);
    EXPECT_EQ(loaded.boundingRectangles[0].collidedOwner, nullptr);
    EXPECT_EQ(loaded.dynamicGeometries[0].collidedOwner, nullptr);
    EXPECT_EQ(loaded.dynamicGeometries[0].lineSegments[0].collidedOwner, nullptr);
    EXPECT_EQ(loaded.dynamicGeometries[0].lineSegments[0].contactPoint[0], Math::Point2D(1, 2));
    EXPECT_EQ(loaded.tileMaps[0].newEntries[0].collisionSide, 6);
    EXPECT_EQ(loaded.tileMaps[0].newEntries[0].normal, Math::Vector2D(0, 1));
}

TEST(CollisionResults, ACopyCarriesOwnersAndNestedArrays) {
    int gameObject = 0;
    const CollisionResults source = MakeBusyResults(&gameObject);
    CollisionResults copy;
    copy = source;
    // Unlike a load, an assignment keeps the owner pointers, down to the nested records. The byte
    // comparison below could not reveal a lost one.
    EXPECT_EQ(copy.dynamicGeometries[0].lineSegments[0].collidedOwner, &gameObject);
    EXPECT_EQ(copy.currentCirclesNumber, 6);
    EXPECT_EQ(SavedBytes(copy), SavedBytes(source));
}

namespace {
// Fresh results' bytes with the (size, count) pair of array `which` (0 to 4)
// replaced.
Bytes WithArray(int which, std::int32_t size, std::int32_t count) {
    Bytes bytes = SavedBytes(CollisionResults());
    ByteWriter pair;
    pair << size << count;
    // Each pair takes 8 bytes, so array 2 starts at offset 16. No record bytes are added, which
    // means a count above 0 promises records that the block does not hold.
    std::copy(pair.bytes.begin(), pair.bytes.end(), bytes.begin() + 8 * which);
    return bytes;
}

Bytes WithDelta(std::int32_t delta) {
    Bytes bytes = SavedBytes(CollisionResults());
    ByteWriter value;
    value << delta;
    // The growth step follows the five pairs, at 5 * 8 = 40.
    std::copy(value.bytes.begin(), value.bytes.end(), bytes.begin() + 40);
    return bytes;
}
} // namespace

TEST(CollisionResults, LoadRefusesMalformedBlocksAndKeepsTheResults) {
    int gameObject = 0;
    const Bytes busy = SavedBytes(MakeBusyResults(&gameObject));
    // The DGEO_C record's nested line-segment pair sits right after the
    // BRECT_C array (8 + 32 bytes), the DGEO_C array's pair (8) and its
    // COLLISION_C part (20).
    Bytes nestedCountOverSize = busy;
    ByteWriter nested;
    // A count of 5 in a buffer of 5 would leave the nested array without its free record, so the
    // rule for the outer arrays has to hold here as well.
    nested << std::int32_t{5} << std::int32_t{5};
    std::copy(nested.bytes.begin(), nested.bytes.end(), nestedCountOverSize.begin() + 40 + 8 + 20);

    struct Case {
        const char* name;
        Bytes bytes;
    };
    // A block has to satisfy 0 <= count < buffer for its arrays and have a growth step above 0.
    // The pair 1000 and 999 meets that rule and must fail for lack of record bytes instead.
    const Case cases[] = {
        {"count equal to its buffer", WithArray(2, 5, 5)},
        {"count above its buffer", WithArray(0, 5, 9)},
        {"negative count", WithArray(3, 5, -1)},
        {"buffer of 0", WithArray(1, 0, 0)},
        {"absurd buffer", WithArray(4, 2000000000, 0)},
        {"count beyond the bytes", WithArray(2, 1000, 999)},
        {"growth step 0", WithDelta(0)},
        {"negative growth step", WithDelta(-5)},
        {"nested count equal to its buffer", nestedCountOverSize},
        {"truncated record", Truncated(busy, 60)},
        {"truncated tail", Truncated(busy, 2)},
        {"empty", {}},
    };
    for (const Case& c : cases) {
        // Each case starts from newly filled results, so one that changed them could not affect
        // the next.
        CollisionResults results = MakeBusyResults(&gameObject);
        ReadStream stream(c.bytes);
        EXPECT_FALSE(results.Load(stream)) << c.name;
        EXPECT_TRUE(stream.Failed()) << c.name;
        // A load either succeeds as a whole or leaves the target as it was, even when the bad data
        // comes after records that were read without trouble.
        EXPECT_EQ(SavedBytes(results), busy) << c.name << ": a failed load changed the results";
    }
}

TEST(CollisionResults, SpareRecordsComeOutOfTheLoadBudget) {
    // 4000 spare DGEO_C records each nest 10 default records.
    const Bytes bytes = WithArray(1, 4000, 0);
    CollisionResults results;
    // The nested records alone come to 4000 * 10 = 40000, above this budget, while the 4000 outer
    // ones would stay below it. The block itself is tiny, so its length gives no hint of the cost.
    LoadBudget small(10000);
    ReadStream stream(bytes);
    EXPECT_FALSE(results.Load(stream, small));
    // The second attempt needs a stream of its own, as the first has been read from and has
    // failed. Without an explicit budget the same block is accepted.
    ReadStream again(bytes);
    EXPECT_TRUE(results.Load(again));
    EXPECT_EQ(results.dynamicGeometries.size(), 4000u);
}

namespace {

// Every record of every array, in use or not, nested ones included: what a
// reset must leave exactly as the full sweep leaves it.
Bytes FullImage(const CollisionResults& results) {
    Core::MemoryFile file;
    for (const BRECT_C& record : results.boundingRectangles)
        record.Save(file);
    for (const DGEO_C& record : results.dynamicGeometries) {
        // The base part is written by itself because the record's own Save would leave out nested
        // records beyond the counts, and leftovers there are what the comparison is after.
        record.COLLISION_C::Save(file);
        file << record.currentLineSegmentsNumber << record.currentCirclesNumber;
        for (const LNS_C& nested : record.lineSegments)
            nested.Save(file);
        for (const CIR_C& nested : record.circles)
            nested.Save(file);
    }
    for (const CIR_C& record : results.circles)
        record.Save(file);
    for (const LNS_C& record : results.lineSegments)
        record.Save(file);
    for (const TMAP_C& record : results.tileMaps) {
        file << record.currentNewIdsNumber << record.currentStaticIdsNumber;
        for (const TMAP_DATA& entry : record.newEntries)
            entry.Save(file);
    }
    // The ordinary block goes in last and adds the outer counts, the buffer lengths and the growth
    // settings, which the loops above do not write.
    results.Save(file);
    const Core::MemoryBuffer& buffer = file.GetBuffer();
    return Bytes(buffer.GetData(), buffer.GetData() + buffer.GetSize());
}

// The reset as the buffers' full length describes it.
void FullReset(CollisionResults& results) {
    results.currentBoundingRectanglesNumber = 0;
    // Nested records get the marker in slot 0 only, while the outer circles and line segments
    // below have all their slots reset. Widening either part would break the equality with Reset.
    for (DGEO_C& record : results.dynamicGeometries) {
        for (CIR_C& nested : record.circles)
            nested.myCircleUserId[0] = nested.myLineSegmentUserId[0] = NoShapeMarker;
        for (LNS_C& nested : record.lineSegments)
            nested.myCircleUserId[0] = nested.myLineSegmentUserId[0] = NoShapeMarker;
        record.currentCirclesNumber = record.currentLineSegmentsNumber = 0;
    }
    results.currentDynamicGeometriesNumber = 0;
    for (CIR_C& record : results.circles)
        record.ResetSlots();
    results.currentCirclesNumber = 0;
    for (LNS_C& record : results.lineSegments)
        record.ResetSlots();
    results.currentLineSegmentsNumber = 0;
    for (TMAP_C& record : results.tileMaps)
        record.currentNewIdsNumber = record.currentStaticIdsNumber = 0;
    results.currentTileMapsNumber = 0;
}

// A pass's writes, as the tests make them: into the free record, then
// (mostly) a commit; some records stay open.
void WritePass(CollisionResults& results, int seed) {
    // Seeding at the start makes a pass depend on its seed alone, so two calls with the same seed
    // make identical writes on two result sets.
    Core::SeedRandom(static_cast<std::uint32_t>(seed));
    const int writes = Core::Random() % 40;
    for (int w = 0; w < writes; ++w) {
        const std::int32_t value = Core::Random();
        // About one write in four stays uncommitted. It leaves a changed record at index count,
        // which a reset that stops at the count would miss.
        const bool commit = Core::Random() % 4 != 0;
        switch (Core::Random() % 4) {
        case 0: {
            DGEO_C& geometry = results.NextDynamicGeometry();
            // Up to seven nested commits can pass the first buffer of 5, so nested growth is
            // exercised as well.
            for (int k = Core::Random() % 8; k > 0; --k) {
                CIR_C& nested = geometry.NextCircle();
                nested.myCircleUserId[0] = value;
                // Slot 1 and the point count outlive a reset in nested records, so the comparison
                // also notices a reset that clears too much.
                nested.myLineSegmentUserId[1] = value;
                nested.numberOfIntersectedPoints = 1;
                geometry.CommitCircleResult();
                LNS_C& line = geometry.NextLineSegment();
                line.myLineSegmentUserId[0] = value;
                if (Core::Random() % 2 == 0)
                    geometry.CommitLineSegmentResult();
            }
            if (commit)
                results.CommitDynamicGeometryResult();
            break;
        }
        case 1:
            results.NextCircle().myCircleUserId[Core::Random() % 4] = value;
            results.NextCircle().numberOfIntersectedPoints = 2;
            if (commit)
                results.CommitCircleResult();
            break;
        case 2:
            results.NextLineSegment().myLineSegmentUserId[Core::Random() % 4] = value;
            if (commit)
                results.CommitLineSegmentResult();
            break;
        default: {
            TMAP_C& map = results.NextTileMap();
            TMAP_DATA entry;
            entry.cellX = value;
            // The entry raises the map's own count even if the map is never committed, so a reset
            // has to zero that count in an open map too.
            map.AddNewEntry(entry);
            if (commit)
                results.CommitTileMapResult();
            break;
        }
        }
    }
}

} // namespace

TEST(CollisionResults, ResettingOnlyTouchedRecordsEqualsTheFullReset) {
    CollisionResults quick;
    CollisionResults full;
    for (int pass = 0; pass < 200; ++pass) {
        WritePass(quick, pass);
        WritePass(full, pass);
        // Comparing before the reset makes sure that a difference found afterwards comes from the
        // reset and not from the writes.
        ASSERT_EQ(FullImage(quick), FullImage(full)) << "pass " << pass << " wrote differently";
        quick.Reset();
        FullReset(full);
        // Both sets carry on into the next pass without being rebuilt, so anything a reset leaves
        // behind stays there for the later comparisons.
        ASSERT_EQ(FullImage(quick), FullImage(full)) << "after the reset of pass " << pass;
    }
    // More than 10 circles means at least two growth steps, so the resets were also checked on
    // records added after construction.
    EXPECT_GT(quick.circles.size(), 10u); // the passes grew the buffers
}

TEST(CollisionResults, ALoadedBlockResetsLikeTheSavedOne) {
    CollisionResults saved;
    WritePass(saved, 7);
    // No reset comes between the two passes, so the second one writes on after the records that
    // the first committed.
    WritePass(saved, 8);
    CollisionResults loaded;
    ReadStream stream(SavedBytes(saved));
    ASSERT_TRUE(loaded.Load(stream));
    // Records beyond the counts were not saved: compare with the full reset
    // of the saved block's used records only.
    loaded.Reset();
    FullReset(saved);
    // With all counts back at 0 the blocks come down to buffer lengths and settings, which the
    // load must have taken over from the saved block.
    EXPECT_EQ(SavedBytes(loaded), SavedBytes(saved));
    for (const CIR_C& record : loaded.circles)
        EXPECT_EQ(record.myCircleUserId[2], NoShapeMarker);
}
