// Memory for the bytes of a file being loaded: mappings with huge pages, given back and
// used again as loading goes.

#include "model/filebuffer.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <utility>

#if __has_include(<sys/mman.h>)
#include <sys/mman.h>
#define ORNA_HAVE_MMAP 1
#endif

namespace orna
{

char* AllocateFileBuffer(std::size_t Size)
{
    // Asked for in a way that can answer no: a failed operator new aborts under
    // AddressSanitizer instead of throwing.
    return static_cast<char*>(std::malloc(Size + 1));
}

namespace
{

// Huge pages are this big on the machines Orna runs on; a buffer is given back in
// pieces of this size, which keeps the calls few.
constexpr std::size_t kReleaseStep = std::size_t{2} << 20;
// A smaller file is kept whole until it is loaded, and its buffer kept for the next
// load, which then finds its memory ready; a larger one is given back as it is built.
constexpr std::size_t kKeepWholeBelow = std::size_t{32} << 20;
std::atomic<std::size_t> gReleaseReadFrom{kKeepWholeBelow};

#if defined(ORNA_HAVE_MMAP)
std::mutex gSpareBufferLock;
char* gSpareBuffer = nullptr;
std::size_t gSpareBufferBytes = 0;
#endif

} // namespace

TFileBuffer::TFileBuffer(std::size_t Size) : m_size(Size)
{
#if defined(ORNA_HAVE_MMAP)
    if (Size >= kReleaseStep) {
        m_mapped = true;
        {
            const std::lock_guard lock(gSpareBufferLock);
            if (gSpareBuffer && gSpareBufferBytes > Size) {
                m_data = std::exchange(gSpareBuffer, nullptr);
                m_mapBytes = gSpareBufferBytes;
                return;
            }
        }
        // Whole steps, aligned to their size: a step's pages then move as one huge page.
        m_mapBytes = (Size + kReleaseStep) / kReleaseStep * kReleaseStep;
        void* data = ::mmap(nullptr, m_mapBytes + kReleaseStep, PROT_READ | PROT_WRITE,
                            MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (data != MAP_FAILED) {
            const auto begin = reinterpret_cast<std::uintptr_t>(data);
            const std::uintptr_t aligned = (begin + kReleaseStep - 1) / kReleaseStep * kReleaseStep;
            if (aligned > begin) {
                ::munmap(data, aligned - begin);
            }
            const std::uintptr_t end = aligned + m_mapBytes;
            if (begin + m_mapBytes + kReleaseStep > end) {
                ::munmap(reinterpret_cast<void*>(end), begin + m_mapBytes + kReleaseStep - end);
            }
            m_data = reinterpret_cast<char*>(aligned);
#ifdef MADV_HUGEPAGE
            ::madvise(m_data, m_mapBytes, MADV_HUGEPAGE);
#endif
        }
        return;
    }
#endif
    m_data = AllocateFileBuffer(Size);
}

TFileBuffer::~TFileBuffer()
{
#if defined(ORNA_HAVE_MMAP)
    if (m_mapped) {
        if (!m_data) {
            return;
        }
        if (m_mapBytes <= kKeepWholeBelow) {
            std::unique_lock lock(gSpareBufferLock);
            if (gSpareBufferBytes < m_mapBytes || !gSpareBuffer) {
#ifdef MADV_FREE
                // The kernel may take the pages back while the buffer waits.
                ::madvise(m_data, m_mapBytes, MADV_FREE);
#endif
                char* old = std::exchange(gSpareBuffer, m_data);
                const std::size_t oldBytes = std::exchange(gSpareBufferBytes, m_mapBytes);
                lock.unlock();
                if (old) {
                    ::munmap(old, oldBytes);
                }
                return;
            }
        }
        ::munmap(m_data, m_mapBytes);
        return;
    }
#endif
    std::free(m_data);
}

void SetReleaseReadFrom(std::size_t Bytes)
{
    gReleaseReadFrom = Bytes;
}

void TFileBuffer::ReleaseBefore(std::size_t Offset)
{
#if defined(ORNA_HAVE_MMAP)
    if (!m_mapped || m_size < gReleaseReadFrom.load()) {
        return;
    }
    // A mapping starts on a page, so its steps do too.
    const std::size_t end = std::min(Offset, m_size) / kReleaseStep * kReleaseStep;
    for (; m_released < end; m_released += kReleaseStep) {
        {
            const std::lock_guard lock(m_reuseLock);
            if (m_canMove && !m_allRead && m_spareCount < std::size(m_spare)) {
                m_spare[m_spareCount++] = m_released;
                continue;
            }
        }
        ::madvise(m_data + m_released, kReleaseStep, MADV_DONTNEED);
    }
#else
    (void)Offset;
#endif
}

bool TFileBuffer::Releases() const
{
#if defined(ORNA_HAVE_MMAP)
    return m_mapped && m_data && m_size >= gReleaseReadFrom.load();
#else
    return false;
#endif
}

void TFileBuffer::Reuse(std::size_t Begin, std::size_t End)
{
#if defined(ORNA_HAVE_MMAP) && defined(MREMAP_DONTUNMAP)
    if (!Releases()) {
        return;
    }
    // Only whole steps that nothing has been read into yet.
    for (std::size_t step = (Begin + kReleaseStep - 1) / kReleaseStep * kReleaseStep;
         step < End && step + kReleaseStep <= m_mapBytes; step += kReleaseStep) {
        std::size_t from;
        {
            const std::lock_guard lock(m_reuseLock);
            if (!m_canMove || m_spareCount == 0) {
                break;
            }
            from = m_spare[--m_spareCount];
        }
        // The pages leave the bytes given back, which stay mapped and empty.
        if (::mremap(m_data + from, kReleaseStep, kReleaseStep,
                     MREMAP_MAYMOVE | MREMAP_FIXED | MREMAP_DONTUNMAP,
                     m_data + step) == MAP_FAILED) {
            ::madvise(m_data + from, kReleaseStep, MADV_DONTNEED);
            const std::lock_guard lock(m_reuseLock);
            m_canMove = false;
            break;
        }
        if (m_size >= step && m_size < step + kReleaseStep) {
            m_data[m_size] = 0;
        }
    }
    if (End < m_size) {
        return;
    }
    // Nothing more is read: what waits is given back.
    const std::lock_guard lock(m_reuseLock);
    m_allRead = true;
    for (; m_spareCount > 0; --m_spareCount) {
        ::madvise(m_data + m_spare[m_spareCount - 1], kReleaseStep, MADV_DONTNEED);
    }
#else
    (void)Begin;
    (void)End;
#endif
}

} // namespace orna
