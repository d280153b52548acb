// Reading and writing the tagged values of the assessment file, and opening files to
// be read whole.

#include "model/filer.h"
#include "model/filebuffer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orna
{

// TWriter

void TWriter::WriteInteger(std::int32_t Value)
{
    // Puts out the low bytes first, the order ReadWideInteger puts together again: 300 is 0x012C
    // and goes out as the tag, then 2C 01.
    auto put = [this](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) {
            m_bytes += static_cast<char>((v >> (8 * i)) & 0xFF);
        }
    };
    // Unsigned, so that shifting a negative value brings in no sign bits. The low bytes keep its
    // two's complement form: -2 becomes 0xFFFFFFFE and is written as the one byte FE.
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
    // 255 is the most that one length byte can tell. A text of 256 characters takes the long form,
    // with the length bytes 00 01 00 00.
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
    // The count goes ahead of the lines in the same tagged form as other integers. An empty list
    // is thus the two bytes 02 00, which TReader::SkipStrings looks for.
    WriteInteger(static_cast<std::int32_t>(Lines.size()));
    for (const std::string& line : Lines) {
        WriteString(line);
    }
}

void TWriter::WriteStrings(const TLines& Lines)
{
    WriteInteger(static_cast<std::int32_t>(Lines.size()));
    for (std::string_view line : Lines) {
        WriteString(line);
    }
}

// TReader

TReader::TReader(TInputFile& File, TFileBuffer& Buffer, std::size_t Size)
    : m_bytes(Buffer.Data(), 0), m_total(Size), m_file(&File), m_buffer(Buffer.Data()),
      m_release(&Buffer)
{
}

// Views handed out for earlier values point into the buffer, so they must be finished with before
// this call: the pages under them may be emptied or moved. A reader over bytes in memory has no
// buffer to give back, and nothing happens.
void TReader::ReleaseRead()
{
    if (m_release) {
        m_release->ReleaseBefore(m_pos);
    }
}

std::uint8_t TReader::ReadByte()
{
    // Checked against the whole size, not what has arrived: a byte still to be read is fetched by
    // Fill, and only one beyond the end is a fault.
    if (m_pos >= m_total) {
        throw EReadError("unexpected end of file");
    }
    Fill(1);
    return static_cast<std::uint8_t>(m_bytes[m_pos++]);
}

// Returns a view into the bytes, without a copy. Count is compared with what remains rather than
// added to the position first, so a huge declared length cannot wrap around and pass.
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
    // Without a file all bytes were there from the start, so coming here means that too few are
    // left.
    if (!m_file || Count > Remaining()) {
        throw EReadError("unexpected end of file");
    }
    std::size_t have = m_bytes.size();
    // Reads one chunk beyond what is there, cut at the end of the file, or more when a single
    // value needs it. With 256 KiB read and a short value crossing that edge, reading goes on to
    // 512 KiB; a string of 1 MiB is fetched whole.
    const std::size_t want = std::max(m_pos + Count, std::min(m_total, have + kChunk));
    // Has to come before the reading: it moves other pages under this range, which would replace
    // bytes already read there.
    if (m_release) {
        m_release->Reuse(have, want);
    }
    // One read may bring fewer bytes than asked for, so it is repeated until the range is full.
    while (have < want) {
        const std::size_t got = m_file->Read(m_buffer + have, want - have);
        if (got == 0) {
            throw EReadError("the file ended before its size");
        }
        have += got;
    }
    // The view grows but starts at the same address, so views taken earlier still point at their
    // text.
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
        // Each char goes through an unsigned byte first. Where char is signed, FE would otherwise
        // widen to 0xFFFFFFFE and spoil the higher bytes.
        for (std::size_t i = 0; i < b.size(); ++i) {
            v |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[i])) << (8 * i);
        }
        return v;
    };
    switch (ReadByte()) {
    case vaInt8:
        // The narrow signed type brings the sign back: the byte FE is 254, and -2 as an int8.
        return static_cast<std::int8_t>(little(Take(1)));
    case vaInt16:
        return static_cast<std::int16_t>(little(Take(2)));
    case vaInt32:
        return static_cast<std::int32_t>(little(Take(4)));
    default:
        throw EReadError("integer expected");
    }
}

// Takes both string forms. The short one comes here when its text has not fully arrived;
// ReadStringView has not moved the position then, so the tag is read again.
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

std::string TReader::ReadString()
{
    return std::string(ReadStringView());
}

std::int32_t TReader::ReadCount(std::size_t MinItemSize)
{
    const std::int32_t n = ReadInteger();
    // Multiplied in 64 bits, so a large count cannot wrap to a small product. With items of 2
    // bytes, a count of 1000 needs 2000 bytes after the count itself.
    if (n > 0 && static_cast<std::uint64_t>(n) * MinItemSize > Remaining()) {
        throw EReadError("count larger than the file can hold");
    }
    return n;
}

