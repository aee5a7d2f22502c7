#include "core/Core_Allocator.h"
#include "core/Core_Object.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>
#include <vector>

namespace {

using Core::Allocator;

// Sizes no other code in this binary uses, so the pool's state is the test's.
constexpr std::size_t Untouched = 3001;
constexpr std::size_t UntouchedStride = 3008;

TEST(CoreAllocator, PoolServesUpTo4095Bytes) {
    Allocator& pool = Allocator::GetInstance();
    void* pooled = pool.Allocate(4095);
    void* heap = pool.Allocate(4096);
    ASSERT_NE(pooled, nullptr);
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(pool.GetStatistics(4095).chunks, 1u);
    EXPECT_EQ(pool.GetStatistics(4096).chunks, 0u);
    pool.Deallocate(pooled, 4095);
    pool.Deallocate(heap, 4096);
}

TEST(CoreAllocator, EachThreadCountsItsOwnRequests) {
    Allocator& pool = Allocator::GetInstance();
    const std::uint64_t before = Allocator::GetThreadAllocationCount();
    void* pooled = pool.Allocate(24);
    void* heap = pool.Allocate(5000);
    Core::Vector<int> numbers(3);
    EXPECT_EQ(Allocator::GetThreadAllocationCount() - before, 3u);
    // Releases and other threads' requests are not counted here.
    pool.Deallocate(pooled, 24);
    pool.Deallocate(heap, 5000);
    std::thread([] { Core::Vector<int> more(5); }).join();
    EXPECT_EQ(Allocator::GetThreadAllocationCount() - before, 3u);
}

struct ChunkCase {
    std::size_t size;
    std::size_t elements;
};

TEST(CoreAllocator, ChunksHoldUpTo256ElementsAndAboutSixteenKilobytes) {
    const ChunkCase cases[] = {
        {.size = 1, .elements = 256},    // 8-byte elements
        {.size = 64, .elements = 256},   // exactly 16 KiB
        {.size = 65, .elements = 224},   // 72-byte elements: 227 fit, in eights
        {.size = 256, .elements = 64},
        {.size = 1024, .elements = 16},
        {.size = 2048, .elements = 8},
        {.size = 4095, .elements = 8},   // never fewer than 8
    };
    for (const ChunkCase& c : cases)
        EXPECT_EQ(Allocator::ChunkElements(c.size), c.elements) << c.size;
}

TEST(CoreAllocator, AChunkOfEverySizeTakesAboutSeventyFiveMegabytes) {
    // Chunks stay until they are released, so one chunk of each of the 4095
    // classes is what a process that once asked for every size keeps; 256
    // elements a chunk made it 2.1 GB, 64 KiB chunks of at least 32
    // elements 290 MB.
    std::size_t kept = 0;
    for (std::size_t size = 1; size <= Allocator::MaxPoolSize; ++size)
        kept += Allocator::ElementSize(size) * Allocator::ChunkElements(size);
    EXPECT_LT(kept, std::size_t(80) << 20);
    EXPECT_GT(kept, std::size_t(70) << 20);
}

TEST(CoreAllocator, ALargeRequestTakesAChunkOfEight) {
    Allocator& pool = Allocator::GetInstance();
    constexpr std::size_t size = 3999; // no other test or engine code asks for it
    void* block = pool.Allocate(size);
    const auto statistics = pool.GetStatistics(size);
    EXPECT_EQ(statistics.chunks, 1u);
    EXPECT_EQ(statistics.elementsPerChunk, 8u);
    EXPECT_EQ(statistics.freeElements, 7u);
    pool.Deallocate(block, size);
}

TEST(CoreAllocator, TinySizesHaveClassesOfTheirOwn) {
    Allocator& pool = Allocator::GetInstance();
    void* blocks[4];
    for (std::size_t size = 1; size <= 4; ++size) {
        blocks[size - 1] = pool.Allocate(size);
        auto statistics = pool.GetStatistics(size);
        EXPECT_EQ(statistics.chunks, 1u) << size;
        EXPECT_EQ(statistics.elementSize, sizeof(void*)) << size;
    }
    for (std::size_t size = 1; size <= 4; ++size)
        pool.Deallocate(blocks[size - 1], size);
}

TEST(CoreAllocator, AChunkFillsBeforeTheNextAndFreeingIsLastInFirstOut) {
    Allocator& pool = Allocator::GetInstance();
    const std::size_t perChunk = Allocator::ChunkElements(Untouched);
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < perChunk; ++i)
        blocks.push_back(pool.Allocate(Untouched));
    EXPECT_EQ(pool.GetStatistics(Untouched).chunks, 1u);
    EXPECT_EQ(pool.GetStatistics(Untouched).freeElements, 0u);
    EXPECT_EQ(pool.GetStatistics(Untouched).elementsPerChunk, perChunk);
    // Elements of a fresh chunk come in address order.
    EXPECT_EQ(static_cast<char*>(blocks[1]) - static_cast<char*>(blocks[0]),
              static_cast<std::ptrdiff_t>(UntouchedStride));

