/*
 * Manages the single block behind a description: allocation, growth, release and comparison. Bulk
 * filling measures the lines first, then calls Reset once and Append per line, while push_back
 * moves everything to a larger block when either room runs out. A null block stands for no lines.
 */
#include "model/lines.h"
#include "model/slabpool.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

namespace orna
{

TLines::TLines(const std::vector<std::string>& Lines)
{
    Assign(Lines);
}

TLines& TLines::operator=(const TLines& Other)
{
    // Reset frees the old block before anything is copied, so self-assignment would read freed
    // lines.
    if (this != &Other) {
        Assign(Other);
    }
    return *this;
}

TLines& TLines::operator=(TLines&& Other) noexcept
{
    if (this != &Other) {
        Release();
        m_block = Other.m_block;
        Other.m_block = nullptr;
    }
    return *this;
}

std::size_t TLines::BlockBytes(std::size_t Lines, std::size_t Bytes)
{
    return sizeof(TBlock) + Lines * sizeof(std::uint32_t) + Bytes;
}

void TLines::Release()
{
    if (m_block) {
        // The size is rebuilt from the rooms, not the used counts, so it matches the one
        // allocated; the rooms must stay as Reset set them.
        SlabFreeText(m_block, BlockBytes(m_block->lineRoom, m_block->byteRoom));
        m_block = nullptr;
    }
}

void TLines::Reset(std::size_t Lines, std::size_t Bytes)
{
    Release();
    if (Lines == 0) {
        return;
    }
    constexpr std::size_t most = std::numeric_limits<std::uint32_t>::max();
    // Line ends and byte counts are stored in 32 bits.
    if (Lines > most / sizeof(std::uint32_t) || Bytes > most) {
        throw std::length_error("description too long");
    }
    auto* block = static_cast<TBlock*>(SlabAllocateText(BlockBytes(Lines, Bytes)));
    *block = {0, static_cast<std::uint32_t>(Lines), 0, static_cast<std::uint32_t>(Bytes)};
    m_block = block;
}

void TLines::Append(std::string_view Line)
{
    std::memcpy(Text() + m_block->bytes, Line.data(), Line.size());
    m_block->bytes += static_cast<std::uint32_t>(Line.size());
    // Each end is a running total: "ab" then "cde" store 2 and 5, so the second line is bytes 2 to
    // 5.
    Ends()[m_block->count++] = m_block->bytes;
}

void TLines::push_back(std::string_view Line)
{
    const std::size_t count = size();
    const std::size_t bytes = m_block ? m_block->bytes : 0;
    if (!m_block || count == m_block->lineRoom || Line.size() > m_block->byteRoom - bytes) {
        // Line may lie in this block, so it is copied before the block is freed.
        TLines grown;
        // With "abc" held in 3 bytes of room, adding "de" asks for max(4, 4) lines and max(6, 5)
        // bytes. If this throws, the old lines are untouched.
        grown.Reset(std::max<std::size_t>(4, 2 * (count + 1)),
                    std::max(2 * bytes, bytes + Line.size()));
        for (std::string_view line : *this) {
            grown.Append(line);
        }
        grown.Append(Line);
        *this = std::move(grown);
        return;
    }
    Append(Line);
}

void TLines::clear()
{
    Release();
}

bool operator==(const TLines& A, const TLines& B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end());
}

bool operator==(const TLines& A, const std::vector<std::string>& B)
{
    return std::equal(A.begin(), A.end(), B.begin(), B.end(),
                      [](std::string_view X, const std::string& Y) { return X == Y; });
}

} // namespace orna
