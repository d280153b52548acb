#pragma once

#include <cstddef>

namespace orna {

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

/// The bytes of one slot.
inline constexpr std::size_t kSlabSlotBytes = 128;

} // namespace orna