    blocks.push_back(pool.Allocate(Untouched));
    EXPECT_EQ(pool.GetStatistics(Untouched).chunks, 2u);

    void* last = blocks.back();
    pool.Deallocate(last, Untouched);
    EXPECT_EQ(pool.Allocate(Untouched), last);
    for (void* block : blocks)
        pool.Deallocate(block, Untouched);
    EXPECT_EQ(pool.GetStatistics(Untouched).freeElements, 2 * perChunk);
}

TEST(CoreAllocator, NullReleasesDoNothing) {
    // A null block pushed on a free list would be handed out later as a
    // block: the free counts must not move.
    Allocator& pool = Allocator::GetInstance();
    pool.Deallocate(pool.Allocate(16), 16);
    pool.Deallocate(pool.Allocate(sizeof(Core::Object)), sizeof(Core::Object));
    const std::size_t free16 = pool.GetStatistics(16).freeElements;
    const std::size_t freeObject = pool.GetStatistics(sizeof(Core::Object)).freeElements;
    pool.Deallocate(nullptr, 16);
    Core::Base::operator delete(nullptr, sizeof(Core::Object));
    Core::PoolAllocator<std::uint8_t>().deallocate(nullptr, 16);
    EXPECT_EQ(pool.GetStatistics(16).freeElements, free16);
    EXPECT_EQ(pool.GetStatistics(sizeof(Core::Object)).freeElements, freeObject);
}

TEST(CoreAllocator, EngineObjectsLiveInThePool) {
    struct Sized : Core::Object {
        char payload[2989];
    };
    constexpr std::size_t size = sizeof(Sized);
    auto* object = new Sized();
    const auto during = Allocator::GetInstance().GetStatistics(size);
    EXPECT_GE(during.chunks, 1u);
    // The virtual destructor hands the block back with the class's own size.
    delete static_cast<Core::Object*>(object);
    EXPECT_EQ(Allocator::GetInstance().GetStatistics(size).freeElements, during.freeElements + 1);
}

TEST(CoreAllocator, ExhaustionRaisesBadAllocationAndLeavesTheLockFree) {
    try {
        Core::PoolAllocator<std::uint64_t>().allocate(SIZE_MAX / 4);
        FAIL() << "no exception";
    } catch (const std::bad_alloc& error) {
        EXPECT_STREQ(error.what(), "bad allocation");
    }
    // The lock was released on the way out: the pool still answers.
    void* block = Allocator::GetInstance().Allocate(24);
    EXPECT_NE(block, nullptr);
    Allocator::GetInstance().Deallocate(block, 24);
}

TEST(CoreAllocator, ContainersAndThreadsShareThePoolSafely) {
    // Strings and containers of several threads allocate from the same size
    // classes; every pool call takes the lock, so no element is handed out
    // twice (the sanitizer runs would see the corruption).
    auto work = [] {
        for (int round = 0; round < 2000; ++round) {
            Core::Vector<int> numbers;
            for (int i = 0; i < 40; ++i)
                numbers.push_back(i);
            Core::List<int> list(numbers.begin(), numbers.end());
            ASSERT_EQ(list.size(), 40u);
        }
    };
    std::thread a(work), b(work), c(work);
    work();
    a.join();
    b.join();
    c.join();
}

} // namespace

#if defined(__SANITIZE_ADDRESS__)
namespace {
// Free pool elements are poisoned, so the address sanitizer sees a use after
// free of an engine object just as it would one of the C heap.
TEST(CoreAllocatorDeathTest, UseAfterFreeOfAnEngineObjectIsReported) {
    EXPECT_DEATH(
        {
            auto* object = new Core::Object();
            delete object;
            volatile std::int32_t count = object->GetReferenceCount();
            (void)count;
        },
        "use-after-poison");
}
} // namespace
#endif

