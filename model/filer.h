#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "model/eiadef.h"

namespace orna
{

/// The value tags of the assessment file.
enum TValueTag : std::uint8_t {
    vaNull = 0x00,
    vaList = 0x01,
    vaInt8 = 0x02,
    vaInt16 = 0x03,
    vaInt32 = 0x04,
    vaString = 0x06,
    vaLString = 0x0C,
};

/// Raised inside the reader; LoadFromBytes turns it into the error flag and a message.
class EReadError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Writes tagged values into a byte string.
class TWriter
{
public:
    void WriteListBegin() { m_bytes += static_cast<char>(vaList); }
    void WriteListEnd() { m_bytes += static_cast<char>(vaNull); }
    /// The smallest of the three integer forms.
    void WriteInteger(std::int32_t Value);
    /// The short form up to 255 characters, the long form beyond.
    void WriteString(std::string_view Text);
    void WriteStrings(const TStrings& Lines);
    void WriteStrings(const TLines& Lines);

    void Reserve(std::size_t Bytes) { m_bytes.reserve(Bytes); }
    const std::string& Bytes() const { return m_bytes; }
    std::string TakeBytes() { return std::move(m_bytes); }

private:
    std::string m_bytes;
};

class TInputFile;
class TFileBuffer;

/**
 * Reads tagged values from bytes in memory. Every failure raises EReadError; no length
 * or count is trusted beyond what the remaining bytes can hold.
 */
class TReader
{
public:
    explicit TReader(std::string_view Bytes) : m_bytes(Bytes), m_total(Bytes.size()) {}
    /**
     * Reads the Size bytes of File into Buffer as they are needed, so that work on
     * what has arrived overlaps reading the rest. A file that ends early is a fault.
     */
    TReader(TInputFile& File, TFileBuffer& Buffer, std::size_t Size);

    void ReadListBegin();
    void ReadListEnd();
    std::int32_t ReadInteger()
    {
        // The one-byte form is by far the most common; the rest goes the long way.
        if (m_bytes.size() - m_pos >= 2 && static_cast<std::uint8_t>(m_bytes[m_pos]) == vaInt8) {
            const auto value = static_cast<std::int8_t>(m_bytes[m_pos + 1]);
            m_pos += 2;
            return value;
        }
        return ReadWideInteger();
    }
    std::string ReadString();
    /// Reads a string into a bounded field without building the whole text.
    template <std::size_t N> void ReadString(TBoundedString<N>& Field) { Field = ReadStringView(); }
    void ReadStrings(TStrings& Lines);
    void ReadStrings(TLines& Lines);
    /// Passing over values checks them as reading them would, without storing them.
    void SkipString() { (void)ReadStringView(); }
    void SkipStrings()
    {
        // Most components have no description: a count of 0 in the one-byte form.
        if (m_bytes.size() - m_pos >= 2 && static_cast<std::uint8_t>(m_bytes[m_pos]) == vaInt8 &&
            m_bytes[m_pos + 1] == 0) {
            m_pos += 2;
            return;
        }
        SkipLines();
    }
    /// The bytes from Begin up to End, which must have been read.
    std::string_view Span(std::size_t Begin, std::size_t End) const
    {
        return m_bytes.substr(Begin, End - Begin);
    }
    /// Makes at least Count bytes after the position available, or raises EReadError.
    void Fill(std::size_t Count)
    {
        if (m_bytes.size() - m_pos < Count) {
            FillFromStream(Count);
        }
    }
    /// A count of items of at least MinItemSize bytes each; more than the rest of the
    /// bytes can hold fails at once. Negative counts are returned as they are.
    std::int32_t ReadCount(std::size_t MinItemSize);

    /// The bytes after the position, read or still to be read.
    std::size_t Remaining() const { return m_total - m_pos; }
    /// The bytes after the position that have been read already.
    std::size_t Available() const { return m_bytes.size() - m_pos; }
    /// How many of Count items of at least MinItemSize bytes each the bytes read so far can
    /// hold: room reserved for them grows with the file, not with what it declares.
    std::size_t ReadableItems(std::int32_t Count, std::size_t MinItemSize) const
    {
        return Count <= 0 ? 0
                          : std::min<std::size_t>(static_cast<std::size_t>(Count),
                                                  Available() / MinItemSize);
    }
    std::size_t Position() const { return m_pos; }
    /// The buffer a file is read into, when there is one.
    TFileBuffer* Buffer() const { return m_release; }
    /// The bytes before the position are not read again: a file's buffer may give their
    /// memory back.
    void ReleaseRead();

private:
    std::int32_t ReadWideInteger();
    void SkipLines();
    void FillFromStream(std::size_t Count);
    std::string_view ReadStringView()
    {
        if (m_bytes.size() - m_pos >= 2 && static_cast<std::uint8_t>(m_bytes[m_pos]) == vaString) {
            const std::size_t length = static_cast<std::uint8_t>(m_bytes[m_pos + 1]);
            if (length <= m_bytes.size() - m_pos - 2) {
                const std::string_view text = m_bytes.substr(m_pos + 2, length);
                m_pos += 2 + length;
                return text;
            }
        }
        return ReadLongStringView();
    }
    std::string_view ReadLongStringView();
    std::uint8_t ReadByte();
    std::string_view Take(std::size_t Count);

    // The bytes available so far; with a stream they grow towards m_total.
    std::string_view m_bytes;
    std::size_t m_total;
    std::size_t m_pos = 0;
    TInputFile* m_file = nullptr;
    char* m_buffer = nullptr;
    TFileBuffer* m_release = nullptr;
};

/// The smallest bytes a component, an option and a line take in a file.
constexpr std::size_t kMinComponentBytes = 2 + 2 + 2 + 2 + 5 * 2;
constexpr std::size_t kMinOptionBytes = 2 + 2 + 2 + 2;
constexpr std::size_t kMinLineBytes = 2;

/// Passes over one option, checking each value as TOption::ReadFrom reads it without
/// storing it, so that where options end is known before any is built.
void SkipOption(TReader& Reader);

/// The first string of every assessment file.
inline constexpr std::string_view kOrnaMagic = "OrnaFile_001";

/**
 * A file opened to be read whole. Only a regular file is taken: a folder, a FIFO or a
 * device is refused without waiting on it. Fault tells, naming the file, why it could
 * not be opened; a file that opened but fails to read leaves it empty.
 */
class TInputFile
{
public:
    TInputFile() = default;
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    /// False, with Fault set, when Path cannot be opened or is not a regular file.
    bool Open(const std::string& Path);
    /// The size the file had when it was opened.
    std::size_t Size() const { return m_size; }
    /// Reads up to Count bytes; 0 at the end of the file or on a read error.
    std::size_t Read(char* Buffer, std::size_t Count);
    const std::string& Fault() const { return m_fault; }

private:
    int m_fd = -1;
    std::size_t m_size = 0;
    std::string m_fault;
};

/// Reads a whole file; false when it cannot be opened or read. Fault, when given, tells
/// why a file could not be opened, and is left empty for one that opened but could not
/// be read whole (too large for memory, or a read error).
bool ReadWholeFile(const std::string& Path, std::string& Bytes, std::string* Fault = nullptr);

} // namespace orna
