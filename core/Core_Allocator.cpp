#include "core/Core_Allocator.h"

#include "core/Core_AllocatorLock.h"

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
// Free pool elements are poisoned, so that a use after free of an engine
// object is reported under the address sanitizer like one of the C heap.
#define ORVANE_POISON(address, size) ASAN_POISON_MEMORY_REGION(address, size)
#define ORVANE_UNPOISON(address, size) ASAN_UNPOISON_MEMORY_REGION(address, size)
#else
#define ORVANE_POISON(address, size) ((void)(address), (void)(size))
#define ORVANE_UNPOISON(address, size) ((void)(address), (void)(size))
#endif

namespace Core {

namespace {

// A free element holds the address of the next free element in its first
// bytes. The rest of a free element stays poisoned under the sanitizer; the
// link is unpoisoned only while the pool itself reads or writes it.
struct FreeElement {
    FreeElement* next;
};

FreeElement* NextOf(FreeElement* element) {
    ORVANE_UNPOISON(element, sizeof(FreeElement));
    FreeElement* next = element->next;
    ORVANE_POISON(element, sizeof(FreeElement));
    return next;
}

void SetNext(FreeElement* element, FreeElement* next) {
    ORVANE_UNPOISON(element, sizeof(FreeElement));
    element->next = next;
    ORVANE_POISON(element, sizeof(FreeElement));
}

struct ChunkNode {
    void* block;
    ChunkNode* next;
};

// Every thread keeps a short free list per size class in front of the shared
// ones, so that the common allocate/free pair touches no lock at all. Blocks
// move between a thread's lists and the shared ones in batches, under the
// allocator's lock. A block freed on another thread than the one that took it
// simply joins that thread's list: all elements of a class are alike.
constexpr unsigned CacheLimit = 64; // most blocks a thread keeps per class
constexpr unsigned CacheBatch = 32; // blocks moved at once

struct ThreadCache {
    enum State : unsigned char { Unused, Active, Retired };
    FreeElement* heads[Allocator::MaxPoolSize + 1];
    unsigned char counts[Allocator::MaxPoolSize + 1];
    State state;
};

// Trivially destructible, so it stays usable while the thread (or, for the
// main thread, the process) tears down; Retired then sends every call to the
// shared lists.
constinit thread_local ThreadCache cache{};

// Requests of this thread, for GetThreadAllocationCount.
constinit thread_local std::uint64_t allocationCount = 0;

// Hands a finished thread's blocks back to the shared lists.
struct CacheRetirer {
    bool armed = false;
    ~CacheRetirer();
};
thread_local CacheRetirer retirer;

} // namespace

struct Allocator::SizeClass {
    ChunkNode* chunks = nullptr;
    FreeElement* freeList = nullptr;
    std::size_t elementSize = 0;
    std::size_t elementsPerChunk = ElementsPerChunk;
    std::size_t freeCount = 0;

    // Threads a new chunk of elements into the free list, in address order.
    bool AddChunk() {
        auto* node = static_cast<ChunkNode*>(std::malloc(sizeof(ChunkNode)));
        auto* block = static_cast<unsigned char*>(std::malloc(elementsPerChunk * elementSize));
        if (node == nullptr || block == nullptr) {
            std::free(node);
            std::free(block);
            return false;
        }
        node->block = block;
        node->next = chunks;
        chunks = node;
        for (std::size_t i = 0; i < elementsPerChunk; ++i) {
            auto* element = reinterpret_cast<FreeElement*>(block + i * elementSize);
            element->next = i + 1 < elementsPerChunk
                                ? reinterpret_cast<FreeElement*>(block + (i + 1) * elementSize)
                                : nullptr;
        }
        ORVANE_POISON(block, elementsPerChunk * elementSize);
        freeList = reinterpret_cast<FreeElement*>(block);
        freeCount += elementsPerChunk;
        return true;
    }

    FreeElement* Pop() {
        if (freeList == nullptr && !AddChunk())
            return nullptr;
        FreeElement* element = freeList;
        freeList = NextOf(element);
        --freeCount;
        return element;
    }

    // Detaches up to count elements from the front of the free list, still
    // linked in their order; the last one's link is null.
    FreeElement* TakeRun(unsigned count, unsigned& taken) {
        FreeElement* first = freeList;
        FreeElement* last = nullptr;
        taken = 0;
        for (FreeElement* element = first; element != nullptr && taken < count; ++taken) {
            last = element;
            element = NextOf(element);
        }
        if (last != nullptr) {
            freeList = NextOf(last);
            SetNext(last, nullptr);
        }
        freeCount -= taken;
        return taken > 0 ? first : nullptr;
    }

