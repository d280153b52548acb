#pragma once

// GIF 87a writer for pictures of at most 256 colours. Standard C++ only, so the
// HTML writer, the batch command and the fuzzers can use it without Qt.

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace orna
{

/// Raised for colour tables and pictures the writer cannot put in a GIF file.
class EGifException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Raised when a byte array is read or written outside its bounds.
class EIndexOutOfBounds : public std::runtime_error
{
public:
    EIndexOutOfBounds();
};

/// Raised when a byte array cannot get its memory.
class ENotEnoughMemory : public std::runtime_error
{
public:
    explicit ENotEnoughMemory(std::size_t Requested);
};

/**
 * A picture to be written: Width x Height pixels, rows from the top, each pixel a
 * 32-bit 0xAARRGGBB value (the layout of QRgb, so a QImage in Format_RGB32 or
 * Format_ARGB32 copies in row by row). The top byte is ignored.
 */
class TGifBitmap
{
public:
    TGifBitmap() = default;
    /// Throws std::invalid_argument for a negative size.
    TGifBitmap(int Width, int Height, std::uint32_t Fill = 0xFF000000u);

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// 0-based, checked; EIndexOutOfBounds outside the picture.
    std::uint32_t Pixel(int X, int Y) const;
    void SetPixel(int X, int Y, std::uint32_t Rgb);
    /// Row Y (0-based, unchecked) as Width() pixels.
    std::uint32_t* ScanLine(int Y)
    {
        return m_pixels.data() + std::size_t(Y) * std::size_t(m_width);
    }
    const std::uint32_t* ScanLine(int Y) const
    {
        return m_pixels.data() + std::size_t(Y) * std::size_t(m_width);
    }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

/// One colour table entry, stored in the file as red, green, blue.
struct TGifColor {
    std::uint8_t Red = 0;
    std::uint8_t Green = 0;
    std::uint8_t Blue = 0;
    friend bool operator==(const TGifColor&, const TGifColor&) = default;
};

/// The entry of a 0xAARRGGBB pixel value (alpha dropped).
TGifColor GifColorFromRgb(std::uint32_t Rgb);

/// 256 entries of which the first Count are in use; unused entries are black.
struct TGifColorTable {
    std::array<TGifColor, 256> Entries{};
    int Count = 0;
};

/// N bytes addressed 1..N.
class TBigByteArray
{
public:
    /// ENotEnoughMemory when the block cannot be had.
    explicit TBigByteArray(std::size_t N = 0);
    TBigByteArray(const TBigByteArray& Other);
    TBigByteArray& operator=(const TBigByteArray& Other);
    /// The moved-from array is left empty.
    TBigByteArray(TBigByteArray&& Other) noexcept;
    TBigByteArray& operator=(TBigByteArray&& Other) noexcept;

    std::size_t Size() const { return m_size; }
    /// 1-based; EIndexOutOfBounds outside 1..Size().
    std::uint8_t Get(std::size_t Index) const;
    void Set(std::size_t Index, std::uint8_t Value);
    /// The bytes in order, for whole-array work.
    std::uint8_t* Data() { return m_data.get(); }
    const std::uint8_t* Data() const { return m_data.get(); }

private:
    std::size_t m_size = 0;
    std::unique_ptr<std::uint8_t[]> m_data;
};

/// Width x Height bytes in one block; element (X, Y), both 1-based, is byte X + (Y - 1) * Width.
class TByteArray2D
{
public:
    /// Throws std::invalid_argument for a negative size, ENotEnoughMemory when too large.
    TByteArray2D(int Width = 0, int Height = 0);
    TByteArray2D(const TByteArray2D&) = default;
    TByteArray2D& operator=(const TByteArray2D&) = default;
    /// The moved-from array is left empty, 0 x 0.
    TByteArray2D(TByteArray2D&& Other) noexcept { *this = std::move(Other); }
    TByteArray2D& operator=(TByteArray2D&& Other) noexcept
    {
        m_width = std::exchange(Other.m_width, 0);
        m_height = std::exchange(Other.m_height, 0);
        m_bytes = std::move(Other.m_bytes);
        return *this;
    }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    /// 1-based; EIndexOutOfBounds when X or Y is outside the array.
    std::uint8_t Get(int X, int Y) const;
    void Set(int X, int Y, std::uint8_t Value);
    /// Rows from the top, Width bytes each.
    std::uint8_t* Data() { return m_bytes.Data(); }
    const std::uint8_t* Data() const { return m_bytes.Data(); }
    std::size_t Size() const { return m_bytes.Size(); }

private:
    int m_width = 0;
    int m_height = 0;
    TBigByteArray m_bytes;
};

/// A byte string read back as chunks of at most 255 bytes: the GIF data sub-blocks.
class TByteBuffer
{
public:
    static constexpr std::size_t ChunkSize = 255;

    TByteBuffer() = default;
    TByteBuffer(const TByteBuffer& Other);
    TByteBuffer& operator=(const TByteBuffer& Other);
    /// The moved-from buffer is left empty.
    TByteBuffer(TByteBuffer&& Other) noexcept;
    TByteBuffer& operator=(TByteBuffer&& Other) noexcept;

    void Clear() { m_size = 0; }
    void Append(std::uint8_t Byte) { *Extend(1) = Byte, ++m_size; }
    /// Room for N more bytes at the end, to be written and then kept with Commit(N).
    std::uint8_t* Extend(std::size_t N)
    {
        if (m_capacity - m_size < N)
            Grow(N);
        return m_data.get() + m_size;
    }
    void Commit(std::size_t N) { m_size += N; }
    void Reserve(std::size_t N)
    {
        if (N > m_size)
            Extend(N - m_size);
    }
    std::size_t Size() const { return m_size; }
    const std::uint8_t* Data() const { return m_data.get(); }
    std::size_t ChunkCount() const { return (m_size + ChunkSize - 1) / ChunkSize; }
    /// Chunk I (0-based): 255 bytes, the last one 1..255.
    std::span<const std::uint8_t> Chunk(std::size_t I) const;

private:
    void Grow(std::size_t N);
    // Not a vector: the encoder reserves for the worst case and must not pay to zero it.
    std::unique_ptr<std::uint8_t[]> m_data;
    std::size_t m_size = 0;
    std::size_t m_capacity = 0;
};

/// Codes written least significant bit first into a byte buffer.
class TEncodedBytes
{
public:
    explicit TEncodedBytes(TByteBuffer& Out) : m_out(Out) {}
    void Write(unsigned Code, int CodeSize)
    {
        m_bits |= std::uint64_t(Code) << m_count;
        m_count += CodeSize;
        if (m_count >= 32) { // four whole bytes at a time
            std::uint8_t* P = m_out.Extend(4);
            P[0] = std::uint8_t(m_bits);
            P[1] = std::uint8_t(m_bits >> 8);
            P[2] = std::uint8_t(m_bits >> 16);
            P[3] = std::uint8_t(m_bits >> 24);
            m_out.Commit(4);
            m_bits >>= 32;
            m_count -= 32;
        }
    }
    /// Writes the pending bits, the last byte with its upper bits zero.
    void Flush();

private:
    TByteBuffer& m_out;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

/// How the LZW code table finds a string. csLinear is the plain search, kept to check csHashed.
enum class TCodeSearch { csHashed, csLinear };

/// The LZW string table: codes 0..4095, each a prefix code and a suffix byte.
class TCodeTable
{
public:
    static constexpr int MaxCodes = 4096;

    explicit TCodeTable(TCodeSearch Search = TCodeSearch::csHashed);
    void Reset(int MinCodeSize);
    /// Adds (Prefix, Suffix) at NextCode and moves NextCode, Full and CodeSize on.
    void Add(unsigned Prefix, unsigned Suffix)
    {
        m_prefix[NextCode] = std::uint16_t(Prefix);
        m_suffix[NextCode] = std::uint8_t(Suffix);
        if (m_search == TCodeSearch::csHashed) {
            unsigned Slot = HashSlot(Prefix, Suffix);
            while (m_slots[Slot] != 0)
                Slot = (Slot + 1) & (HashSlots - 1);
            m_slots[Slot] = (((Prefix << 8) | Suffix) << 12) | NextCode;
        }
        ++NextCode;
        if (NextCode == unsigned(MaxCodes))
            Full = true;
        else if (NextCode > (1u << CodeSize))
            ++CodeSize;
    }
    /// The code of (Prefix, Suffix) among max(FirstFree, Prefix + 1) .. NextCode - 1, or -1.
    int Find(unsigned Prefix, unsigned Suffix) const;

    int CodeSize = 0;
    unsigned FirstFree = 0;
    unsigned NextCode = 0;
    bool Full = false;

    // The encoder calls these directly so the search is chosen once per image.
    int FindLinear(unsigned Prefix, unsigned Suffix) const;
    // A (prefix, suffix) pair is only ever added once between resets (the string would
    // otherwise have been matched), so the one hit is also the first of the plain search.
    int FindHashed(unsigned Prefix, unsigned Suffix) const
    {
        const std::uint32_t Key = (Prefix << 8) | Suffix;
        for (unsigned Slot = HashSlot(Prefix, Suffix);; Slot = (Slot + 1) & (HashSlots - 1)) {
            const std::uint32_t Entry = m_slots[Slot];
            if (Entry == 0)
                return -1;
            if ((Entry >> 12) == Key)
                return int(Entry & 0xFFF);
        }
    }

private:
    // At most 4090 entries in 16384 slots keeps the probes short.
    static constexpr unsigned HashSlots = 16384;
    // The prefix is the code just found, so its part is one shift: the look-up chain from
    // pixel to pixel stays short. Consecutive codes (a flat area) land four slots apart,
    // near in memory but leaving room, and the mixed suffix starts each colour elsewhere.
    static unsigned HashSlot(unsigned Prefix, unsigned Suffix)
    {
        return ((Prefix << 2) ^ (((Suffix + 1) * 0x9E3779B1u) >> 18)) & (HashSlots - 1);
    }
    TCodeSearch m_search;
    std::array<std::uint16_t, MaxCodes> m_prefix{};
    std::array<std::uint8_t, MaxCodes> m_suffix{};
    // Slot: (prefix << 8 | suffix) << 12 | code; 0 is empty, as no code below 4 is ever added.
    std::array<std::uint32_t, HashSlots> m_slots{};
};

/// One image of a GIF file, with its own copy of its colour table and pixels.
class TGifSubImage
{
public:
    /// EGifException unless the table has 2, 4, ..., 256 colours, the pixels fit in
    /// 16-bit sizes and every pixel is an index into the table.
    TGifSubImage(const TGifColorTable& Table, const TByteArray2D& Pixels, bool HasLocalTable);
    /// The same, taking over the pixels (left empty) instead of copying them.
    TGifSubImage(const TGifColorTable& Table, TByteArray2D&& Pixels, bool HasLocalTable);

    int Left() const { return 0; }
    int Top() const { return 0; }
    int Width() const { return m_pixels.Width(); }
    int Height() const { return m_pixels.Height(); }
    bool HasLocalTable() const { return m_hasLocalTable; }
    int Bits() const { return m_bits; }
    int MinCodeSize() const { return m_minCodeSize; }
    const TGifColorTable& ColorTable() const { return m_table; }
    const TByteArray2D& Pixels() const { return m_pixels; }
    /// The result of the latest Encode.
    const TByteBuffer& CompressedData() const { return m_data; }

    std::uint8_t PackedFlags() const;
    /// LZW-compresses the pixels, rows from the top, into CompressedData.
    /// EIndexOutOfBounds for an image without pixels.
    void Encode(TCodeSearch Search = TCodeSearch::csHashed);

private:
    bool m_hasLocalTable;
    int m_bits = 0;
    int m_minCodeSize = 0;
    TGifColorTable m_table;
    TByteArray2D m_pixels;
    TByteBuffer m_data;
};

/**
 * A GIF 87a file: a logical screen as large as its largest image, a global colour
 * table (the first image's) and the images in order; later images carry local tables.
 * Each write encodes the images again.
 */
class TGifFile
{
public:
    /// An empty file: no images, a global table of black and white.
    TGifFile();

    /// Appends a copy of Table and Pixels as an image. On an exception the file is unchanged.
    void AddImage(const TGifColorTable& Table, const TByteArray2D& Pixels);
    /// The same, taking over the pixels instead of copying them (on an exception they stay).
    void AddImage(const TGifColorTable& Table, TByteArray2D&& Pixels);

    /// Writes the whole file as every file of the program is saved (SaveFileAtomically),
    /// so a failure leaves any old file as it was and no partial file behind. Errors of
    /// the file system come as std::filesystem::filesystem_error with the system's reason.
    void WriteToFile(const std::filesystem::path& FileName);
    /// std::ios_base::failure when the stream fails.
    void WriteToStream(std::ostream& Out);
    std::string WriteToString();

    int ScreenWidth() const { return m_screenWidth; }
    int ScreenHeight() const { return m_screenHeight; }
    bool HasGlobalTable() const { return true; }
    const TGifColorTable& GlobalTable() const { return m_globalTable; }
    int GlobalBits() const { return m_globalBits; }
    /// Recomputed from the global table; EGifException "unexpected number of colors".
    std::uint8_t ScreenPackedFlags() const;
    std::size_t ImageCount() const { return m_images.size(); }
    const TGifSubImage& Image(std::size_t I) const { return m_images.at(I); }

    /// csLinear only to check the hashed search against the plain one.
    void SetCodeSearch(TCodeSearch Search) { m_search = Search; }

private:
    std::vector<TGifSubImage> m_images;
    TGifColorTable m_globalTable;
    int m_globalBits = 1;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    TCodeSearch m_search = TCodeSearch::csHashed;
};

/**
 * The colour table and index array of a bitmap: colours numbered in order of first
 * appearance, rows from the top; the count padded to 16 (from 3..16) or 256 (from
 * 17..255). EGifException for a bitmap of more than 256 colours.
 */
void GatherBitmapColors(const TGifBitmap& Bitmap, TGifColorTable& Table, TByteArray2D& Pixels);

/**
 * The same over Height rows of Width 32-bit pixels, Stride pixels apart (a QImage's scan
 * lines), with the exact count of colours (no padding). Pixels is reused when it has the
 * size. EGifException for more than 256 colours.
 */
void GatherRowColors(const std::uint32_t* Rows, std::size_t Stride, int Width, int Height,
                     TGifColorTable& Table, TByteArray2D& Pixels);

/// The count of a gathered table padded as GatherBitmapColors pads it.
void PadGifColorCount(TGifColorTable& Table);

/// GatherBitmapColors, one image, WriteToFile: what the picture writers need.
void SaveBitmapAsGif(const TGifBitmap& Bitmap, const std::filesystem::path& FileName);

} // namespace orna