namespace {
// Two threads writing into blocks of one cache line bounce the line between
// their processors: the runs threads take from a fresh chunk cover whole
// lines, wherever the chunk's memory came from.
TEST(CoreAllocator, ThreadsTakingFromAFreshChunkShareNoCacheLine) {
    // Classes of their own with 48-byte elements (a line holds parts of
    // two), one chunk each, and one of 2104-byte elements, 8 to a chunk, so
    // that each run is a whole fresh chunk.
    for (std::size_t size : {41, 43, 45, 47, 2101}) {
        auto take = [size](std::vector<void*>& blocks) {
            for (int i = 0; i < 64; ++i) // two refill runs
                blocks.push_back(Allocator::GetInstance().Allocate(size));
        };
        auto lines = [size](const std::vector<void*>& blocks) {
            std::vector<std::uintptr_t> touched;
            for (void* block : blocks) {
                const auto address = reinterpret_cast<std::uintptr_t>(block);
                touched.push_back(address / 64);
                touched.push_back((address + Allocator::ElementSize(size) - 1) / 64);
            }
            return touched;
        };
        std::vector<void*> first, second;
        std::thread([&] { take(first); }).join();
        std::thread([&] { take(second); }).join();
        const std::vector<std::uintptr_t> firstLines = lines(first);
        for (std::uintptr_t line : lines(second))
            EXPECT_EQ(std::count(firstLines.begin(), firstLines.end(), line), 0)
                << "size " << size << ", line " << line;
        for (void* block : first)
            Allocator::GetInstance().Deallocate(block, size);
        for (void* block : second)
            Allocator::GetInstance().Deallocate(block, size);
    }
}

TEST(CoreAllocator, AThreadsOwnBlocksGoBackWhenItEnds) {
    constexpr std::size_t size = 3017;
    std::thread worker([] {
        std::vector<void*> blocks;
        for (int i = 0; i < 100; ++i)
            blocks.push_back(Allocator::GetInstance().Allocate(size));
        for (void* block : blocks)
            Allocator::GetInstance().Deallocate(block, size);
    });
    worker.join();
    // The main thread holds none of this class: every free element is back
    // in the shared list, where any thread can take it.
    const auto statistics = Allocator::GetInstance().GetStatistics(size);
    EXPECT_EQ(statistics.freeElements, statistics.chunks * statistics.elementsPerChunk);
    EXPECT_EQ(statistics.chunks, (100 + statistics.elementsPerChunk - 1) / statistics.elementsPerChunk);
}
} // namespace

namespace {
// Whole free chunks go back on request; a chunk with a block in use, or in
// another thread's own list, stays, and the free blocks left keep their
// order: the one freed last is handed out first.
TEST(CoreAllocator, OnlyWhollyFreeChunksGoBackAndTheFreeBlocksLeftKeepTheirOrder) {
    Allocator& pool = Allocator::GetInstance();
    constexpr std::size_t size = 3037; // no other code asks for it
    const std::size_t perChunk = Allocator::ChunkElements(size);
    const std::size_t chunkBytes = perChunk * Allocator::ElementSize(size);
    std::vector<void*> blocks;
    for (std::size_t i = 0; i < 3 * perChunk; ++i)
        blocks.push_back(pool.Allocate(size));
    ASSERT_EQ(pool.GetStatistics(size).chunks, 3u);
    // The first and the third chunk all free, two blocks of the second.
    for (std::size_t i = 0; i < perChunk; ++i) {
        pool.Deallocate(blocks[i], size);
        pool.Deallocate(blocks[2 * perChunk + i], size);
    }
    void* const second = blocks[perChunk];
    void* const freedLast = blocks[perChunk + 5];
    pool.Deallocate(second, size);
    pool.Deallocate(freedLast, size);

    EXPECT_GE(pool.ReleaseFreeChunks(), 2 * chunkBytes);
    auto statistics = pool.GetStatistics(size);
    EXPECT_EQ(statistics.chunks, 1u);
    EXPECT_EQ(statistics.freeElements, 2u);
    EXPECT_EQ(pool.Allocate(size), freedLast);
    EXPECT_EQ(pool.Allocate(size), second);
    // Nothing else is free: a chunk is made again.
    void* fresh = pool.Allocate(size);
    EXPECT_EQ(pool.GetStatistics(size).chunks, 2u);
    pool.Deallocate(fresh, size);
    for (std::size_t i = perChunk; i < 2 * perChunk; ++i)
        pool.Deallocate(blocks[i], size);
    pool.ReleaseFreeChunks();
    EXPECT_EQ(pool.GetStatistics(size).chunks, 0u);
    EXPECT_EQ(pool.GetStatistics(size).freeElements, 0u);
}

TEST(CoreAllocator, AChunkWithBlocksInAnotherThreadsListStaysUntilTheThreadEnds) {
    Allocator& pool = Allocator::GetInstance();
    constexpr std::size_t size = 3041; // no other code asks for it
    std::promise<void> freed;
    std::promise<void> released;
    std::thread worker([&] {
        void* block = pool.Allocate(size);
        pool.Deallocate(block, size); // into this thread's own list
        freed.set_value();
        released.get_future().wait();
    });
    freed.get_future().wait();
    pool.ReleaseFreeChunks();
    EXPECT_EQ(pool.GetStatistics(size).chunks, 1u);
    released.set_value();
    worker.join();
    pool.ReleaseFreeChunks();
    EXPECT_EQ(pool.GetStatistics(size).chunks, 0u);
}
} // namespace
