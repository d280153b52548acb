// Reading and writing the assessment file.

#include "model/eiadef.h"
#include "model/filer.h"
#include "model/shell.h"

#include <memory>
#include <vector>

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
    try {
        for (std::int32_t i = 0; i < n; ++i) {
            read.push_back(new TComponent(ctPC));
            read.back()->ReadFrom(Reader);
        }
    } catch (...) {
        for (auto it = read.rbegin(); it != read.rend(); ++it) {
            delete *it;
        }
        throw;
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

void TOptionList::ReadFrom(TReader& Reader)
{
    const std::int32_t n = Reader.ReadCount(kMinOptionBytes);
    // The gauge takes no negative maximum, so such a count fails the read.
    if (n < 0) {
        throw EReadError("negative option count");
    }
    ProgressStart(n);
    m_items.reserve(m_items.size() + static_cast<std::size_t>(n));
    for (std::int32_t i = 0; i < n; ++i) {
        auto option = std::make_unique<TOption>();
        option->ReadFrom(Reader);
        ProgressStep();
        Add(option.release());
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

void TEIA::SaveToFile(const std::string& FileName, bool& Error) const
{
    Error = false;
    std::string bytes;
    try {
        bytes = SaveToBytes();
    } catch (const std::exception&) {
        ProgressEnd();
        Error = true;
        return;
    }
    Error = !WriteFileAtomically(FileName, bytes);
}

void TEIA::LoadFromBytes(std::string_view Bytes, const std::string& FileName, bool& Error)
{
    Error = false;
    TReader reader(Bytes);
    try {
        reader.ReadListBegin();
        if (reader.ReadString() != kOrnaMagic) {
            throw EReadError("magic");
        }
    } catch (const EReadError&) {
        Error = true;
        ShowErrorMessage(FileName + " is not a valid ORNA file.");
        return;
    }
    try {
        reader.ReadString(Code);
        reader.ReadString(Title);
        reader.ReadStrings(Description);
        Options.ReadFrom(reader);
        reader.ReadListEnd();
    } catch (const std::exception&) {
        // EReadError, or memory running out on a file that is huge but well-formed.
        Error = true;
        ShowErrorMessage("Error reading the file");
        ProgressEnd();
    }
}

void TEIA::LoadFromFile(const std::string& FileName, bool& Error)
{
    std::string bytes;
    bool opened = false;
    if (!ReadWholeFile(FileName, bytes, &opened)) {
        Error = true;
        // A file that opened but could not be read whole (say, too large for memory) is
        // reported; one that cannot be opened at all is the caller's to explain.
        if (opened) {
            ShowErrorMessage("Error reading the file");
        }
        return;
    }
    LoadFromBytes(bytes, FileName, Error);
}

} // namespace orna
