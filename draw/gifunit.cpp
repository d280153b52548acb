#include "draw/gifunit.h"

#include "model/safesave.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <ostream>
#include <system_error>
#include <utility>
#include <vector>

namespace orna
{

// ---------------------------------------------------------------- exceptions

EIndexOutOfBounds::EIndexOutOfBounds() : std::runtime_error("Dynamic array index out of bounds") {}

ENotEnoughMemory::ENotEnoughMemory(std::size_t Requested)
    : std::runtime_error("error in TBigByteArray.create: Not enough contiguous memory available\r\n"
                         " requested memory block: " +
                         std::to_string(Requested) + " bytes")
{
}

// ---------------------------------------------------------------- bitmap and colours

TGifBitmap::TGifBitmap(int Width, int Height, std::uint32_t Fill)
{
    if (Width < 0 || Height < 0)
        throw std::invalid_argument("TGifBitmap: negative size");
    m_width = Width;
    m_height = Height;
    m_pixels.assign(std::size_t(Width) * std::size_t(Height), Fill);
}

std::uint32_t TGifBitmap::Pixel(int X, int Y) const
{
    if (X < 0 || Y < 0 || X >= m_width || Y >= m_height)
        throw EIndexOutOfBounds();
    return ScanLine(Y)[X];
}

void TGifBitmap::SetPixel(int X, int Y, std::uint32_t Rgb)
{
    if (X < 0 || Y < 0 || X >= m_width || Y >= m_height)
        throw EIndexOutOfBounds();
    ScanLine(Y)[X] = Rgb;
}

TGifColor GifColorFromRgb(std::uint32_t Rgb)
{
    return {std::uint8_t(Rgb >> 16), std::uint8_t(Rgb >> 8), std::uint8_t(Rgb)};
}

// ---------------------------------------------------------------- byte arrays

namespace
{

std::unique_ptr<std::uint8_t[]> AllocateBytes(std::size_t N, bool Zeroed)
{
    if (N == 0)
        return nullptr;
    // nothrow: a refused block comes back as null, also under AddressSanitizer
    std::uint8_t* Bytes =
        Zeroed ? new (std::nothrow) std::uint8_t[N]() : new (std::nothrow) std::uint8_t[N];
    if (!Bytes)
        throw ENotEnoughMemory(N);
    return std::unique_ptr<std::uint8_t[]>(Bytes);
}

} // namespace

TBigByteArray::TBigByteArray(std::size_t N) : m_size(N), m_data(AllocateBytes(N, true)) {}

TBigByteArray::TBigByteArray(const TBigByteArray& Other)
    : m_size(Other.m_size), m_data(AllocateBytes(Other.m_size, false))
{
    if (m_size > 0)
        std::memcpy(m_data.get(), Other.m_data.get(), m_size);
}

TBigByteArray& TBigByteArray::operator=(const TBigByteArray& Other)
{
    if (this != &Other) {
        TBigByteArray Copy(Other);
        *this = std::move(Copy);
    }
    return *this;
}

TBigByteArray::TBigByteArray(TBigByteArray&& Other) noexcept
    : m_size(std::exchange(Other.m_size, 0)), m_data(std::move(Other.m_data))
{
}

TBigByteArray& TBigByteArray::operator=(TBigByteArray&& Other) noexcept
{
    m_size = std::exchange(Other.m_size, 0);
    m_data = std::move(Other.m_data);
    return *this;
}

std::uint8_t TBigByteArray::Get(std::size_t Index) const
{
    if (Index < 1 || Index > m_size)
        throw EIndexOutOfBounds();
    return m_data[Index - 1];
}

void TBigByteArray::Set(std::size_t Index, std::uint8_t Value)
{
    if (Index < 1 || Index > m_size)
        throw EIndexOutOfBounds();
    m_data[Index - 1] = Value;
}

namespace
{

std::size_t CheckedArea(int Width, int Height)
{
    if (Width < 0 || Height < 0)
        throw std::invalid_argument("TByteArray2D: negative size");
    return std::size_t(Width) * std::size_t(Height);
}

} // namespace

TByteArray2D::TByteArray2D(int Width, int Height)
    : m_width(Width), m_height(Height), m_bytes(CheckedArea(Width, Height))
{
}

// A column past the row end would silently land in the next row, so both are checked.
std::uint8_t TByteArray2D::Get(int X, int Y) const
{
    if (X < 1 || X > m_width || Y < 1 || Y > m_height)
        throw EIndexOutOfBounds();
    return m_bytes.Get(std::size_t(X) + std::size_t(Y - 1) * std::size_t(m_width));
}

void TByteArray2D::Set(int X, int Y, std::uint8_t Value)
{
    if (X < 1 || X > m_width || Y < 1 || Y > m_height)
        throw EIndexOutOfBounds();
    m_bytes.Set(std::size_t(X) + std::size_t(Y - 1) * std::size_t(m_width), Value);
}

std::span<const std::uint8_t> TByteBuffer::Chunk(std::size_t I) const
{
    if (I >= ChunkCount())
        throw EIndexOutOfBounds();
    const std::size_t Start = I * ChunkSize;
    return {m_data.get() + Start, std::min(ChunkSize, m_size - Start)};
}

TByteBuffer::TByteBuffer(const TByteBuffer& Other)
    : m_data(AllocateBytes(Other.m_size, false)), m_size(Other.m_size), m_capacity(Other.m_size)
{
    if (m_size > 0)
        std::memcpy(m_data.get(), Other.m_data.get(), m_size);
}

TByteBuffer& TByteBuffer::operator=(const TByteBuffer& Other)
{
    if (this != &Other) {
        TByteBuffer Copy(Other);
        *this = std::move(Copy);
    }
    return *this;
}

TByteBuffer::TByteBuffer(TByteBuffer&& Other) noexcept
    : m_data(std::move(Other.m_data)), m_size(std::exchange(Other.m_size, 0)),
      m_capacity(std::exchange(Other.m_capacity, 0))
{
}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& Other) noexcept
{
    m_data = std::move(Other.m_data);
    m_size = std::exchange(Other.m_size, 0);
    m_capacity = std::exchange(Other.m_capacity, 0);
    return *this;
}

