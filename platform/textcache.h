#pragma once

// A cache of values by text (widths of texts, their wrapped lines) of bounded size.

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace orna
{

/// Values by font and text. Past its limit the entry used least recently goes, so a long
/// report keeps the titles that recur instead of starting again empty.
template <typename TValue> class TTextCache
{
public:
    static constexpr std::size_t Limit = 50000;

    TTextCache() = default;
    // The index holds views of the list's strings: a copy would point into the original.
    TTextCache(const TTextCache&) = delete;
    TTextCache& operator=(const TTextCache&) = delete;
    TTextCache(TTextCache&&) = default;
    TTextCache& operator=(TTextCache&&) = default;

    const TValue* Find(std::string_view Key)
    {
        const auto it = m_index.find(Key);
        if (it == m_index.end()) {
            return nullptr;
        }
        m_order.splice(m_order.begin(), m_order, it->second);
        return &it->second->second;
    }
    void Add(std::string Key, TValue Value)
    {
        if (m_index.size() >= Limit) {
            m_index.erase(m_order.back().first);
            m_order.pop_back();
        }
        m_order.emplace_front(std::move(Key), std::move(Value));
        m_index.emplace(m_order.front().first, m_order.begin());
    }
    void clear()
    {
        m_index.clear();
        m_order.clear();
    }

private:
    std::list<std::pair<std::string, TValue>> m_order; // most recently used first
    // Keyed by views of the list's strings, which stay where they are.
    std::unordered_map<std::string_view,
                       typename std::list<std::pair<std::string, TValue>>::iterator>
        m_index;
};

} // namespace orna
