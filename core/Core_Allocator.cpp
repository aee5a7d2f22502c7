#include "core/Core_Allocator.h"

#include "core/Core_AllocatorLock.h"

#include <cstdlib>

namespace Core {

// Named, not anonymous: the size classes (of external linkage) hold them,
// and in a unity batch this is not the main file.
namespace Detail {
struct ChunkNode {
    void* block;
    ChunkNode* next;
};
} // namespace Detail

namespace {

using Detail::ChunkNode;

using Detail::FreeElement;
using Detail::NextOf;
using Detail::SetNext;
using Detail::ThreadCache;

// Chunks start on a cache line and a thread refills its list with one run of
// ThreadCache::Batch elements (32 times a multiple of 8 bytes: whole lines).
// Runs from a fresh chunk then never split a line between two threads, and
// a thread's lists, handed back in runs, keep that. A line shared by two
// threads' blocks bounces between their processors on every write to a free
// link: 16-byte blocks, four to a line, were several times slower on 4
// threads than on one.
constexpr std::size_t CacheLine = 64;
// Chunks hold whole batches, so a batch never spans two chunks.
static_assert(Allocator::ChunkElements(Allocator::MaxPoolSize) % ThreadCache::Batch == 0 &&
              Allocator::ChunkElements(1) % ThreadCache::Batch == 0 &&
              Allocator::ChunkElements(1) >= ThreadCache::Batch);

// Hands a finished thread's blocks back to the shared lists.
struct CacheRetirer {
    bool armed = false;
    ~CacheRetirer();
};
thread_local CacheRetirer retirer;

} // namespace

constinit thread_local Detail::ThreadCache Detail::threadCache{};

struct Allocator::SizeClass {
    ChunkNode* chunks = nullptr;
    FreeElement* freeList = nullptr;
    std::size_t elementSize = 0;
    std::size_t elementsPerChunk = ElementsPerChunk;
    std::size_t freeCount = 0;

    // Threads a new chunk of elements into the free list, in address order.
    bool AddChunk() {
        auto* node = static_cast<ChunkNode*>(std::malloc(sizeof(ChunkNode)));
        void* memory = nullptr;
        if (posix_memalign(&memory, CacheLine, elementsPerChunk * elementSize) != 0)
            memory = nullptr;
        auto* block = static_cast<unsigned char*>(memory);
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
        Detail::Poison(block, elementsPerChunk * elementSize);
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
    Detail::Unpoison(element, Allocator::ElementSize(size));
    return element;
}

void PoisonBlock(void* block, std::size_t size) {
    Detail::Poison(block, Allocator::ElementSize(size));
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
        sizeClass->elementsPerChunk = ChunkElements(size);
    }
    return sizeClass;
}

void* Allocator::AllocateSlow(std::size_t size) {
    if (size > MaxPoolSize)
        return std::malloc(size);
    ThreadCache& local = Detail::threadCache;
    if (local.state == ThreadCache::Unused) {
        retirer.armed = true;
        local.state = ThreadCache::Active;
    }
    AllocatorLock lock;
    SizeClass* sizeClass = GetClass(size);
    if (sizeClass == nullptr)
        return nullptr;
    if (local.state != ThreadCache::Active) {
        FreeElement* element = sizeClass->Pop();
        return element != nullptr ? Unpoisoned(element, size) : nullptr;
    }
    // Refill this thread's (empty) list with one run of the class's list,
    // keeping the elements' order, and hand out the run's first element.
    if (sizeClass->freeList == nullptr && !sizeClass->AddChunk())
        return nullptr;
    unsigned taken = 0;
    FreeElement* element = sizeClass->TakeRun(ThreadCache::Batch, taken);
    local.heads[size] = NextOf(element);
    local.counts[size] = static_cast<unsigned char>(taken - 1);
    return Unpoisoned(element, size);
}

void Allocator::DeallocateSlow(void* block, std::size_t size) {
    if (block == nullptr)
        return;
    if (size > MaxPoolSize) {
        std::free(block);
        return;
    }
    ThreadCache& local = Detail::threadCache;
    auto* element = static_cast<FreeElement*>(block);
    PoisonBlock(element, size);
    AllocatorLock lock;
    SizeClass* sizeClass = classes[size];
    if (local.state != ThreadCache::Active) {
        sizeClass->Push(element);
        return;
    }
    // This thread's list is full: hand a batch back, keep the newest block.
    for (unsigned moved = 0; moved < ThreadCache::Batch && local.heads[size] != nullptr; ++moved) {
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
    ThreadCache& local = Detail::threadCache;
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
    statistics.elementsPerChunk = sizeClass->elementsPerChunk;
    for (const ChunkNode* node = sizeClass->chunks; node != nullptr; node = node->next)
        ++statistics.chunks;
    statistics.freeElements = sizeClass->freeCount + Detail::threadCache.counts[size];
    return statistics;
}

std::uint64_t Allocator::GetThreadAllocationCount() {
    return Detail::threadCache.allocationCount;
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
