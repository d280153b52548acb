#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/pointerarray.h"

namespace orna
{

/// The list-index error for an index outside 0..Count-1.
class EListError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

/**
 * A list of item references in the order of one fixed test. The test answers
 * whether Item stays before NewItem. The list owns nothing.
 */
template <typename T> class TSortList
{
public:
    using TSortCompare = bool (*)(const T* Item, const T* NewItem);

    explicit TSortList(TSortCompare Compare) : m_compare(Compare) {}
    virtual ~TSortList() = default;
    TSortList(const TSortList&) = delete;
    TSortList& operator=(const TSortList&) = delete;

    int Count() const { return static_cast<int>(m_items.size()); }
    T* Items(int Index) const
    {
        if (Index < 0 || Index >= Count()) {
            throw EListError("List index out of bounds (" + std::to_string(Index) + ")");
        }
        return m_items[static_cast<std::size_t>(Index)];
    }
    TSortCompare Compare() const { return m_compare; }

    /// Inserts NewItem after every item that stays before it; returns its index.
    int AddSorted(T* NewItem);
    /// The linear scan from the front, kept for comparison with the fast path.
    int AddSortedLinear(T* NewItem);
    /// A plain append; the list is no longer known to be in order.
    int Add(T* Item);
    void Insert(int Index, T* Item);
    /// Removes the entry only; the caller destroys the item.
    void Delete(int Index);
    void Exchange(int A, int B);
    void Clear()
    {
        m_items.clear();
        m_sorted = true;
    }
    /// Tells the list that an item's key changed in place, so it may be out of order.
    void MarkUnsorted() { m_sorted = false; }
    /// Whether the items are known to be in order (as AddSorted and Sort leave them).
    bool KnownSorted() const { return m_sorted; }
    /// The in-place quicksort over the whole list.
    void Sort();

protected:
    /// After items were placed by other means: finds out whether they are in order.
    void RecheckOrder() { m_sorted = CheckSorted(); }
    TPointerArray<T> m_items;

private:
    void QuickSort(int L, int R);
    bool Less(const T* a, const T* b) const { return m_compare(a, b); }
    bool CheckSorted() const;

    TSortCompare m_compare;
    // True while the items are known to be in non-decreasing order of the test, so that
    // AddSorted can search instead of scanning.
    bool m_sorted = true;
};

} // namespace orna

#include "model/sortlist_impl.h"