    void Push(FreeElement* element) {
        SetNext(element, freeList);
        freeList = element;
        ++freeCount;
    }
};

namespace {

void* Unpoisoned(FreeElement* element, std::size_t size) {
    ORVANE_UNPOISON(element, Allocator::ElementSize(size));
    return element;
}

void Poison(void* block, std::size_t size) {
    ORVANE_POISON(block, Allocator::ElementSize(size));
}

} // namespace

Allocator& Allocator::GetInstance() {
    // Deliberately never destroyed (see the header). The table is reachable
    // from this static for the whole run, so leak checkers stay quiet.
    static Allocator* const instance = new (std::malloc(sizeof(Allocator))) Allocator();
    return *instance;
}

Allocator::SizeClass* Allocator::GetClass(std::size_t size) {
    SizeClass*& sizeClass = classes[size];
    if (sizeClass == nullptr) {
        void* record = std::malloc(sizeof(SizeClass));
        if (record == nullptr)
            return nullptr;
        sizeClass = new (record) SizeClass();
        sizeClass->elementSize = ElementSize(size);
    }
    return sizeClass;
}

void* Allocator::Allocate(std::size_t size) {
    ++allocationCount;
    if (size > MaxPoolSize)
        return std::malloc(size);
    ThreadCache& local = cache;
    FreeElement* element = local.heads[size];
    if (element != nullptr) {
        local.heads[size] = NextOf(element);
        --local.counts[size];
        return Unpoisoned(element, size);
    }
    return AllocateShared(size);
}

void* Allocator::AllocateShared(std::size_t size) {
    ThreadCache& local = cache;
    if (local.state == ThreadCache::Unused) {
        retirer.armed = true;
        local.state = ThreadCache::Active;
    }
    AllocatorLock lock;
    SizeClass* sizeClass = GetClass(size);
    if (sizeClass == nullptr)
        return nullptr;
    FreeElement* element = sizeClass->Pop();
    if (element == nullptr || local.state != ThreadCache::Active)
        return element == nullptr ? nullptr : Unpoisoned(element, size);
    // Refill this thread's (empty) list from what the class already holds,
    // keeping the elements' order.
    unsigned taken = 0;
    local.heads[size] = sizeClass->TakeRun(CacheBatch, taken);
    local.counts[size] = static_cast<unsigned char>(taken);
    return Unpoisoned(element, size);
}

void Allocator::Deallocate(void* block, std::size_t size) {
    if (block == nullptr)
        return;
    if (size > MaxPoolSize) {
        std::free(block);
        return;
    }
    ThreadCache& local = cache;
    if (local.state == ThreadCache::Active && local.counts[size] < CacheLimit) {
        auto* element = static_cast<FreeElement*>(block);
        Poison(element, size);
        SetNext(element, local.heads[size]);
        local.heads[size] = element;
        ++local.counts[size];
        return;
    }
    DeallocateShared(block, size);
}

void Allocator::DeallocateShared(void* block, std::size_t size) {
    ThreadCache& local = cache;
    auto* element = static_cast<FreeElement*>(block);
    Poison(element, size);
    AllocatorLock lock;
    SizeClass* sizeClass = classes[size];
    if (local.state != ThreadCache::Active) {
        sizeClass->Push(element);
        return;
    }
    // This thread's list is full: hand a batch back, keep the newest block.
    for (unsigned moved = 0; moved < CacheBatch && local.heads[size] != nullptr; ++moved) {
        FreeElement* spare = local.heads[size];
        local.heads[size] = NextOf(spare);
        --local.counts[size];
        sizeClass->Push(spare);
    }
    SetNext(element, local.heads[size]);
    local.heads[size] = element;
    ++local.counts[size];
}

void Allocator::RetireThreadCache() {
    ThreadCache& local = cache;
    AllocatorLock lock;
    for (std::size_t size = 0; size <= MaxPoolSize; ++size) {
        while (local.heads[size] != nullptr) {
            FreeElement* element = local.heads[size];
            local.heads[size] = NextOf(element);
            classes[size]->Push(element);
        }
        local.counts[size] = 0;
    }
    local.state = ThreadCache::Retired;
}

CacheRetirer::~CacheRetirer() {
    if (armed)
        Allocator::GetInstance().RetireThreadCache();
}

Allocator::ClassStatistics Allocator::GetStatistics(std::size_t size) {
    ClassStatistics statistics;
    if (size > MaxPoolSize)
        return statistics;
    AllocatorLock lock;
    const SizeClass* sizeClass = classes[size];
    if (sizeClass == nullptr)
        return statistics;
    statistics.elementSize = sizeClass->elementSize;
    for (const ChunkNode* node = sizeClass->chunks; node != nullptr; node = node->next)
        ++statistics.chunks;
    statistics.freeElements = sizeClass->freeCount + cache.counts[size];
    return statistics;
}

std::uint64_t Allocator::GetThreadAllocationCount() {
    return allocationCount;
}

void* AllocateOrThrow(std::size_t size) {
    void* block = Allocator::GetInstance().Allocate(size);
    if (block == nullptr)
        throw BadAllocation();
    return block;
}

} // namespace Core

// These forms hand out blocks that plain delete releases, so they go through
// the standard global forms (which the sanitizers replace with their own).
void* operator new(std::size_t size, const char*, int) {
    try {
        return ::operator new(size);
    } catch (const std::bad_alloc&) {
        throw Core::BadAllocation();
    }
}

void* operator new[](std::size_t size, const char*, int) {
    try {
        return ::operator new[](size);
    } catch (const std::bad_alloc&) {
        throw Core::BadAllocation();
    }
}

void operator delete(void* block, const char*, int) noexcept {
    ::operator delete(block);
}

void operator delete[](void* block, const char*, int) noexcept {
    ::operator delete[](block);
}