void TByteBuffer::Grow(std::size_t N)
{
    const std::size_t Capacity = std::max(m_size + N, std::max<std::size_t>(2 * m_capacity, 64));
    std::unique_ptr<std::uint8_t[]> Data = AllocateBytes(Capacity, false);
    if (m_size > 0)
        std::memcpy(Data.get(), m_data.get(), m_size);
    m_data = std::move(Data);
    m_capacity = Capacity;
}

// ---------------------------------------------------------------- bit packing

void TEncodedBytes::Flush()
{
    for (; m_count > 0; m_count -= 8, m_bits >>= 8)
        m_out.Append(std::uint8_t(m_bits));
    m_bits = 0;
    m_count = 0;
}

// ---------------------------------------------------------------- code table

TCodeTable::TCodeTable(TCodeSearch Search) : m_search(Search) {}

void TCodeTable::Reset(int MinCodeSize)
{
    CodeSize = MinCodeSize + 1;
    FirstFree = NextCode = (1u << MinCodeSize) + 2;
    Full = false;
    if (m_search == TCodeSearch::csHashed)
        m_slots.fill(0);
}

int TCodeTable::FindLinear(unsigned Prefix, unsigned Suffix) const
{
    for (unsigned Code = std::max(FirstFree, Prefix + 1); Code < NextCode; ++Code)
        if (m_prefix[Code] == Prefix && m_suffix[Code] == Suffix)
            return int(Code);
    return -1;
}

int TCodeTable::Find(unsigned Prefix, unsigned Suffix) const
{
    return m_search == TCodeSearch::csHashed ? FindHashed(Prefix, Suffix)
                                             : FindLinear(Prefix, Suffix);
}

