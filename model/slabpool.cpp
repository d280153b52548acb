#include "model/slabpool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#define ORNA_SLABS 1
#endif

// AddressSanitizer checks each object only when it comes from the heap.
#if defined(__SANITIZE_ADDRESS__)
#undef ORNA_SLABS
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(memory_sanitizer)
#undef ORNA_SLABS
#endif
#endif

namespace orna {

#ifdef ORNA_SLABS

namespace {

constexpr std::size_t kSlabBytes = std::size_t{2} << 20;
constexpr std::size_t kSlots = kSlabBytes / kSlabSlotBytes;

// The first slot of a slab holds this. The count is one for each object in the slab,
// and one while a thread may still carve from it.
struct TSlab {
    std::atomic<std::size_t> Uses{1};
};

TSlab* MapSlab()
{
    // Aligned to its size, so an object finds its slab from its own address.
    void* raw = ::mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED) {
        throw std::bad_alloc();
    }
    const auto begin = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (begin + kSlabBytes - 1) & ~(kSlabBytes - 1);
    if (aligned > begin) {
        ::munmap(raw, aligned - begin);
    }
    const std::uintptr_t end = aligned + kSlabBytes;
    if (begin + 2 * kSlabBytes > end) {
        ::munmap(reinterpret_cast<void*>(end), begin + 2 * kSlabBytes - end);
    }
    auto* slab = reinterpret_cast<void*>(aligned);
#ifdef MADV_HUGEPAGE
    ::madvise(slab, kSlabBytes, MADV_HUGEPAGE);
#endif
    return new (slab) TSlab;
}

// Slabs whose objects are all freed, kept for the next load: a load after the first
// would otherwise pay again for memory new to the process. The kernel may take their
// pages back while they wait.
constexpr std::size_t kMaxSpareSlabs = 32;
std::mutex gSpareLock;
TSlab* gSpare[kMaxSpareSlabs];
std::size_t gSpareCount = 0;

TSlab* SpareSlab()
{
    const std::lock_guard lock(gSpareLock);
    return gSpareCount > 0 ? new (gSpare[--gSpareCount]) TSlab : nullptr;
}

void Unuse(TSlab* Slab) noexcept
{
    if (Slab->Uses.fetch_sub(1, std::memory_order_acq_rel) != 1) {
        return;
    }
    Slab->~TSlab();
    {
        const std::lock_guard lock(gSpareLock);
        if (gSpareCount < kMaxSpareSlabs) {
#ifdef MADV_FREE
            ::madvise(Slab, kSlabBytes, MADV_FREE);
#endif
            gSpare[gSpareCount++] = Slab;
            return;
        }
    }
    ::munmap(Slab, kSlabBytes);
}

// The slab this thread carves from, given up when the thread ends.
struct TCarving {
    TSlab* Slab = nullptr;
    std::size_t Next = kSlots;
    ~TCarving()
    {
        if (Slab) {
            Unuse(Slab);
        }
    }
};

thread_local TCarving tCarving;

} // namespace

void* SlabAllocate(std::size_t Size)
{
    if (Size > kSlabSlotBytes) {
        return ::operator new(Size);
    }
    TCarving& carving = tCarving;
    if (carving.Next == kSlots) {
        TSlab* fresh = SpareSlab();
        if (!fresh) {
            fresh = MapSlab();
        }
        if (carving.Slab) {
            Unuse(carving.Slab);
        }
        carving.Slab = fresh;
        carving.Next = 1;
    }
    carving.Slab->Uses.fetch_add(1, std::memory_order_relaxed);
    return reinterpret_cast<char*>(carving.Slab) + kSlabSlotBytes * carving.Next++;
}

void SlabFree(void* Pointer, std::size_t Size) noexcept
{
    if (!Pointer) {
        return;
    }
    if (Size > kSlabSlotBytes) {
        ::operator delete(Pointer);
        return;
    }
    Unuse(reinterpret_cast<TSlab*>(reinterpret_cast<std::uintptr_t>(Pointer) & ~(kSlabBytes - 1)));
}

#else

void* SlabAllocate(std::size_t Size) { return ::operator new(Size); }
void SlabFree(void* Pointer, std::size_t) noexcept { ::operator delete(Pointer); }

#endif

} // namespace orna
