// Reading a large file's options on several cores, with the heap and the file's
// buffer tuned for it.

#include "model/parallelload.h"

#include "model/eiadef.h"
#include "model/filebuffer.h"
#include "model/filer.h"
#include "model/shell.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif
#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#endif

namespace orna
{

namespace
{

std::atomic<std::size_t> g_spreadReadMinBytes{std::size_t{1} << 20};

/**
 * Whether the address space is limited (ulimit -v). Every thread reserves a stack and
 * a malloc arena of tens of megabytes that such a limit counts, so that reading on
 * several cores would run out where reading in turn still fits.
 */
bool AddressSpaceLimited()
{
#ifdef __linux__
    rlimit limit{};
    return getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY;
#else
    return false;
#endif
}

std::unique_ptr<TOption> ReadOption(TReader& Reader)
{
    auto option = std::make_unique<TOption>();
    option->ReadFrom(Reader);
    return option;
}

/// Reads an option from exactly the bytes the pass over it found.
std::unique_ptr<TOption> ReadOptionPart(std::string_view Bytes)
{
    TReader part(Bytes);
    auto option = ReadOption(part);
    if (part.Remaining() != 0) {
        throw EReadError("option read past its bytes");
    }
    return option;
}

/// Where an option lies in the file, and what became of it.
struct TOptionSlot {
    std::string_view Bytes;
    std::size_t End = 0;
    std::unique_ptr<TOption> Built;
    bool Done = false;
};

/**
 * The options found so far, in blocks allocated as the pass finds them, so that memory
 * follows what was read and not the count a file declares. Only the passing thread adds;
 * others look only at options it has already published.
 */
class TOptionSlots
{
public:
    explicit TOptionSlots(std::size_t Count) : m_blocks((Count + kBlock - 1) / kBlock) {}

    TOptionSlot& Add(std::size_t Index)
    {
        auto& block = m_blocks[Index / kBlock];
        if (!block) {
            block = std::make_unique<TOptionSlot[]>(kBlock);
        }
        return block[Index % kBlock];
    }
    TOptionSlot& operator[](std::size_t Index) { return m_blocks[Index / kBlock][Index % kBlock]; }

private:
    static constexpr std::size_t kBlock = 256;
    std::vector<std::unique_ptr<TOptionSlot[]>> m_blocks;
};

/**
 * While options are built on several threads, each thread's malloc heap is made
 * writable whole when it is created, instead of one mprotect call per few pages taken
 * while every thread waits on the lock of the address space. What is set is the pad
 * glibc adds to every heap it grows; it goes back to its default (128 KiB) after, so
 * that memory freed later is given back as before. Setting it also keeps glibc from
 * raising, on its own, the size from which it maps blocks one by one.
 */
class TPadHeapsWhileBuilding
{
public:
#ifdef __GLIBC__
    TPadHeapsWhileBuilding()
    {
        m_set = ::mallopt(M_TOP_PAD, kPad) == 1;
    }
    ~TPadHeapsWhileBuilding()
    {
        if (m_set) {
            ::mallopt(M_TOP_PAD, kDefaultPad);
        }
    }

private:
    static constexpr int kPad = 64 << 20;
    static constexpr int kDefaultPad = 128 << 10;
    bool m_set = false;
#endif
};

/// How far the pass over the options may run ahead of the options built, in a file
/// whose bytes are given back as it is built.
constexpr std::size_t kScanAhead = std::size_t{8} << 20;

/// How often the gauge may hear of options built while this thread waits for them.
constexpr auto kProgressInterval = std::chrono::milliseconds(30);

} // namespace

bool ReadOnSeveralCores(const TReader& Reader)
{
    const std::size_t spreadFrom = g_spreadReadMinBytes.load();
    return spreadFrom == 0 || (Reader.Remaining() >= spreadFrom && !AddressSpaceLimited());
}

/**
 * Reads Count options on several cores. Building components is bound by memory, not
 * by parsing, so this thread passes over the options to find where each lies while
 * other threads build the ones already found. Takes the same options, and fails the
 * same way, as reading one after another would. A damaged option ends the pass, and
 * no option after it is built. Memory running out stops the other threads; this one
 * then reads on in turn from the first option they left, so that what fails is what
 * fails when reading in turn.
 *
 * The gauge steps, on this thread, for the options built without a gap from the first
 * as they are built: these are the ones reading in turn would have stepped for by then.
 * The file's bytes before them are given back.
 */
void ReadOptionsSpread(TReader& Reader, std::int32_t Count, std::vector<TOption*>& Items)
{
    const auto n = static_cast<std::size_t>(Count);
    TOptionSlots slots(n);
    // Twice the number of options found, plus one once the pass has ended.
    std::atomic<std::size_t> found{0};
    std::atomic<std::size_t> next{0};
    // The first option that failed to read; n while there is none.
    std::atomic<std::size_t> damaged{n};
    std::atomic<bool> stopped{false};
    // The options from the first that are all built, and the helpers still working.
    std::mutex progressLock;
    std::condition_variable helpersDone;
    std::atomic<std::size_t> builtRun{0};
    std::size_t running = 0;
    std::size_t stepped = 0;
    TFileBuffer* const buffer = Reader.Buffer();
    // Where the options built without a gap from the first end in the file.
    std::atomic<std::size_t> builtEnd{0};
    const bool keepNear = buffer && buffer->Releases();

    auto finished = [&](std::size_t i) {
        const std::lock_guard lock(progressLock);
        slots[i].Done = true;
        std::size_t run = builtRun.load();
        const std::size_t published = found.load() / 2;
        while (run < published && slots[run].Done) {
            ++run;
        }
        if (run > builtRun.load()) {
            builtRun.store(run);
            builtEnd.store(slots[run - 1].End);
            if (buffer) {
                buffer->ReleaseBefore(slots[run - 1].End);
            }
        }
    };
    auto build = [&](std::size_t i) {
        // Nothing of a fault is kept: reading in turn meets it again. Keeping every
        // thread's exception would spend the little memory left for raising one.
        try {
            slots[i].Built = ReadOptionPart(slots[i].Bytes);
            finished(i);
        } catch (const EReadError&) {
            std::size_t first = damaged.load();
            while (i < first && !damaged.compare_exchange_weak(first, i)) {
            }
        } catch (...) {
            stopped = true;
        }
    };
    // Only this thread drives the gauge.
    const std::thread::id self = std::this_thread::get_id();
    auto report = [&] {
        if (std::this_thread::get_id() != self) {
            return;
        }
        for (const std::size_t run = builtRun.load(); stepped < run; ++stepped) {
            ProgressStep();
        }
    };
    auto work = [&] {
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            std::size_t state = found.load();
            while (i >= state / 2 && state % 2 == 0) {
                found.wait(state);
                state = found.load();
            }
            // The options before a damaged one are all built, none after it.
            if (i >= state / 2 || i > damaged.load() || stopped.load()) {
                return;
            }
            build(i);
            report();
        }
    };
    // Builds the next of the Published options no one has taken; false when there is none.
    auto buildNext = [&](std::size_t Published) {
        std::size_t i = next.load();
        while (i < Published && !next.compare_exchange_weak(i, i + 1)) {
        }
        if (i >= Published) {
            return false;
        }
        build(i);
        report();
        return true;
    };
    auto helper = [&] {
        work();
        const std::lock_guard lock(progressLock);
        --running;
        helpersDone.notify_all();
    };

