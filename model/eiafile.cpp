// Reading and writing the assessment file.

#include "model/eiadef.h"
#include "model/filebuffer.h"
#include "model/filer.h"
#include "model/parallelload.h"
#include "model/safesave.h"
#include "model/shell.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <vector>

namespace orna
{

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

namespace
{

// The type is the low byte of the integer; a type no list, table or total has a place
// for makes the file unreadable rather than hold a component no one could see.
TCompType ReadCompType(TReader& Reader)
{
    const int type = Reader.ReadInteger() & 0xFF;
    if (type > ctEO) {
        throw EReadError("unknown component type");
    }
    return static_cast<TCompType>(type);
}

} // namespace

void TComponent::ReadFrom(TReader& Reader)
{
    CompType = ReadCompType(Reader);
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
    read.reserve(Reader.ReadableItems(n, kMinComponentBytes));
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

namespace
{

// Passing over an option checks each value as TOption::ReadFrom reads it, so the
// bytes where every option ends are known before any is built.
void SkipComponent(TReader& Reader)
{
    ReadCompType(Reader);
    Reader.SkipString();
    Reader.SkipString();
    Reader.SkipStrings();
    for (int i = 1; i <= TScores::Count; ++i) {
        Reader.ReadInteger();
    }
}

} // namespace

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

void TOptionList::ReadFrom(TReader& Reader)
{
    const std::int32_t n = Reader.ReadCount(kMinOptionBytes);
    // The gauge takes no negative maximum, so such a count fails the read.
    if (n < 0) {
        throw EReadError("negative option count");
    }
    ProgressStart(n);
    if (n > 0 && ReadOnSeveralCores(Reader)) {
        ReadOptionsSpread(Reader, n, m_items);
    } else {
        for (std::int32_t i = 0; i < n; ++i) {
            auto option = std::make_unique<TOption>();
            option->ReadFrom(Reader);
            Reader.ReleaseRead();
            ProgressStep();
            Add(option.release());
        }
    }
    ProgressEnd();
}

namespace
{
/// At least the bytes of the file, within a few per value: a large file's bytes are then
/// written into memory taken once, not copied each time the text outgrows its room.
std::size_t SizeBound(const TEIA& Eia)
{
    // A value takes at most five bytes besides a text's characters.
    constexpr std::size_t value = 5;
    auto lines = [](const auto& Lines) {
        std::size_t bytes = value;
        for (std::string_view line : Lines) {
            bytes += value + line.size();
        }
        return bytes;
    };
    std::size_t bytes =
        6 * value + kOrnaMagic.size() + Eia.Code.size() + Eia.Title.size() + lines(Eia.Description);
    for (int i = 0; i < Eia.Options.Count(); ++i) {
        const TOption& option = *Eia.Options.Items(i);
        bytes += 3 * value + option.Code.size() + option.Title.size() + lines(option.Description);
        for (int j = 0; j < option.Components.Count(); ++j) {
            const TComponent& c = *option.Components.Items(j);
            bytes += (3 + TScores::Count) * value + c.Code.size() + c.Title.size() +
                     lines(c.Description);
        }
    }
    return bytes;
}
} // namespace

std::string TEIA::SaveToBytes() const
{
    TWriter writer;
    writer.Reserve(SizeBound(*this));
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
        ec = TSaveError::NotEnoughMemory;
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

namespace
{

/// The reader's message, with the file and what ran out.
std::string NoMemoryToRead(const std::string& FileName)
{
    return "Error reading the file " + FileName + ": Not enough memory to read it";
}

} // namespace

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
    } catch (const std::bad_alloc&) {
        // A file that is huge but well-formed.
        Error = true;
        ProgressEnd();
        ShowErrorMessage(NoMemoryToRead(FileName));
    } catch (const std::exception&) {
        Error = true;
        ShowErrorMessage("Error reading the file");
        ProgressEnd();
    }
}

void TEIA::LoadFromFile(const std::string& FileName, bool& Error, std::string* OpenFault)
{
    Error = true;
    // A file that cannot be opened is the caller's to explain, with the reason given
    // here; one that opened but cannot be read whole (say, too large for memory) is
    // reported here.
    TInputFile in;
    const bool opened = in.Open(FileName);
    if (OpenFault) {
        *OpenFault = in.Fault();
    }
    if (!opened) {
        return;
    }
    const std::size_t size = in.Size();
    TFileBuffer buffer(size);
    if (!buffer.Data()) {
        ShowErrorMessage(NoMemoryToRead(FileName));
        return;
    }
    // The file is read as loading goes, so that parsing works on bytes still in the
    // cache and options are built while the rest arrives.
    TReader reader(in, buffer, size);
    try {
        reader.Fill(std::min<std::size_t>(size, 64));
    } catch (const EReadError&) {
        ShowErrorMessage("Error reading the file");
        return;
    }
    LoadFrom(reader, FileName, Error);
}

} // namespace orna
