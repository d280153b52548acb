#include "model/slabpool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#define ORNA_SLABS 1
#endif

// MemorySanitizer would take a reused slot's old bytes as set: objects come from the heap.
#if defined(__has_feature)
#if __has_feature(memory_sanitizer)
#undef ORNA_SLABS
#endif
#if __has_feature(address_sanitizer)
#define ORNA_SLABS_POISONED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define ORNA_SLABS_POISONED 1
#endif

#if defined(ORNA_SLABS) && defined(ORNA_SLABS_POISONED)
#include <cstring>
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace orna
{

#ifdef ORNA_SLABS

namespace
{

constexpr std::size_t kSlabBytes = std::size_t{2} << 20;

// Under AddressSanitizer a slot is poisoned until it is carved and again once it is
// freed, so that an object used after it is freed, or freed twice, is reported as one
// from the heap would be. The leak checker scans the slabs for pointers into the heap
// (a component's long title and its description); a freed slot is cleared, so that it
// keeps nothing alive.
#ifdef ORNA_SLABS_POISONED
void PoisonNewSlab(void* Slab)
{
    ASAN_POISON_MEMORY_REGION(static_cast<char*>(Slab) + kSlabSlotBytes,
                              kSlabBytes - kSlabSlotBytes);
    __lsan_register_root_region(Slab, kSlabBytes);
}
void UnpoisonSlot(void* Slot, std::size_t Size)
{
    ASAN_UNPOISON_MEMORY_REGION(Slot, Size);
}
void PoisonFreedSlot(void* Slot, std::size_t Size, std::size_t Region)
{
    // Freeing a slot twice, or one never carved, touches poisoned memory here.
    (void)*static_cast<volatile char*>(Slot);
    std::memset(Slot, 0, Size);
    ASAN_POISON_MEMORY_REGION(Slot, Region);
}
void UnpoisonUnmappedSlab(void* Slab)
{
    __lsan_unregister_root_region(Slab, kSlabBytes);
    ASAN_UNPOISON_MEMORY_REGION(Slab, kSlabBytes);
}
#else
void PoisonNewSlab(void*) {}
void UnpoisonSlot(void*, std::size_t) {}
void PoisonFreedSlot(void*, std::size_t, std::size_t) {}
void UnpoisonUnmappedSlab(void*) {}
#endif

// The first slot of a slab holds this. The count is one for each object in the slab,
// and one while a thread may still carve from it.
struct TSlab {
    std::atomic<std::size_t> Uses{1};
};

TSlab* MapSlab(bool Huge)
{
    // Aligned to its size, so an object finds its slab from its own address.
    void* raw =
        ::mmap(nullptr, 2 * kSlabBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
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
    if (Huge) {
        ::madvise(slab, kSlabBytes, MADV_HUGEPAGE);
    }
#endif
    PoisonNewSlab(slab);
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
    UnpoisonUnmappedSlab(Slab);
    ::munmap(Slab, kSlabBytes);
}

// A slab this thread carves from, given up when the thread ends; Next counts bytes.
struct TCarving {
    // Whether the next slab mapped asks for huge pages.
    bool Huge = true;
    TSlab* Slab = nullptr;
    std::size_t Next = kSlabBytes;
    ~TCarving()
    {
        if (Slab) {
            Unuse(Slab);
        }
    }
    void* Carve(std::size_t Bytes)
    {
        if (kSlabBytes - Next < Bytes) {
            TSlab* fresh = SpareSlab();
            if (!fresh) {
                fresh = MapSlab(Huge);
                Huge = true;
            }
            if (Slab) {
                Unuse(Slab);
            }
            Slab = fresh;
            Next = kSlabSlotBytes;
        }
        Slab->Uses.fetch_add(1, std::memory_order_relaxed);
        void* at = reinterpret_cast<char*>(Slab) + Next;
        Next += Bytes;
        return at;
    }
};

thread_local TCarving tCarving;
// A thread's first text slab is in small pages, so that a file with little text does
// not make a whole huge page resident for each thread that builds options.
thread_local TCarving tTextCarving{false};

constexpr std::size_t TextStep(std::size_t Size)
{
    return (Size + 15) & ~std::size_t{15};
}

/// Frees an object of Size bytes, from the heap when it is larger than Largest, else
/// from the Region bytes carved for it.
void FreeCarved(void* Pointer, std::size_t Size, std::size_t Largest, std::size_t Region) noexcept
{
    if (!Pointer) {
        return;
    }
    if (Size > Largest) {
        ::operator delete(Pointer);
        return;
    }
    PoisonFreedSlot(Pointer, Size, Region);
    Unuse(reinterpret_cast<TSlab*>(reinterpret_cast<std::uintptr_t>(Pointer) & ~(kSlabBytes - 1)));
}

} // namespace

void* SlabAllocate(std::size_t Size)
{
    if (Size > kSlabSlotBytes) {
        return ::operator new(Size);
    }
    void* slot = tCarving.Carve(kSlabSlotBytes);
    UnpoisonSlot(slot, Size);
    return slot;
}

void SlabFree(void* Pointer, std::size_t Size) noexcept
{
    FreeCarved(Pointer, Size, kSlabSlotBytes, kSlabSlotBytes);
}

void* SlabAllocateText(std::size_t Size)
{
    if (Size > kSlabTextBytes) {
        return ::operator new(Size);
    }
    void* block = tTextCarving.Carve(TextStep(Size));
    UnpoisonSlot(block, Size);
    return block;
}

void SlabFreeText(void* Pointer, std::size_t Size) noexcept
{
    FreeCarved(Pointer, Size, kSlabTextBytes, TextStep(Size));
}

#else

void* SlabAllocate(std::size_t Size)
{
    return ::operator new(Size);
}
void SlabFree(void* Pointer, std::size_t) noexcept
{
    ::operator delete(Pointer);
}
void* SlabAllocateText(std::size_t Size)
{
    return ::operator new(Size);
}
void SlabFreeText(void* Pointer, std::size_t) noexcept
{
    ::operator delete(Pointer);
}

#endif

} // namespace orna
