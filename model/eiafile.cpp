// Reading and writing the assessment file.

#include "model/eiadef.h"
#include "model/filer.h"
#include "model/safesave.h"
#include "model/shell.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace orna {

void TComponent::WriteTo(TWriter& Writer) const
{
    Writer.WriteInteger(CompType);
    Writer.WriteString(Title);
    Writer.WriteString(Code);
    Writer.WriteStrings(Description);
    for (int i = 1; i <= TScores::Count; ++i) {
        Writer.WriteInteger(Scores[i]);
    }
}

void TComponent::ReadFrom(TReader& Reader)
{
    CompType = static_cast<TCompType>(Reader.ReadInteger() & 0xFF);
    Reader.ReadString(Title);
    Reader.ReadString(Code);
    Reader.ReadStrings(Description);
    for (int i = 1; i <= TScores::Count; ++i) {
        Scores[i] = Reader.ReadInteger();
    }
}

void TCompList::WriteTo(TWriter& Writer) const
{
    Writer.WriteInteger(Count());
    for (const TComponent* c : m_items) {
        c->WriteTo(Writer);
    }
}

void TCompList::ReadFrom(TReader& Reader)
{
    const std::int32_t n = Reader.ReadCount(kMinComponentBytes);
    if (n <= 0) {
        return;
    }
    std::vector<TComponent*> read;
    read.reserve(static_cast<std::size_t>(n));
    // A saved list comes back in its order; checking that while each component is
    // still in the cache spares a second pass over all of them.
    bool inOrder = true;
    TPlaceRank last{};
    try {
        for (std::int32_t i = 0; i < n; ++i) {
            read.push_back(new TComponent(ctPC));
            read.back()->ReadFrom(Reader);
            const TPlaceRank rank = TPlaceRank::Of(*read.back(), static_cast<std::size_t>(i));
            inOrder = inOrder && (i == 0 || PlacedBefore(last, rank));
            last = rank;
        }
    } catch (...) {
        for (auto it = read.rbegin(); it != read.rend(); ++it) {
            delete *it;
        }
        throw;
    }
    if (inOrder && Count() == 0 && KnownSorted()) {
        m_items.assign(read.begin(), read.end());
        return;
    }
    AddSortedAll(read);
}

void TOption::WriteTo(TWriter& Writer) const
{
    Writer.WriteString(Code);
    Writer.WriteString(Title);
    Writer.WriteStrings(Description);
    Components.WriteTo(Writer);
}

void TOption::ReadFrom(TReader& Reader)
{
    Reader.ReadString(Code);
    Reader.ReadString(Title);
    Reader.ReadStrings(Description);
    Components.ReadFrom(Reader);
}

void TOptionList::WriteTo(TWriter& Writer) const
{
    Writer.WriteInteger(Count());
    ProgressStart(Count());
    for (const TOption* option : m_items) {
        option->WriteTo(Writer);
        ProgressStep();
    }
    ProgressEnd();
}

namespace {

std::atomic<std::size_t> g_spreadReadMinBytes{std::size_t{1} << 20};

// Passing over an option checks each value as TOption::ReadFrom reads it, so the
// bytes where every option ends are known before any is built.
void SkipComponent(TReader& Reader)
{
    Reader.ReadInteger();
    Reader.SkipString();
    Reader.SkipString();
    Reader.SkipStrings();
    for (int i = 1; i <= TScores::Count; ++i) {
        Reader.ReadInteger();
    }
}

void SkipOption(TReader& Reader)
{
    Reader.SkipString();
    Reader.SkipString();
    Reader.SkipStrings();
    const std::int32_t n = Reader.ReadCount(kMinComponentBytes);
    for (std::int32_t i = 0; i < n; ++i) {
        SkipComponent(Reader);
    }
}

/// The cores this process may run on: more threads than that only slow the pass that
/// finds the options.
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

/**
 * Reads Count options on several cores. Building components is bound by memory, not
 * by parsing, so this thread passes over the options to find where each lies while
 * other threads build the ones already found. Takes the same options as reading one
 * after another would: those before the first fault, in file order, then raises it.
 */
void ReadOptionsSpread(TReader& Reader, std::int32_t Count, std::vector<TOption*>& Items)
{
    const auto n = static_cast<std::size_t>(Count);
    // Set by this thread only: the reader's own view changes as the file arrives.
    std::vector<std::string_view> parts(n);
    std::vector<std::unique_ptr<TOption>> built(n);
    std::vector<std::exception_ptr> faults(n);
    // Twice the number of options found, plus one once the pass has ended.
    std::atomic<std::size_t> found{0};
    std::atomic<std::size_t> next{0};
    std::atomic<bool> failed{false};

    auto build = [&](std::size_t i) {
        try {
            auto option = std::make_unique<TOption>();
            TReader part(parts[i]);
            option->ReadFrom(part);
            if (part.Remaining() != 0) {
                throw EReadError("option read past its bytes");
            }
            built[i] = std::move(option);
        } catch (...) {
            faults[i] = std::current_exception();
            failed = true;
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
            // Every option found is built, even after a fault, so that the ones
            // before the fault are all there.
            if (i >= state / 2) {
                return;
            }
            build(i);
        }
    };

    const std::size_t helpers = std::min<std::size_t>({UsableCores(), n, 8}) - 1;
    std::exception_ptr scanFault;
    {
        std::vector<std::jthread> threads;
        try {
            for (std::size_t t = 0; t < helpers; ++t) {
                threads.emplace_back(work);
            }
        } catch (const std::system_error&) {
            // No more threads to be had: the ones started and this one do the work.
        }
        try {
            for (std::size_t i = 0; i < n && !failed.load(); ++i) {
                const std::size_t begin = Reader.Position();
                SkipOption(Reader);
                parts[i] = Reader.Span(begin, Reader.Position());
                found.store(2 * (i + 1));
                found.notify_all();
            }
        } catch (...) {
            scanFault = std::current_exception();
        }
        found.fetch_add(1);
        found.notify_all();
        work();
    }

    // Options are taken up to the first that failed.
    const std::size_t scanned = found.load() / 2;
    for (std::size_t i = 0; i < scanned; ++i) {
        if (faults[i]) {
            std::rethrow_exception(faults[i]);
        }
        if (!built[i]) {
            throw EReadError("option not read");
        }
        ProgressStep();
        Items.push_back(built[i].release());
    }
    if (scanFault) {
        std::rethrow_exception(scanFault);
    }
}

} // namespace

