#pragma once

// Template bodies of TSortList; included by sortlist.h only.

#include <algorithm>
#include <utility>

namespace orna
{

template <typename T> int TSortList<T>::AddSortedLinear(T* NewItem)
{
    int index = 0;
    while (index < Count() && Less(m_items[static_cast<std::size_t>(index)], NewItem)) {
        ++index;
    }
    m_items.insert(m_items.begin() + index, NewItem);
    return index;
}

template <typename T> int TSortList<T>::AddSorted(T* NewItem)
{
    if (!m_sorted) {
        return AddSortedLinear(NewItem);
    }
    // In a list in order the test holds for a run of leading items and fails for the
    // rest, so the first failing item is found by bisection; the common case of a new
    // last item costs a single test.
    auto at = m_items.end();
    if (m_items.empty() || !Less(m_items.back(), NewItem)) {
        at = std::partition_point(m_items.begin(), m_items.end(),
                                  [&](const T* item) { return Less(item, NewItem); });
    }
    const auto index = static_cast<int>(at - m_items.begin());
    m_items.insert(at, NewItem);
    return index;
}

template <typename T> int TSortList<T>::Add(T* Item)
{
    m_items.push_back(Item);
    m_sorted = false;
    return Count() - 1;
}

template <typename T> void TSortList<T>::Insert(int Index, T* Item)
{
    if (Index < 0 || Index > Count()) {
        throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
    }
    m_items.insert(m_items.begin() + Index, Item);
    m_sorted = false;
}

template <typename T> void TSortList<T>::Delete(int Index)
{
    Items(Index);
    m_items.erase(m_items.begin() + Index);
}

template <typename T> void TSortList<T>::Exchange(int A, int B)
{
    Items(A);
    Items(B);
    std::swap(m_items[static_cast<std::size_t>(A)], m_items[static_cast<std::size_t>(B)]);
    m_sorted = false;
}

template <typename T> bool TSortList<T>::CheckSorted() const
{
    // A pair is out of order when the later item must stay before the earlier one
    // and not the other way round.
    for (std::size_t k = 1; k < m_items.size(); ++k) {
        const T* a = m_items[k - 1];
        const T* b = m_items[k];
        if (!Less(a, b) && Less(b, a)) {
            return false;
        }
    }
    return true;
}

template <typename T> void TSortList<T>::Sort()
{
    if (Count() > 1) {
        QuickSort(0, Count() - 1);
    }
    m_sorted = CheckSorted();
}

template <typename T> void TSortList<T>::QuickSort(int L, int R)
{
    auto item = [this](int k) -> T*& { return m_items[static_cast<std::size_t>(k)]; };
    auto swap = [&](int a, int b) { std::swap(item(a), item(b)); };
    // The two halves are disjoint, so sorting the smaller one first and looping on the
    // larger one gives the same order with a recursion depth of log n.
    while (L < R) {
        if (L + 1 >= R) {
            if (!Less(item(L), item(R))) {
                swap(L, R);
            }
            return;
        }
        int i = L;
        int j = R;
        const T* pivot = item((L + R) / 2);
        while (j > i) {
            while (Less(item(i), pivot) && j > i) {
                ++i;
            }
            while (!Less(item(j), pivot) && j > i) {
                --j;
            }
            if (j > i) {
                swap(i, j);
            }
        }
        if (i == L) {
            for (int k = L + 1; k <= R; ++k) {
                if (!Less(item(L), item(k))) {
                    swap(L, k);
                }
            }
            ++i;
        }
        if (i == R) {
            for (int k = L; k <= R - 1; ++k) {
                if (Less(item(R), item(k))) {
                    swap(R, k);
                }
            }
            --i;
        }
        int l1, r1, l2, r2;
        if (Less(item(i), pivot)) {
            l1 = L, r1 = i, l2 = i + 1, r2 = R;
        } else {
            l1 = L, r1 = i - 1, l2 = i, r2 = R;
        }
        if (r1 - l1 < r2 - l2) {
            QuickSort(l1, r1);
            L = l2, R = r2;
        } else {
            QuickSort(l2, r2);
            L = l1, R = r1;
        }
    }
}

} // namespace orna
