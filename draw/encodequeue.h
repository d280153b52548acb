#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <string>

namespace orna
{

/// Up to three encoders beside the drawing; none on one core, or under an address-space
/// limit (every thread's heap and stack take their share of it): the encoding runs in turn.
int EncoderThreads();

/**
 * Pictures drawn on this thread (a drawing is a widget's) and encoded on other cores
 * while the next is drawn; their files are written here in the order they were added,
 * so the messages and the files left after a failure are those of one after the other.
 * A picture is drawn into one of SlotCount() slots of the caller's, which serve picture
 * after picture.
 */
class TEncodeQueue
{
public:
    /// Writes one picture's file from its encoding (get() rethrows what the encoding
    /// threw); false stops the queue. What it throws reaches the caller of NextSlot or Finish.
    using TWriter = std::function<bool(const std::string& Path, std::future<std::string>& Bytes)>;

    explicit TEncodeQueue(TWriter Write);
    TEncodeQueue(const TEncodeQueue&) = delete;
    TEncodeQueue& operator=(const TEncodeQueue&) = delete;
    ~TEncodeQueue();

    /// Encoders beside this thread (0: each picture is encoded when it is added).
    int Workers() const { return m_workers; }
    std::size_t SlotCount() const { return static_cast<std::size_t>(m_workers) + 1; }
    /// The slot to draw the next picture into, once the oldest picture is written when
    /// every slot is taken; SlotCount() when that write failed.
    std::size_t NextSlot();
    /// Encodes the picture of the slot NextSlot gave, with Encode, on another core where
    /// there is one; its file is Path.
    void Add(const std::string& Path, std::function<std::string()> Encode);
    /// Writes what is still being encoded; false when a file failed.
    bool Finish();

private:
    struct TPending {
        std::string Path;
        std::future<std::string> Bytes;
    };
    bool WriteOldest();

    TWriter m_write;
    int m_workers;
    std::size_t m_next = 0;
    std::deque<TPending> m_pending;
};

} // namespace orna