// ---------------------------------------------------------------- LZW

namespace
{

/// How many of P[0..Limit) equal Value, eight at a time.
std::size_t RunLength(const std::uint8_t* P, std::size_t Limit, std::uint8_t Value)
{
    const std::uint64_t Wide = 0x0101010101010101ull * Value;
    std::size_t N = 0;
    for (; N + 8 <= Limit; N += 8) {
        std::uint64_t Word;
        std::memcpy(&Word, P + N, 8);
        if (const std::uint64_t Diff = Word ^ Wide; Diff != 0)
            return N + std::size_t(std::countr_zero(Diff) / 8);
    }
    while (N < Limit && P[N] == Value)
        ++N;
    return N;
}

/**
 * The codes of the strings of one colour repeated, kept beside the code table: they are
 * only ever added one longer than the longest (a string is added as a known string and
 * one pixel), so a run of that colour matches the longest one within the run, found by
 * counting the pixels instead of looking each one up. A flat area is most of a graph.
 */
class TRunCodes
{
public:
    void Reset()
    {
        for (std::vector<std::uint16_t>& Codes : m_codes)
            Codes.clear();
    }
    /// The codes of 1, 2, ... pixels of Color (the first is the colour itself).
    std::vector<std::uint16_t>& Of(unsigned Color)
    {
        std::vector<std::uint16_t>& Codes = m_codes[Color];
        if (Codes.empty())
            Codes.push_back(std::uint16_t(Color));
        return Codes;
    }

private:
    std::array<std::vector<std::uint16_t>, 256> m_codes;
};

template <bool Hashed>
void EncodeLzw(const std::uint8_t* P, std::size_t N, int MinCodeSize, TCodeTable& Table,
               TEncodedBytes& Out)
{
    if (N == 0)
        throw EIndexOutOfBounds();
    const unsigned Clear = 1u << MinCodeSize;
    const unsigned End = Clear + 1;

    // The plain search goes pixel by pixel: it is what the hashed encoder is checked against.
    TRunCodes Runs;
    // The code last written, when it is a run: of how many pixels (0: not a run) of
    // which colour.
    std::size_t RunPixels = 1;
    unsigned RunColor = P[0];

    Table.Reset(MinCodeSize);
    Out.Write(Clear, Table.CodeSize);
    Out.Write(P[0], Table.CodeSize);
    unsigned C = P[0];
    std::size_t I = 1; // next pixel, 0-based
    while (I < N) {
        const unsigned B = P[I++];
        // Only the longest run of B followed by B is new: a shorter one has its longer.
        if (Hashed && RunPixels != 0 && RunColor == B) {
            std::vector<std::uint16_t>& Codes = Runs.Of(B);
            if (RunPixels == Codes.size())
                Codes.push_back(std::uint16_t(Table.NextCode));
        }
        Table.Add(C, B);
        unsigned K = B;
        RunPixels = 1;
        RunColor = B;
        // Only counted where the pixel repeats: noise seldom does.
        if (Hashed && I < N && P[I] == B) {
            const std::vector<std::uint16_t>& Codes = Runs.Of(B);
            const std::size_t More =
                RunLength(P + I, std::min(N - I, Codes.size() - 1), std::uint8_t(B));
            K = Codes[More];
            I += More;
            RunPixels = More + 1;
        }
        while (I < N) {
            const int Found = Hashed ? Table.FindHashed(K, P[I]) : Table.FindLinear(K, P[I]);
            if (Found < 0)
                break;
            K = unsigned(Found);
            ++I;
            RunPixels = 0;
        }
        Out.Write(K, Table.CodeSize);
        C = K;
        if (Table.Full && I < N) {
            Out.Write(Clear, Table.CodeSize);
            Table.Reset(MinCodeSize);
            Runs.Reset();
            Out.Write(P[I], Table.CodeSize);
            C = P[I++];
            RunPixels = 1;
            RunColor = C;
        }
    }
    Out.Write(End, Table.CodeSize);
    Out.Flush();
}

int Log2OfColorCount(int Count)
{
    for (int Bits = 1; Bits <= 8; ++Bits)
        if (Count == (1 << Bits))
            return Bits;
    throw EGifException("Number of colors (" + std::to_string(Count) +
                        ") wrong; must be a power of 2");
}

void PutWord(std::string& Out, int Value)
{
    Out.push_back(char(Value & 0xFF));
    Out.push_back(char((Value >> 8) & 0xFF));
}

void PutTable(std::string& Out, const TGifColorTable& Table)
{
    for (int I = 0; I < Table.Count; ++I) {
        Out.push_back(char(Table.Entries[std::size_t(I)].Red));
        Out.push_back(char(Table.Entries[std::size_t(I)].Green));
        Out.push_back(char(Table.Entries[std::size_t(I)].Blue));
    }
}

} // namespace

