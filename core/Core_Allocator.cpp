#include "core/Core_Allocator.h"

#include "core/Core_AllocatorLock.h"

#include <algorithm>
#include <cstdint>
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
// ThreadCache::Batch elements (32 times a multiple of 8 bytes: whole lines),
// or with the rest of a fresh chunk of a multiple of 8 elements (whole lines
// too). Runs from a fresh chunk then never split a line between two threads,
// and a thread's lists, handed back in runs, keep that. A line shared by two
// threads' blocks bounces between their processors on every write to a free
// link: 16-byte blocks, four to a line, were several times slower on 4
// threads than on one.
constexpr std::size_t CacheLine = 64;
static_assert(Allocator::ChunkElements(Allocator::MaxPoolSize) % 8 == 0 &&
              Allocator::ChunkElements(1) % 8 == 0 && ThreadCache::Batch % 8 == 0);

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
    // The newest chunk's elements never handed out, from fresh to freshEnd,
    // in address order. They come after every element of freeList, as they
    // would if the chunk were threaded into the list whole when it is made;
    // but a page of the chunk is first written when an element on it is
    // handed out, so a class that uses a few elements of a chunk keeps only
    // their pages resident.
    unsigned char* fresh = nullptr;
    unsigned char* freshEnd = nullptr;

    bool HasFree() const { return freeList != nullptr || fresh != freshEnd; }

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
        Detail::Poison(block, elementsPerChunk * elementSize);
        fresh = block;
        freshEnd = block + elementsPerChunk * elementSize;
        freeCount += elementsPerChunk;
        return true;
    }

    FreeElement* TakeFresh() {
        auto* element = reinterpret_cast<FreeElement*>(fresh);
        fresh += elementSize;
        return element;
    }

    FreeElement* Pop() {
        if (!HasFree() && !AddChunk())
            return nullptr;
        --freeCount;
        if (freeList == nullptr)
            return TakeFresh();
        FreeElement* element = freeList;
        freeList = NextOf(element);
        return element;
    }

    // Detaches up to count elements from the front of the free list (fresh
    // ones after it), linked in their order; the last one's link is null.
    FreeElement* TakeRun(unsigned count, unsigned& taken) {
        FreeElement* first = nullptr;
        FreeElement* last = nullptr;
        taken = 0;
        for (; taken < count && freeList != nullptr; ++taken) {
            last = freeList;
            if (first == nullptr)
                first = last;
            freeList = NextOf(last);
        }
        for (; taken < count && fresh != freshEnd; ++taken) {
            FreeElement* element = TakeFresh();
            if (last != nullptr)
                SetNext(last, element);
            else
                first = element;
            last = element;
        }
        if (last != nullptr)
            SetNext(last, nullptr);
        freeCount -= taken;
        return first;
    }

    void Push(FreeElement* element) {
        SetNext(element, freeList);
        freeList = element;
        ++freeCount;
    }

    // Frees the chunks all of whose elements are free (on the free list or
    // never handed out); the bytes freed. Each free element is found in its chunk by a binary
    // search over the chunks' addresses, counted, and, when its chunk goes,
    // left out of the list, which otherwise keeps its order.
    std::size_t ReleaseFreeChunks() {
        const std::size_t chunkBytes = elementsPerChunk * elementSize;
        if (freeCount < elementsPerChunk || chunks == nullptr)
            return 0;
        std::size_t count = 0;
        for (const ChunkNode* node = chunks; node != nullptr; node = node->next)
            ++count;
        struct Span {
            std::uintptr_t start;
            std::size_t free;
        };
        auto* spans = static_cast<Span*>(std::malloc(count * sizeof(Span)));
        if (spans == nullptr)
            return 0;
        std::size_t index = 0;
        for (const ChunkNode* node = chunks; node != nullptr; node = node->next)
            spans[index++] = {reinterpret_cast<std::uintptr_t>(node->block), 0};
        std::sort(spans, spans + count,
                  [](const Span& a, const Span& b) { return a.start < b.start; });
        // The chunk holding an element: the last one starting at or before
        // it. None for a block that lies in no chunk of this class (given
        // back under another size that shares the element size): such a
        // block never lets a chunk go.
        const auto spanOf = [&](const FreeElement* element) -> Span* {
            const auto address = reinterpret_cast<std::uintptr_t>(element);
            Span* after = std::upper_bound(
                spans, spans + count, address,
                [](std::uintptr_t value, const Span& span) { return value < span.start; });
            if (after == spans || address - (after - 1)->start >= chunkBytes)
                return nullptr;
            return after - 1;
        };
        for (FreeElement* element = freeList; element != nullptr; element = NextOf(element))
            if (Span* span = spanOf(element))
                ++span->free;
        if (fresh != freshEnd)
            spanOf(reinterpret_cast<const FreeElement*>(fresh))->free +=
                static_cast<std::size_t>(freshEnd - fresh) / elementSize;
        const auto wholly = [&](const Span& span) { return span.free == elementsPerChunk; };
        if (std::none_of(spans, spans + count, wholly)) {
            std::free(spans);
            return 0;
        }

        FreeElement* kept = nullptr;
        FreeElement* last = nullptr;
        std::size_t keptCount = 0;
        for (FreeElement* element = freeList; element != nullptr;) {
            FreeElement* next = NextOf(element);
            const Span* span = spanOf(element);
            if (span == nullptr || !wholly(*span)) {
                if (last != nullptr)
                    SetNext(last, element);
                else
                    kept = element;
                last = element;
                ++keptCount;
            }
            element = next;
        }
        if (last != nullptr)
            SetNext(last, nullptr);
        freeList = kept;

        std::size_t released = 0;
        for (ChunkNode** link = &chunks; *link != nullptr;) {
            ChunkNode* node = *link;
            const auto start = reinterpret_cast<std::uintptr_t>(node->block);
            if (wholly(*spanOf(reinterpret_cast<const FreeElement*>(start)))) {
                auto* block = static_cast<unsigned char*>(node->block);
                if (fresh >= block && fresh < block + chunkBytes)
                    fresh = freshEnd = nullptr;
                *link = node->next;
                Detail::Unpoison(node->block, chunkBytes);
                std::free(node->block);
                std::free(node);
                released += chunkBytes;
            } else {
                link = &node->next;
            }
        }
        freeCount = keptCount + static_cast<std::size_t>(freshEnd - fresh) / elementSize;
        std::free(spans);
        return released;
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
    if (!sizeClass->HasFree() && !sizeClass->AddChunk())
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

void Allocator::DrainThreadCache() {
    // Each list goes in front of the shared one as it is, so the block freed
    // last is still the next one handed out.
    ThreadCache& local = Detail::threadCache;
    for (std::size_t size = 0; size <= MaxPoolSize; ++size) {
        FreeElement* head = local.heads[size];
        if (head == nullptr)
            continue;
        FreeElement* tail = head;
        for (FreeElement* next = NextOf(tail); next != nullptr; next = NextOf(tail))
            tail = next;
        SizeClass* sizeClass = classes[size];
        SetNext(tail, sizeClass->freeList);
        sizeClass->freeList = head;
        sizeClass->freeCount += local.counts[size];
        local.heads[size] = nullptr;
        local.counts[size] = 0;
    }
}

void Allocator::RetireThreadCache() {
    AllocatorLock lock;
    DrainThreadCache();
    Detail::threadCache.state = ThreadCache::Retired;
}

std::size_t Allocator::ReleaseFreeChunks() {
    {
        AllocatorLock lock;
        DrainThreadCache();
    }
    // The lock is taken a class at a time: the sound and network threads'
    // refills wait for one class's sweep, never for all of them.
    std::size_t released = 0;
    for (std::size_t size = 0; size <= MaxPoolSize; ++size) {
        AllocatorLock lock;
        if (SizeClass* sizeClass = classes[size])
            released += sizeClass->ReleaseFreeChunks();
    }
    return released;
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
