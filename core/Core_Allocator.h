#pragma once

// The engine's allocation entries and its small-object pool.
//
// Requests of up to 4095 bytes come from one free list per exact request
// size, fed by chunks of up to 256 elements (see ChunkElements); larger ones
// from the C heap. There is
// no per-block header: callers give the size back on release, which the
// class-level sized delete and the standard allocator adapter below do for
// them. Pool memory goes back to the C heap only when the program asks
// (ReleaseFreeChunks, whole free chunks) and with the process.
//
// The sound and network threads allocate strings and containers too, so the
// shared free lists are guarded by one process-wide mutex. In front of them
// every thread keeps a short list per size class of its own (at most 64
// blocks), refilled and drained in batches under the mutex; the common
// allocate/free pair takes no lock. A thread's blocks go back to the shared
// lists when it ends.

#include <cstddef>
#include <cstdint>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif
#include <deque>
#include <list>
#include <map>
#include <new>
#include <set>
#include <unordered_map>
#include <vector>

namespace Core {

// The out-of-memory exception of every entry; its text is "bad allocation".
class BadAllocation : public std::bad_alloc {
public:
    const char* what() const noexcept override { return "bad allocation"; }
};

class Allocator {
public:
    // Largest request served by the pool; larger ones go to the C heap.
    static constexpr std::size_t MaxPoolSize = 4095;
    // The most elements a chunk holds (small sizes).
    static constexpr std::size_t ElementsPerChunk = 256;
    // Elements per chunk of a size class: as many as fill 16 KiB, between 8
    // and 256, in whole eights (with 64-byte aligned chunks, a thread's run
    // from a fresh chunk then covers whole cache lines). So requests of up
    // to 64 bytes get 256 to a chunk, 256-byte ones 64, 1 KiB ones 16 and
    // those from 2 KiB up 8. Chunks stay until ReleaseFreeChunks: with a
    // flat 256 per chunk, a process that once asked for every size (a reader
    // fed strings of every length) kept about 2.1 GB; this keeps 74 MB. A
    // level's build asks for a hundred or more sizes above 2 KiB once or
    // twice each (containers growing): 64 KiB chunks of at least 32 such
    // elements held about 7 MB for a few live blocks. The price is a chunk
    // allocation per 8 to 64 blocks of mid and large sizes.
    static constexpr std::size_t ChunkBytes = 16 * 1024;
    static constexpr std::size_t ChunkElements(std::size_t size) {
        constexpr std::size_t least = 8;
        const std::size_t fitting = ChunkBytes / ElementSize(size);
        const std::size_t clamped =
            fitting < least ? least : (fitting > ElementsPerChunk ? ElementsPerChunk : fitting);
        return clamped / least * least;
    }

    // The process-wide pool. It is made on first use and never released: at
    // exit, statics destroyed after the pool's own would still hand blocks
    // back, so the memory simply goes back with the process.
    static Allocator& GetInstance();

    // A block of at least size bytes, or null when no memory can be had.
    inline void* Allocate(std::size_t size);
    // size must be the size given to Allocate. Null blocks are ignored.
    inline void Deallocate(void* block, std::size_t size);

    // Size of the elements of a size class: the request rounded up to whole
    // link pointers, since a free element holds the next one's address in its
    // first bytes (string buffers ask for odd sizes).
    static constexpr std::size_t ElementSize(std::size_t size) {
        constexpr std::size_t link = sizeof(void*);
        return size == 0 ? link : (size + link - 1) / link * link;
    }

    // Introspection for tests and tools: the chunks of a class and its free
    // elements, shared ones plus the calling thread's own.
    struct ClassStatistics {
        std::size_t elementSize = 0;
        std::size_t elementsPerChunk = 0;
        std::size_t chunks = 0;
        std::size_t freeElements = 0;
    };
    ClassStatistics GetStatistics(std::size_t size);

    Allocator(const Allocator&) = delete;
    Allocator& operator=(const Allocator&) = delete;

    // Gives the calling thread's own free lists back; runs when a thread ends.
    void RetireThreadCache();

    // Gives every chunk whose elements are all free back to the C heap and
    // returns the bytes of the chunks given back. The calling thread's own
    // free lists go back to the shared ones first; a block in another
    // thread's list keeps its chunk. The free elements that stay keep their
    // order. A game calls it when a level is left: what the old level's
    // objects took and the new one did not take again would otherwise stay
    // with the pool for the rest of the run. Allocation itself is unchanged.
    std::size_t ReleaseFreeChunks();