// ---------------------------------------------------------------- image

namespace
{

/// Whether some pixel is Count or more, Count a power of two: OR-ing eight at a time
/// keeps this check cheap beside the encoding.
bool HasIndexOutside(const TByteArray2D& Pixels, unsigned Count)
{
    if (Count >= 256)
        return false;
    const std::uint8_t* P = Pixels.Data();
    const std::size_t N = Pixels.Size();
    std::uint64_t Any = 0;
    std::size_t I = 0;
    for (; I + 8 <= N; I += 8) {
        std::uint64_t Word;
        std::memcpy(&Word, P + I, 8);
        Any |= Word;
    }
    for (; I < N; ++I)
        Any |= P[I];
    const std::uint64_t High = 0x0101010101010101ull * (0xFFu & ~(Count - 1));
    return (Any & High) != 0;
}

} // namespace

TGifSubImage::TGifSubImage(const TGifColorTable& Table, const TByteArray2D& Pixels,
                           bool HasLocalTable)
    : TGifSubImage(Table, TByteArray2D(Pixels), HasLocalTable)
{
}

TGifSubImage::TGifSubImage(const TGifColorTable& Table, TByteArray2D&& Pixels, bool HasLocalTable)
    : m_hasLocalTable(HasLocalTable), m_bits(Log2OfColorCount(Table.Count)),
      m_minCodeSize(std::max(m_bits, 2)), m_table(Table)
{
    // The file stores sizes in 16 bits; a larger picture would come out corrupt.
    if (Pixels.Width() > 0xFFFF || Pixels.Height() > 0xFFFF)
        throw EGifException("Image size (" + std::to_string(Pixels.Width()) + " x " +
                            std::to_string(Pixels.Height()) +
                            ") too large; must be at most 65535 x 65535");
    // An index past the table would be written as some other code and wreck the data.
    if (HasIndexOutside(Pixels, unsigned(Table.Count))) {
        const std::uint8_t Max = *std::max_element(Pixels.Data(), Pixels.Data() + Pixels.Size());
        throw EGifException("Pixel value (" + std::to_string(Max) +
                            ") outside the color table of " + std::to_string(Table.Count) +
                            " colors");
    }
    m_pixels = std::move(Pixels);
}

std::uint8_t TGifSubImage::PackedFlags() const
{
    return m_hasLocalTable ? std::uint8_t(0x80 + (m_bits - 1)) : 0;
}

void TGifSubImage::Encode(TCodeSearch Search)
{
    // Room for the worst case, one 12-bit code per pixel; only what is written is touched.
    m_data.Clear();
    m_data.Reserve(m_pixels.Size() / 2 * 3 + m_pixels.Size() / 1024 + 16);
    const auto Table = std::make_unique<TCodeTable>(Search); // 80 KB: not for the stack
    TEncodedBytes Out(m_data);
    if (Search == TCodeSearch::csHashed)
        EncodeLzw<true>(m_pixels.Data(), m_pixels.Size(), m_minCodeSize, *Table, Out);
    else
        EncodeLzw<false>(m_pixels.Data(), m_pixels.Size(), m_minCodeSize, *Table, Out);
}

