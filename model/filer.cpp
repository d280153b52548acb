#include "model/filer.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#if __has_include(<unistd.h>)
#include <unistd.h>
#define ORNA_HAVE_FSYNC 1
#endif

namespace orna {

// TWriter

void TWriter::WriteInteger(std::int32_t Value)
{
    auto put = [this](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    const auto bits = static_cast<std::uint32_t>(Value);
    if (Value >= -128 && Value <= 127) {
        m_bytes += static_cast<char>(vaInt8);
        put(bits, 1);
    } else if (Value >= -32768 && Value <= 32767) {
        m_bytes += static_cast<char>(vaInt16);
        put(bits, 2);
    } else {
        m_bytes += static_cast<char>(vaInt32);
        put(bits, 4);
    }
}

void TWriter::WriteString(std::string_view Text)
{
    if (Text.size() <= 255) {
        m_bytes += static_cast<char>(vaString);
        m_bytes += static_cast<char>(Text.size());
    } else {
        m_bytes += static_cast<char>(vaLString);
        const auto n = static_cast<std::uint32_t>(Text.size());
        for (int i = 0; i < 4; ++i) {
            m_bytes += static_cast<char>((n >> (8 * i)) & 0xFF);
        }
    }
    m_bytes.append(Text);
}

void TWriter::WriteStrings(const TStrings& Lines)
{
    WriteInteger(static_cast<std::int32_t>(Lines.size()));
    for (const std::string& line : Lines) {
        WriteString(line);
    }
}

// TReader

std::uint8_t TReader::ReadByte()
{
    if (m_pos >= m_total) {
        throw EReadError("unexpected end of file");
    }
    Fill(1);
    return static_cast<std::uint8_t>(m_bytes[m_pos++]);
}

std::string_view TReader::Take(std::size_t Count)
{
    if (Count > Remaining()) {
        throw EReadError("unexpected end of file");
    }
    Fill(Count);
    const std::string_view part = m_bytes.substr(m_pos, Count);
    m_pos += Count;
    return part;
}

void TReader::FillFromStream(std::size_t Count)
{
    // Large enough that each read is cheap, small enough that what was read is still
    // in the cache when it is parsed.
    constexpr std::size_t kChunk = std::size_t{256} << 10;
    if (!m_stream || Count > Remaining()) {
        throw EReadError("unexpected end of file");
    }
    std::size_t have = m_bytes.size();
    const std::size_t want = std::max(m_pos + Count, std::min(m_total, have + kChunk));
    while (have < want) {
        m_stream->read(m_buffer + have, static_cast<std::streamsize>(want - have));
        const auto got = static_cast<std::size_t>(m_stream->gcount());
        if (got == 0) {
            throw EReadError("the file ended before its size");
        }
        have += got;
    }
    m_bytes = std::string_view(m_buffer, have);
}

void TReader::ReadListBegin()
{
    if (ReadByte() != vaList) {
        throw EReadError("list marker expected");
    }
}

void TReader::ReadListEnd()
{
    if (ReadByte() != vaNull) {
        throw EReadError("end marker expected");
    }
}

std::int32_t TReader::ReadWideInteger()
{
    auto little = [](std::string_view b) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < b.size(); ++i) {
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[i])) << (8 * i);
        }
        return v;
    };
    switch (ReadByte()) {
    case vaInt8:
        return static_cast<std::int8_t>(little(Take(1)));
    case vaInt16:
        return static_cast<std::int16_t>(little(Take(2)));
    case vaInt32:
        return static_cast<std::int32_t>(little(Take(4)));
    default:
        throw EReadError("integer expected");
    }
}

std::string_view TReader::ReadLongStringView()
{
    std::size_t length;
    switch (ReadByte()) {
    case vaString:
        length = ReadByte();
        break;
    case vaLString: {
        const std::string_view b = Take(4);
        std::uint32_t n = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            n |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[i])) << (8 * i);
        }
        length = n;
        break;
    }
    default:
        throw EReadError("string expected");
    }
    return Take(length);
}

std::string TReader::ReadString() { return std::string(ReadStringView()); }

std::int32_t TReader::ReadCount(std::size_t MinItemSize)
{
    const std::int32_t n = ReadInteger();
    if (n > 0 && static_cast<std::uint64_t>(n) * MinItemSize > Remaining()) {
        throw EReadError("count larger than the file can hold");
    }
    return n;
}

void TReader::ReadStrings(TStrings& Lines)
{
    Lines.clear();
    const std::int32_t n = ReadCount(kMinLineBytes);
    if (n > 0) {
        Lines.reserve(static_cast<std::size_t>(n));
    }
    for (std::int32_t i = 0; i < n; ++i) {
        Lines.emplace_back(ReadStringView());
    }
}

void TReader::SkipLines()
{
    const std::int32_t n = ReadCount(kMinLineBytes);
    for (std::int32_t i = 0; i < n; ++i) {
        SkipString();
    }
}

// Files

bool OpenWholeFile(const std::string& Path, std::ifstream& In, std::size_t& Size, bool& Opened)
{
    Opened = false;
    std::error_code ec;
    if (std::filesystem::is_directory(Path, ec)) {
        return false;
    }
    In.open(Path, std::ios::binary);
    if (!In) {
        return false;
    }
    Opened = true;
    In.seekg(0, std::ios::end);
    const std::streamoff size = In.tellg();
    In.seekg(0, std::ios::beg);
    if (size < 0 || !In) {
        return false;
    }
    Size = static_cast<std::size_t>(size);
    return true;
}

char* AllocateFileBuffer(std::size_t Size)
{
    // Asked for in a way that can answer no: a failed operator new aborts under
    // AddressSanitizer instead of throwing.
    return static_cast<char*>(std::malloc(Size + 1));
}

bool ReadWholeFile(const std::string& Path, std::string& Bytes, bool* Opened)
{
    std::ifstream in;
    std::size_t size = 0;
    bool opened = false;
    const bool ok = OpenWholeFile(Path, in, size, opened);
    if (Opened) {
        *Opened = opened;
    }
    if (!ok) {
        return false;
    }
    char* probe = AllocateFileBuffer(size);
    if (!probe) {
        return false;
    }
    std::free(probe);
    try {
        Bytes.resize(size);
    } catch (const std::exception&) {
        return false;
    }
    in.read(Bytes.data(), static_cast<std::streamsize>(size));
    return static_cast<std::size_t>(in.gcount()) == size;
}

} // namespace orna