    // On two cores a lone helper shares this thread's core for the whole load, as the
    // scheduler moves neither to the other; of two helpers, one takes it.
    const std::size_t cores = UsableCores();
    const std::size_t helpers = std::min<std::size_t>({cores == 2 ? 3 : cores, n, 8}) - 1;
    std::exception_ptr scanFault;
    {
        const TPadHeapsWhileBuilding pad;
        std::vector<std::jthread> threads;
        try {
            threads.reserve(helpers);
            for (std::size_t t = 0; t < helpers; ++t) {
                {
                    const std::lock_guard lock(progressLock);
                    ++running;
                }
                try {
                    threads.emplace_back(helper);
                } catch (...) {
                    const std::lock_guard lock(progressLock);
                    --running;
                    throw;
                }
            }
        } catch (...) {
            // No more threads (or memory for them) to be had: the ones started and
            // this one do the work.
        }
        try {
            for (std::size_t i = 0; i < n && damaged.load() == n && !stopped.load(); ++i) {
                const std::size_t begin = Reader.Position();
                SkipOption(Reader);
                TOptionSlot& slot = slots.Add(i);
                slot.Bytes = Reader.Span(begin, Reader.Position());
                slot.End = Reader.Position();
                found.store(2 * (i + 1));
                found.notify_all();
                report();
                // Far ahead of the builders, this thread builds too: the file is then never
                // wholly in memory, and the pages of the bytes built take the bytes read next.
                while (keepNear && Reader.Position() > builtEnd.load() + kScanAhead &&
                       buildNext(i + 1)) {
                }
            }
        } catch (...) {
            scanFault = std::current_exception();
        }
        found.fetch_add(1);
        found.notify_all();
        work();
        // The helpers finish the options they took while the gauge follows them.
        std::unique_lock lock(progressLock);
        while (!helpersDone.wait_for(lock, kProgressInterval, [&] { return running == 0; })) {
            lock.unlock();
            report();
            lock.lock();
        }
    }
    report();

    // In file order: what was built, what was left is read here, and past the end
    // of the pass the reader goes on in turn, or meets the fault that ended it.
    const std::size_t scanned = found.load() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        std::unique_ptr<TOption> option;
        if (i < scanned) {
            option = slots[i].Built ? std::move(slots[i].Built) : ReadOptionPart(slots[i].Bytes);
        } else if (scanFault) {
            std::rethrow_exception(scanFault);
        } else {
            option = ReadOption(Reader);
            Reader.ReleaseRead();
        }
        if (i >= stepped) {
            ProgressStep();
        }
        Items.push_back(option.release());
    }
}

std::size_t UsableCores()
{
#ifdef __linux__
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        return static_cast<std::size_t>(std::max(1, CPU_COUNT(&set)));
    }
#endif
    return std::max(1u, std::thread::hardware_concurrency());
}

void SetSpreadReadMinBytes(std::size_t Bytes)
{
    g_spreadReadMinBytes = Bytes;
}

} // namespace orna