void TReader::ReadStrings(TStrings& Lines)
{
    Lines.clear();
    const std::int32_t n = ReadCount(kMinLineBytes);
    // Room is made only for lines the bytes read so far can hold; the list grows by itself if more
    // arrive.
    Lines.reserve(ReadableItems(n, kMinLineBytes));
    for (std::int32_t i = 0; i < n; ++i) {
        Lines.emplace_back(ReadStringView());
    }
}

void TReader::ReadStrings(TLines& Lines)
{
    // The lines' bytes stay where they are until the component is read, so their views
    // are gathered first and the block is made once, of its exact size.
    const std::int32_t n = ReadCount(kMinLineBytes);
    // Up to eight views are gathered on the stack, which spares short lists a heap allocation for
    // them.
    std::array<std::string_view, 8> few;
    std::vector<std::string_view> many;
    std::span<std::string_view> views;
    if (n <= static_cast<std::int32_t>(few.size())) {
        // A negative count comes here too and is taken as 0, so Assign gets an empty span.
        views = std::span(few).first(static_cast<std::size_t>(std::max(n, 0)));
    } else {
        many.reserve(ReadableItems(n, kMinLineBytes));
        for (std::int32_t i = 0; i < n; ++i) {
            many.push_back(ReadStringView());
        }
        Lines.Assign(many);
        return;
    }
    for (std::string_view& view : views) {
        view = ReadStringView();
    }
    Lines.Assign(views);
}

void TReader::SkipLines()
{
    const std::int32_t n = ReadCount(kMinLineBytes);
    for (std::int32_t i = 0; i < n; ++i) {
        SkipString();
    }
}

// Files

TInputFile::~TInputFile()
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

namespace
{

/// Why a file could not be opened, in a few words.
std::string OpenFailure(int Error)
{
    switch (Error) {
    case ENOENT:
    // ENOTDIR means that something in the middle of the path is not a folder, so the file cannot
    // exist either.
    case ENOTDIR:
        return "no such file";
    case EACCES:
    case EPERM:
        return "permission denied";
    case EISDIR:
        return "it is a folder";
    default:
        break;
    }
    std::string text = std::generic_category().message(Error);
    if (!text.empty()) {
        // The text follows a colon in the message, hence the small letter. The cast is needed
        // because tolower is undefined for negative char values.
        text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    }
    return text;
}

} // namespace

bool TInputFile::Open(const std::string& Path)
{
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fault.clear();
    // Not blocking: opening a FIFO for reading waits for a writer otherwise. The flag
    // changes nothing for the regular file that is read in the end.
    m_fd = ::open(Path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat status {
    };
    std::string why;
    // fstat runs only on a descriptor that was opened, so errno belongs to whichever of the two
    // calls failed.
    if (m_fd < 0 || ::fstat(m_fd, &status) != 0) {
        why = OpenFailure(errno);
    } else if (S_ISDIR(status.st_mode)) {
        why = "it is a folder";
    } else if (!S_ISREG(status.st_mode)) {
        why = "not a regular file";
    }
    if (!why.empty()) {
        m_fault = "Cannot open " + Path + ": " + why;
        // A refused folder or device was opened all the same and is closed here. Setting -1 keeps
        // the destructor from closing the descriptor a second time.
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
        return false;
    }
    m_size = static_cast<std::size_t>(status.st_size);
    return true;
}

std::size_t TInputFile::Read(char* Buffer, std::size_t Count)
{
    for (;;) {
        const ssize_t got = ::read(m_fd, Buffer, Count);
        if (got >= 0) {
            return static_cast<std::size_t>(got);
        }
        // A signal that interrupts the call before any byte arrives is no failure, so the read is
        // tried again.
        if (errno != EINTR) {
            return 0;
        }
    }
}

bool ReadWholeFile(const std::string& Path, std::string& Bytes, std::string* Fault)
{
    TInputFile in;
    const bool opened = in.Open(Path);
    if (Fault) {
        *Fault = in.Fault();
    }
    if (!opened) {
        return false;
    }
    const std::size_t size = in.Size();
    auto noMemory = [&] {
        if (Fault) {
            *Fault = "Not enough memory to read " + Path;
        }
        return false;
    };
    // Tries whether the memory can be had in a way that reports failure, before the string asks
    // for it. The probe is freed first, so the resize can still fail and is guarded too.
    char* probe = AllocateFileBuffer(size);
    if (!probe) {
        return noMemory();
    }
    std::free(probe);
    try {
        Bytes.resize(size);
    } catch (const std::bad_alloc&) {
        return noMemory();
    }
    std::size_t have = 0;
    // Stops at the size found on opening: bytes added to the file since are left out, and a file
    // that became shorter returns false. An empty file skips the loop and succeeds.
    while (have < size) {
        const std::size_t got = in.Read(Bytes.data() + have, size - have);
        if (got == 0) {
            return false;
        }
        have += got;
    }
    return true;
}

} // namespace orna
