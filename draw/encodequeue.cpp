/*
 * Keeps a deque of futures, oldest first, beside a slot index that goes round. The two stay in
 * step only if each NextSlot is followed by one Add; Finish then drains the deque.
 */
#include "draw/encodequeue.h"

#include "model/parallelload.h"

#include <sys/resource.h>

#include <algorithm>
#include <system_error>

namespace orna
{

int EncoderThreads()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return 0;
    // One core stays with the drawing thread: 2 cores give 1 encoder, 8 give 3.
    return static_cast<int>(std::min<std::size_t>(UsableCores() - 1, 3));
}

TEncodeQueue::TEncodeQueue(TWriter Write) : m_write(std::move(Write)), m_workers(EncoderThreads())
{
}

TEncodeQueue::~TEncodeQueue()
{
    // No encoder outlives the slots it reads.
    for (TPending& p : m_pending)
        if (p.Bytes.valid())
            p.Bytes.wait();
}

std::size_t TEncodeQueue::NextSlot()
{
    // With 4 slots and 4 pending, m_next is back at the oldest picture's slot, so writing that one
    // frees it.
    if (m_pending.size() == SlotCount() && !WriteOldest())
        return SlotCount();
    const std::size_t slot = m_next;
    m_next = (m_next + 1) % SlotCount();
    return slot;
}

void TEncodeQueue::Add(const std::string& Path, std::function<std::string()> Encode)
{
    std::future<std::string> bytes;
    if (m_workers != 0) {
        try {
            bytes = std::async(std::launch::async, Encode);
        } catch (const std::system_error&) {
            // No thread to be had (memory or a limit): encoded here instead.
        }
    }
    if (!bytes.valid()) {
        std::promise<std::string> done;
        try {
            done.set_value(Encode());
        } catch (...) {
            // Kept in the future, so a failure here surfaces at this picture's turn, as from a
            // thread.
            done.set_exception(std::current_exception());
        }
        bytes = done.get_future();
    }
    m_pending.push_back({Path, std::move(bytes)});
}

bool TEncodeQueue::Finish()
{
    while (!m_pending.empty())
        if (!WriteOldest())
            return false;
    return true;
}

bool TEncodeQueue::WriteOldest()
{
    // Taken off before writing, so a throwing writer never meets the same entry twice.
    TPending pending = std::move(m_pending.front());
    m_pending.pop_front();
    return m_write(pending.Path, pending.Bytes);
}

} // namespace orna
