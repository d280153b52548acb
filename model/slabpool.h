#pragma once

#include <cstddef>

namespace orna
{

/**
 * Storage for the components, which a load makes by the hundred thousand on several
 * threads. Each thread carves objects one after another out of 2 MiB slabs of its own
 * that the kernel may back with huge pages, so that a fresh process is spared most of
 * its page faults and every thread's malloc heap growing a page at a time. A slab is free
 * for reuse when the last object in it is freed, not before; up to 32 such slabs are
 * kept for the next load, the rest go back to the system. Objects larger than a slot
 * come from the ordinary heap. Under AddressSanitizer a slot not in use is poisoned.
 */
void* SlabAllocate(std::size_t Size);
/// Frees what SlabAllocate gave for the same Size.
void SlabFree(void* Pointer, std::size_t Size) noexcept;

/**
 * The same for blocks of text (a component's description lines): carved at 16-byte steps
 * out of slabs apart from the components', so the components stay one to a cache line.
 * Blocks larger than kSlabTextBytes come from the ordinary heap.
 */
void* SlabAllocateText(std::size_t Size);
/// Frees what SlabAllocateText gave for the same Size.
void SlabFreeText(void* Pointer, std::size_t Size) noexcept;
inline constexpr std::size_t kSlabTextBytes = 1024;

/// The bytes of one slot.
inline constexpr std::size_t kSlabSlotBytes = 128;

} // namespace orna
