#pragma once

#include <cstddef>
#include <mutex>

namespace orna
{

/// Memory for Size bytes of a file and one more, from malloc; nullptr when there is none.
char* AllocateFileBuffer(std::size_t Size);

/**
 * Memory for the bytes of a file being loaded. A large file gets a mapping of its own,
 * which the kernel may back with huge pages; the buffer of a file below 32 MiB is kept
 * for the next load, and one of a larger file gives back its parsed part while the
 * rest is still being read.
 */
class TFileBuffer
{
public:
    /// Data() is nullptr when there is no memory for Size bytes.
    explicit TFileBuffer(std::size_t Size);
    ~TFileBuffer();
    TFileBuffer(const TFileBuffer&) = delete;
    TFileBuffer& operator=(const TFileBuffer&) = delete;

    char* Data() const { return m_data; }
    /// Gives back the memory of the bytes before Offset, which are not read again. Called
    /// by one thread at a time.
    void ReleaseBefore(std::size_t Offset);
    /// Whether ReleaseBefore gives anything back.
    bool Releases() const;
    /// Before the bytes from Begin up to End are read: the memory given back is used
    /// again for them, so that a large file is never wholly resident and the kernel
    /// clears fewer fresh pages. Only the thread that reads the file calls this.
    void Reuse(std::size_t Begin, std::size_t End);

private:
    char* m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_mapBytes = 0;
    std::size_t m_released = 0;
    bool m_mapped = false;
    // Steps given back whose pages wait to be moved under bytes still to be read.
    std::mutex m_reuseLock;
    std::size_t m_spare[4] = {};
    std::size_t m_spareCount = 0;
    bool m_canMove = true;
    bool m_allRead = false;
};

/// Files of at least this many bytes (32 MiB unless set) give back the memory of their
/// bytes as their options are built; smaller ones keep their buffer until the end.
void SetReleaseReadFrom(std::size_t Bytes);

} // namespace orna
