#include "draw/pngunit.h"

#include <libdeflate.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace orna
{

namespace
{

// libdeflate's levels: past them the time grows faster than the files shrink (a colour
// graph of smoothed text is then about Qt's size, a palette one 0.6 of it).
constexpr int PaletteLevel = 7;
constexpr int RgbLevel = 6;

void PutBigEndian(std::string& Out, std::uint32_t Value)
{
    const char Bytes[4] = {char(Value >> 24), char(Value >> 16), char(Value >> 8), char(Value)};
    Out.append(Bytes, 4);
}

/// A chunk of Type (four letters) with the data Out holds from Start on: the length goes
/// before, the CRC after.
void EndChunk(std::string& Out, std::size_t Start)
{
    const auto Length = std::uint32_t(Out.size() - Start - 4);
    std::string LengthBytes;
    PutBigEndian(LengthBytes, Length);
    Out.replace(Start - 4, 4, LengthBytes);
    const auto Crc = libdeflate_crc32(0, Out.data() + Start, Length + 4);
    PutBigEndian(Out, std::uint32_t(Crc));
}

std::size_t BeginChunk(std::string& Out, const char* Type)
{
    Out.append(4, '\0'); // the length, once known
    const std::size_t Start = Out.size();
    Out.append(Type, 4);
    return Start;
}

/// The zlib stream of N bytes as the IDAT chunk of Out, made in Scratch (reused, as a
/// fresh block of the worst case's size would be cleared by the system page by page).
void PutImageData(std::string& Out, const std::uint8_t* Bytes, std::size_t N, int Level,
                  std::vector<std::uint8_t>& Scratch)
{
    // libdeflate: at the same level about twice zlib's speed, and smaller.
    const std::unique_ptr<libdeflate_compressor, void (*)(libdeflate_compressor*)> Compressor(
        libdeflate_alloc_compressor(Level), libdeflate_free_compressor);
    if (!Compressor)
        throw std::bad_alloc();
    Scratch.resize(std::max(Scratch.size(), libdeflate_zlib_compress_bound(Compressor.get(), N)));
    const std::size_t Size =
        libdeflate_zlib_compress(Compressor.get(), Bytes, N, Scratch.data(), Scratch.size());
    if (Size == 0)
        throw std::runtime_error("PNG compression failed");
    const std::size_t Start = BeginChunk(Out, "IDAT");
    Out.append(reinterpret_cast<const char*>(Scratch.data()), Size);
    EndChunk(Out, Start);
}

} // namespace

std::string TPngEncoder::Encode(const std::uint32_t* Rows, std::size_t Stride, int Width,
                                int Height, int DotsPerMeter)
{
    if (Width <= 0 || Height <= 0)
        throw std::invalid_argument("PNG: the picture is empty");
    TGifColorTable Table;
    try {
        GatherRowColors(Rows, Stride, Width, Height, Table, m_indexes);
        m_palette = true;
    } catch (const EGifException&) {
        m_palette = false;
    }

    std::string Out("\x89PNG\r\n\x1a\n", 8);
    std::size_t Chunk = BeginChunk(Out, "IHDR");
    PutBigEndian(Out, std::uint32_t(Width));
    PutBigEndian(Out, std::uint32_t(Height));
    Out += char(8);                 // bits per sample or index
    Out += char(m_palette ? 3 : 2); // palette, or RGB
    Out.append(3, '\0');            // deflate, adaptive filters, no interlace
    EndChunk(Out, Chunk);
    if (DotsPerMeter > 0) {
        Chunk = BeginChunk(Out, "pHYs");
        PutBigEndian(Out, std::uint32_t(DotsPerMeter));
        PutBigEndian(Out, std::uint32_t(DotsPerMeter));
        Out += char(1); // per metre
        EndChunk(Out, Chunk);
    }
    if (m_palette) {
        Chunk = BeginChunk(Out, "PLTE");
        for (int I = 0; I < Table.Count; ++I) {
            const TGifColor& C = Table.Entries[std::size_t(I)];
            Out += char(C.Red);
            Out += char(C.Green);
            Out += char(C.Blue);
        }
        EndChunk(Out, Chunk);
    }

    if (m_palette) {
        // Indexes unfiltered, as palette images compress best.
        m_filtered.resize((std::size_t(Width) + 1) * std::size_t(Height));
        std::uint8_t* To = m_filtered.data();
        for (int Y = 0; Y < Height; ++Y) {
            *To++ = 0; // None
            To = std::copy_n(m_indexes.Data() + std::size_t(Y) * std::size_t(Width), Width, To);
        }
        PutImageData(Out, m_filtered.data(), m_filtered.size(), PaletteLevel, m_compressed);
    } else {
        // Every row as its difference from the one above: the flat areas become zeros.
        const std::size_t Bytes = std::size_t(Width) * 3;
        m_filtered.resize((Bytes + 1) * std::size_t(Height));
        std::uint8_t* To = m_filtered.data();
        const std::uint32_t* Above = nullptr;
        for (int Y = 0; Y < Height; ++Y) {
            const std::uint32_t* Row = Rows + std::size_t(Y) * Stride;
            *To++ = 2; // Up
            for (int X = 0; X < Width; ++X) {
                const std::uint32_t P = Row[X], Q = Above ? Above[X] : 0;
                *To++ = std::uint8_t((P >> 16) - (Q >> 16));
                *To++ = std::uint8_t((P >> 8) - (Q >> 8));
                *To++ = std::uint8_t(P - Q);
            }
            Above = Row;
        }
        PutImageData(Out, m_filtered.data(), m_filtered.size(), RgbLevel, m_compressed);
    }
    Chunk = BeginChunk(Out, "IEND");
    EndChunk(Out, Chunk);
    return Out;
}

} // namespace orna
