#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace orna
{

/**
 * A component's description lines, all in one heap block (a count, the lines' ends, their
 * bytes) rather than one string each: a load builds them by the million, and one block
 * is one allocation where a vector of strings made one per line and one for the vector,
 * carved from the slab pool's text slabs.
 * Reads like a vector of strings whose items are views; appending grows the block by
 * doubling, so building a long description line by line stays linear.
 */
class TLines
{
public:
    class const_iterator
    {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = std::string_view;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = std::string_view;

        const_iterator() = default;
        const_iterator(const TLines* Lines, std::size_t Index) : m_lines(Lines), m_index(Index) {}
        std::string_view operator*() const { return (*m_lines)[m_index]; }
        std::string_view operator[](difference_type N) const
        {
            return (*m_lines)[m_index + static_cast<std::size_t>(N)];
        }
        const_iterator& operator++() { return ++m_index, *this; }
        const_iterator operator++(int) { return {m_lines, m_index++}; }
        const_iterator& operator--() { return --m_index, *this; }
        const_iterator operator--(int) { return {m_lines, m_index--}; }
        const_iterator& operator+=(difference_type N)
        {
            return m_index += static_cast<std::size_t>(N), *this;
        }
        const_iterator& operator-=(difference_type N)
        {
            return m_index -= static_cast<std::size_t>(N), *this;
        }
        friend const_iterator operator+(const_iterator I, difference_type N) { return I += N; }
        friend const_iterator operator+(difference_type N, const_iterator I) { return I += N; }
        friend const_iterator operator-(const_iterator I, difference_type N) { return I -= N; }
        friend difference_type operator-(const_iterator A, const_iterator B)
        {
            return static_cast<difference_type>(A.m_index) -
                   static_cast<difference_type>(B.m_index);
        }
        friend bool operator==(const_iterator A, const_iterator B)
        {
            return A.m_index == B.m_index;
        }
        friend auto operator<=>(const_iterator A, const_iterator B)
        {
            return A.m_index <=> B.m_index;
        }

    private:
        const TLines* m_lines = nullptr;
        std::size_t m_index = 0;
    };
    using iterator = const_iterator;
    using value_type = std::string_view;
    using size_type = std::size_t;

    TLines() = default;
    TLines(std::initializer_list<std::string_view> Lines) { Assign(Lines); }
    TLines(const std::vector<std::string>& Lines);
    TLines(const TLines& Other) { Assign(Other); }
    TLines(TLines&& Other) noexcept : m_block(Other.m_block) { Other.m_block = nullptr; }
    ~TLines() { Release(); }

    TLines& operator=(const TLines& Other);
    TLines& operator=(TLines&& Other) noexcept;

    /// Replaces the lines with Lines in one block of their exact size.
    template <typename Range> void Assign(const Range& Lines)
    {
        std::size_t count = 0, bytes = 0;
        for (const auto& line : Lines) {
            ++count;
            bytes += std::string_view(line).size();
        }
        Reset(count, bytes);
        for (const auto& line : Lines) {
            Append(std::string_view(line));
        }
    }

    std::size_t size() const { return m_block ? m_block->count : 0; }
    bool empty() const { return size() == 0; }
    std::string_view operator[](std::size_t Index) const
    {
        const std::uint32_t* ends = Ends();
        const std::uint32_t begin = Index == 0 ? 0 : ends[Index - 1];
        return {Text() + begin, ends[Index] - begin};
    }
    std::string_view front() const { return (*this)[0]; }
    std::string_view back() const { return (*this)[size() - 1]; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size()}; }

    void push_back(std::string_view Line);
    void clear();

    /// The lines as strings of their own, for code that edits them.
    std::vector<std::string> Strings() const { return {begin(), end()}; }
    operator std::vector<std::string>() const { return Strings(); }

    friend bool operator==(const TLines& A, const TLines& B);
    friend bool operator==(const TLines& A, const std::vector<std::string>& B);

private:
    struct TBlock {
        std::uint32_t count, lineRoom;
        std::uint32_t bytes, byteRoom;
    };
    std::uint32_t* Ends() const { return reinterpret_cast<std::uint32_t*>(m_block + 1); }
    char* Text() const { return reinterpret_cast<char*>(Ends() + m_block->lineRoom); }
    /// An empty block with room for Lines lines of Bytes bytes in all (none for 0 lines).
    void Reset(std::size_t Lines, std::size_t Bytes);
    /// Appends within the room there is.
    void Append(std::string_view Line);
    void Release();
    static std::size_t BlockBytes(std::size_t Lines, std::size_t Bytes);

    TBlock* m_block = nullptr;
};

} // namespace orna