// ---------------------------------------------------------------- file

TGifFile::TGifFile()
{
    m_globalTable.Count = 2;
    m_globalTable.Entries[0] = {0, 0, 0};
    m_globalTable.Entries[1] = {255, 255, 255};
}

namespace
{

std::uint8_t ScreenFlagsFor(const TGifColorTable& Global, int GlobalBits)
{
    int Resolution;
    switch (Global.Count) {
    case 2:
        Resolution = 1;
        break;
    case 16:
        Resolution = 4;
        break;
    case 256:
        Resolution = 8;
        break;
    default:
        throw EGifException("unexpected number of colors");
    }
    return std::uint8_t(0x80 + (Resolution - 1) * 16 + (GlobalBits - 1));
}

} // namespace

std::uint8_t TGifFile::ScreenPackedFlags() const
{
    return ScreenFlagsFor(m_globalTable, m_globalBits);
}

// Everything is checked on a copy of the new state first, so a refused image leaves
// the file as it was.
void TGifFile::AddImage(const TGifColorTable& Table, const TByteArray2D& Pixels)
{
    AddImage(Table, TByteArray2D(Pixels));
}

void TGifFile::AddImage(const TGifColorTable& Table, TByteArray2D&& Pixels)
{
    const bool First = m_images.empty();
    const int Width = Pixels.Width(), Height = Pixels.Height();
    TGifSubImage Image(Table, std::move(Pixels), !First);
    const TGifColorTable& Global = First ? Table : m_globalTable;
    int GlobalBits = m_globalBits;
    while ((1 << GlobalBits) < Global.Count)
        ++GlobalBits;
    ScreenFlagsFor(Global, GlobalBits);

    m_images.push_back(std::move(Image));
    if (First)
        m_globalTable = Table;
    m_globalBits = GlobalBits;
    m_screenWidth = std::max(m_screenWidth, Width);
    m_screenHeight = std::max(m_screenHeight, Height);
}

std::string TGifFile::WriteToString()
{
    std::string Out;
    const std::uint8_t Flags = ScreenPackedFlags();
    Out += "GIF87a";
    PutWord(Out, m_screenWidth);
    PutWord(Out, m_screenHeight);
    Out.push_back(char(Flags));
    Out.push_back('\0'); // background colour index
    Out.push_back('\0'); // pixel aspect ratio
    PutTable(Out, m_globalTable);

    for (TGifSubImage& Image : m_images) {
        Out.push_back(char(0x2C));
        Image.Encode(m_search);
        const TByteBuffer& Data = Image.CompressedData();
        Out.reserve(Out.size() + 10 + 3 * 256 + 2 + Data.Size() + Data.ChunkCount());
        PutWord(Out, Image.Left());
        PutWord(Out, Image.Top());
        PutWord(Out, Image.Width());
        PutWord(Out, Image.Height());
        Out.push_back(char(Image.PackedFlags()));
        if (Image.HasLocalTable())
            PutTable(Out, Image.ColorTable());
        Out.push_back(char(Image.MinCodeSize()));
        for (std::size_t I = 0; I < Data.ChunkCount(); ++I) {
            const std::span<const std::uint8_t> Chunk = Data.Chunk(I);
            Out.push_back(char(Chunk.size()));
            Out.append(reinterpret_cast<const char*>(Chunk.data()), Chunk.size());
        }
        Out.push_back('\0');
    }
    Out.push_back(char(0x3B));
    return Out;
}

void TGifFile::WriteToStream(std::ostream& Out)
{
    const std::string Bytes = WriteToString();
    Out.write(Bytes.data(), std::streamsize(Bytes.size()));
    Out.flush();
    if (!Out)
        throw std::ios_base::failure("Error writing the GIF data");
}