void SetSpreadReadMinBytes(std::size_t Bytes) { g_spreadReadMinBytes = Bytes; }

void TOptionList::ReadFrom(TReader& Reader)
{
    const std::int32_t n = Reader.ReadCount(kMinOptionBytes);
    // The gauge takes no negative maximum, so such a count fails the read.
    if (n < 0) {
        throw EReadError("negative option count");
    }
    ProgressStart(n);
    m_items.reserve(m_items.size() + static_cast<std::size_t>(n));
    if (n > 1 && Reader.Remaining() >= g_spreadReadMinBytes.load() && UsableCores() > 1) {
        ReadOptionsSpread(Reader, n, m_items);
    } else {
        for (std::int32_t i = 0; i < n; ++i) {
            auto option = std::make_unique<TOption>();
            option->ReadFrom(Reader);
            ProgressStep();
            Add(option.release());
        }
    }
    ProgressEnd();
}

std::string TEIA::SaveToBytes() const
{
    TWriter writer;
    writer.WriteListBegin();
    writer.WriteString(kOrnaMagic);
    writer.WriteString(Code);
    writer.WriteString(Title);
    writer.WriteStrings(Description);
    Options.WriteTo(writer);
    writer.WriteListEnd();
    return writer.TakeBytes();
}

void TEIA::SaveToFile(const std::string& FileName, bool& Error, std::error_code* Reason) const
{
    std::error_code ec;
    try {
        ec = SaveFileAtomically(FileName, SaveToBytes());
    } catch (const std::bad_alloc&) {
        ProgressEnd();
        ec = std::make_error_code(std::errc::not_enough_memory);
    } catch (const std::exception&) {
        ProgressEnd();
        ec = std::make_error_code(std::errc::io_error);
    }
    Error = static_cast<bool>(ec);
    if (Reason) {
        *Reason = ec;
    }
}

void TEIA::LoadFromBytes(std::string_view Bytes, const std::string& FileName, bool& Error)
{
    TReader reader(Bytes);
    LoadFrom(reader, FileName, Error);
}

void TEIA::LoadFrom(TReader& Reader, const std::string& FileName, bool& Error)
{
    Error = false;
    try {
        Reader.ReadListBegin();
        if (Reader.ReadString() != kOrnaMagic) {
            throw EReadError("magic");
        }
    } catch (const EReadError&) {
        Error = true;
        ShowErrorMessage(FileName + " is not a valid ORNA file.");
        return;
    }
    try {
        Reader.ReadString(Code);
        Reader.ReadString(Title);
        Reader.ReadStrings(Description);
        Options.ReadFrom(Reader);
        Reader.ReadListEnd();
    } catch (const std::exception&) {
        // EReadError, or memory running out on a file that is huge but well-formed.
        Error = true;
        ShowErrorMessage("Error reading the file");
        ProgressEnd();
    }
}

void TEIA::LoadFromFile(const std::string& FileName, bool& Error)
{
    Error = true;
    std::ifstream in;
    std::size_t size = 0;
    bool opened = false;
    // A file that cannot be opened at all is the caller's to explain; one that opened
    // but cannot be read whole (say, too large for memory) is reported here.
    if (!OpenWholeFile(FileName, in, size, opened)) {
        if (opened) {
            ShowErrorMessage("Error reading the file");
        }
        return;
    }
    const std::unique_ptr<char, decltype(&std::free)> buffer(AllocateFileBuffer(size), &std::free);
    if (!buffer) {
        ShowErrorMessage("Error reading the file");
        return;
    }
    // The file is read as loading goes, so that parsing works on bytes still in the
    // cache and options are built while the rest arrives.
    TReader reader(in, buffer.get(), size);
    try {
        reader.Fill(std::min<std::size_t>(size, 64));
    } catch (const EReadError&) {
        ShowErrorMessage("Error reading the file");
        return;
    }
    LoadFrom(reader, FileName, Error);
}

} // namespace orna