    // Requests the calling thread has made of Allocate (pool and C-heap
    // sizes alike) since it started. Tests read it around a span of work to
    // show that the span allocates nothing.
    static std::uint64_t GetThreadAllocationCount();

private:
    Allocator() = default;
    struct SizeClass;
    SizeClass* GetClass(std::size_t size);
    // Everything but a hit in the calling thread's own lists: large blocks,
    // refills and drains under the lock, threads that have ended.
    void* AllocateSlow(std::size_t size);
    void DeallocateSlow(void* block, std::size_t size);
    // Moves the calling thread's own lists to the shared ones; lock held.
    void DrainThreadCache();
    SizeClass* classes[MaxPoolSize + 1] = {};
};

// The fast path of the pool, here so that it inlines into every allocation
// and release; the shared lists, chunks and the lock are in the source file.
namespace Detail {

// A free element holds the address of the next free element in its first
// bytes. Under the address sanitizer a free element stays poisoned; its link
// is unpoisoned only while the pool itself reads or writes it.
struct FreeElement {
    FreeElement* next;
};

inline void Poison([[maybe_unused]] void* address, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_poison_memory_region(address, size);
#endif
}

inline void Unpoison([[maybe_unused]] void* address, [[maybe_unused]] std::size_t size) {
#if defined(__SANITIZE_ADDRESS__)
    __asan_unpoison_memory_region(address, size);
#endif
}

inline FreeElement* NextOf(FreeElement* element) {
    Unpoison(element, sizeof(FreeElement));
    FreeElement* next = element->next;
    Poison(element, sizeof(FreeElement));
    return next;
}

inline void SetNext(FreeElement* element, FreeElement* next) {
    Unpoison(element, sizeof(FreeElement));
    element->next = next;
    Poison(element, sizeof(FreeElement));
}

// Every thread keeps a short free list per size class in front of the shared
// ones, so that the common allocate/free pair touches no lock at all. Blocks
// move between a thread's lists and the shared ones in batches, under the
// allocator's lock. A block freed on another thread than the one that took it
// simply joins that thread's list: all elements of a class are alike.
struct ThreadCache {
    enum State : unsigned char { Unused, Active, Retired };
    static constexpr unsigned Limit = 64; // most blocks a thread keeps per class
    static constexpr unsigned Batch = 32; // blocks moved at once

    FreeElement* heads[Allocator::MaxPoolSize + 1];
    unsigned char counts[Allocator::MaxPoolSize + 1];
    // Unused until the thread first reaches the shared lists; Retired once
    // the thread's lists went back at its end, after which every call goes
    // to the shared lists.
    State state;
    // Requests of this thread, for GetThreadAllocationCount.
    std::uint64_t allocationCount;
};

// Trivially destructible and constant-initialised: usable without a guard on
// every access, and still while the thread (or, for the main thread, the
// process) tears down.
extern constinit thread_local ThreadCache threadCache;

} // namespace Detail

inline void* Allocator::Allocate(std::size_t size) {
    Detail::ThreadCache& cache = Detail::threadCache;
    ++cache.allocationCount;
    if (size <= MaxPoolSize) {
        if (Detail::FreeElement* element = cache.heads[size]) {
            cache.heads[size] = Detail::NextOf(element);
            --cache.counts[size];
            Detail::Unpoison(element, ElementSize(size));
            return element;
        }
    }
    return AllocateSlow(size);
}

inline void Allocator::Deallocate(void* block, std::size_t size) {
    Detail::ThreadCache& cache = Detail::threadCache;
    if (block != nullptr && size <= MaxPoolSize && cache.state == Detail::ThreadCache::Active &&
        cache.counts[size] < Detail::ThreadCache::Limit) {
        auto* element = static_cast<Detail::FreeElement*>(block);
        Detail::Poison(element, ElementSize(size));
        Detail::SetNext(element, cache.heads[size]);
        cache.heads[size] = element;
        ++cache.counts[size];
        return;
    }
    DeallocateSlow(block, size);
}

// Allocation that raises BadAllocation instead of returning null.
void* AllocateOrThrow(std::size_t size);

// Standard allocator adapter: engine strings and containers take their
// storage from the pool.
template <typename T>
class PoolAllocator {
public:
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;

    PoolAllocator() noexcept = default;
    template <typename U>
    PoolAllocator(const PoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        if (count > SIZE_MAX / sizeof(T))
            throw BadAllocation();
        static_assert(alignof(T) <= alignof(std::max_align_t),
                      "the pool aligns blocks for ordinary types only");
        return static_cast<T*>(AllocateOrThrow(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        Allocator::GetInstance().Deallocate(block, count * sizeof(T));
    }

    template <typename U>
    bool operator==(const PoolAllocator<U>&) const noexcept {
        return true;
    }
};

// Engine containers: the standard ones on the pool.
template <typename T>
using Vector = std::vector<T, PoolAllocator<T>>;
template <typename T>
using List = std::list<T, PoolAllocator<T>>;
template <typename T>
using Deque = std::deque<T, PoolAllocator<T>>;
template <typename K, typename V, typename Less = std::less<K>>
using Map = std::map<K, V, Less, PoolAllocator<std::pair<const K, V>>>;
template <typename K, typename Less = std::less<K>>
using Set = std::set<K, Less, PoolAllocator<K>>;
template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
using HashMap = std::unordered_map<K, V, Hash, Equal, PoolAllocator<std::pair<const K, V>>>;

} // namespace Core

// Process-wide allocation forms with source file name and line, for engine
// code that creates objects outside Core::Base. File and line are not kept.
void* operator new(std::size_t size, const char* file, int line);
void* operator new[](std::size_t size, const char* file, int line);
void operator delete(void* block, const char* file, int line) noexcept;
void operator delete[](void* block, const char* file, int line) noexcept;