void TGifFile::WriteToFile(const std::filesystem::path& FileName)
{
    // Encoding first: a picture that cannot be written never touches the disk.
    const std::string Bytes = WriteToString();
    if (const std::error_code Error = SaveFileAtomically(FileName.string(), Bytes))
        throw std::filesystem::filesystem_error("Cannot write the file", FileName, Error);
}

// ---------------------------------------------------------------- colours of a bitmap

void GatherBitmapColors(const TGifBitmap& Bitmap, TGifColorTable& Table, TByteArray2D& Pixels)
{
    GatherRowColors(Bitmap.ScanLine(0), std::size_t(Bitmap.Width()), Bitmap.Width(),
                    Bitmap.Height(), Table, Pixels);
    PadGifColorCount(Table);
}

void PadGifColorCount(TGifColorTable& Table)
{
    if (Table.Count >= 3 && Table.Count <= 16)
        Table.Count = 16;
    else if (Table.Count >= 17)
        Table.Count = 256;
}

void GatherRowColors(const std::uint32_t* Rows, std::size_t Stride, int Width, int Height,
                     TGifColorTable& Table, TByteArray2D& Pixels)
{
    Table = TGifColorTable{};
    // Kept when it has the size already: a fresh block is cleared by the system page by page.
    if (Pixels.Width() != Width || Pixels.Height() != Height || Pixels.Size() == 0)
        Pixels = TByteArray2D(Width, Height);

    // Colours in the table are distinct, so a hashed look-up finds what the first-match
    // search of the table would. Slot: colour | 1 << 24 (0 = empty), index beside it.
    constexpr unsigned Slots = 1024;
    std::array<std::uint32_t, Slots> Keys{};
    std::array<std::uint8_t, Slots> Index{};
    std::uint32_t Last = 0xFFFFFFFFu; // no 24-bit colour
    std::uint8_t LastIndex = 0;

    std::uint8_t* Out = Pixels.Data();
    for (int Y = 0; Y < Height; ++Y) {
        const std::uint32_t* Row = Rows + std::size_t(Y) * Stride;
        for (int X = 0; X < Width; ++X) {
            // Flat areas eight pixels at a time (Last is a colour once the table has one).
            while (Table.Count != 0 && X + 8 <= Width) {
                std::uint32_t Diff = 0;
                for (int J = 0; J < 8; ++J)
                    Diff |= Row[X + J] ^ Last;
                if ((Diff & 0xFFFFFFu) != 0)
                    break;
                std::memset(Out, LastIndex, 8);
                Out += 8;
                X += 8;
            }
            if (X == Width)
                break;
            const std::uint32_t Rgb = Row[X] & 0xFFFFFFu;
            if (Rgb != Last) {
                const std::uint32_t Key = Rgb | 0x1000000u;
                unsigned Slot = ((Rgb * 0x9E3779B1u) >> 22) & (Slots - 1);
                while (Keys[Slot] != 0 && Keys[Slot] != Key)
                    Slot = (Slot + 1) & (Slots - 1);
                if (Keys[Slot] == 0) {
                    if (Table.Count == 256)
                        throw EGifException(
                            "The picture has more than 256 colors; a GIF file holds at most 256");
                    Keys[Slot] = Key;
                    Index[Slot] = std::uint8_t(Table.Count);
                    Table.Entries[std::size_t(Table.Count)] = GifColorFromRgb(Rgb);
                    ++Table.Count;
                }
                Last = Rgb;
                LastIndex = Index[Slot];
            }
            *Out++ = LastIndex;
        }
    }
}

void SaveBitmapAsGif(const TGifBitmap& Bitmap, const std::filesystem::path& FileName)
{
    TGifColorTable Table;
    TByteArray2D Pixels;
    GatherBitmapColors(Bitmap, Table, Pixels);
    TGifFile File;
    File.AddImage(Table, Pixels);
    File.WriteToFile(FileName);
}

} // namespace orna
