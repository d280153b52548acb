#pragma once

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <utility>

namespace orna
{

/**
 * The entries of a list: pointers in one block that grows with realloc. A long list
 * then grows in place or by moving whole pages, where a vector would copy it into new
 * memory and touch every page again.
 */
template <typename T> class TPointerArray
{
public:
    using value_type = T*;
    using iterator = T**;
    using const_iterator = T* const*;

    TPointerArray() = default;
    ~TPointerArray() { std::free(m_data); }
    TPointerArray(const TPointerArray&) = delete;
    TPointerArray& operator=(const TPointerArray&) = delete;
    TPointerArray(TPointerArray&& Other) noexcept { Swap(Other); }
    TPointerArray& operator=(TPointerArray&& Other) noexcept
    {
        TPointerArray gone(std::move(*this));
        Swap(Other);
        return *this;
    }

    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    T*& operator[](std::size_t Index) { return m_data[Index]; }
    T* operator[](std::size_t Index) const { return m_data[Index]; }
    T*& back() { return m_data[m_size - 1]; }
    T* back() const { return m_data[m_size - 1]; }
    iterator begin() { return m_data; }
    iterator end() { return m_data + m_size; }
    const_iterator begin() const { return m_data; }
    const_iterator end() const { return m_data + m_size; }

    void reserve(std::size_t Count)
    {
        if (Count > m_capacity) {
            Resize(Count);
        }
    }
    void push_back(T* Item)
    {
        if (m_size == m_capacity) {
            Grow();
        }
        m_data[m_size++] = Item;
    }
    void pop_back() { --m_size; }
    void clear() { m_size = 0; }
    iterator insert(iterator At, T* Item)
    {
        const auto index = static_cast<std::size_t>(At - m_data);
        if (m_size == m_capacity) {
            Grow();
        }
        std::memmove(m_data + index + 1, m_data + index, (m_size - index) * sizeof(T*));
        m_data[index] = Item;
        ++m_size;
        return m_data + index;
    }
    iterator erase(iterator At)
    {
        std::memmove(At, At + 1, static_cast<std::size_t>(end() - At - 1) * sizeof(T*));
        --m_size;
        return At;
    }
    /// Replaces the entries by those from First up to Last.
    template <typename It> void assign(It First, It Last)
    {
        clear();
        reserve(static_cast<std::size_t>(Last - First));
        for (; First != Last; ++First) {
            m_data[m_size++] = *First;
        }
    }

private:
    void Grow() { Resize(m_capacity < 8 ? 8 : m_capacity * 2); }
    void Resize(std::size_t Capacity)
    {
        if (Capacity > static_cast<std::size_t>(-1) / sizeof(T*)) {
            throw std::bad_alloc();
        }
        // Pointers may be moved bytewise, so realloc may keep or move the block freely.
        void* data = std::realloc(m_data, Capacity * sizeof(T*));
        if (!data) {
            throw std::bad_alloc();
        }
        m_data = static_cast<T**>(data);
        m_capacity = Capacity;
    }
    void Swap(TPointerArray& Other) noexcept
    {
        std::swap(m_data, Other.m_data);
        std::swap(m_size, Other.m_size);
        std::swap(m_capacity, Other.m_capacity);
    }

    T** m_data = nullptr;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

} // namespace orna
