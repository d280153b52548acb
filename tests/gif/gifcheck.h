/*
 * Makes index pictures with matching colour tables, and turns finished GIF bytes back into plain
 * structs that a test can compare field by field. ReadGif walks the bytes once from front to back,
 * joins the sub-blocks of an image into Data and passes the image to DecodeLzw, which fills Codes
 * and Pixels. Input that breaks a rule checked on the way ends in std::runtime_error, so a
 * returned TReadFile has been read through to its last byte.
 */
#pragma once

// Test helpers for the GIF writer: picture makers, and a reader of our own files
// (blocks and LZW codes) that is written from the GIF format, not from the writer.

#include "draw/gifunit.h"

#include <algorithm>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace orna::giftest
{

/// A table of Count distinct colours (red is the index).
inline TGifColorTable MakeTable(int Count)
{
    TGifColorTable T;
    T.Count = Count;
    // Count is stored as given, even a value the writer refuses, while filling stops at 256
    // entries. Blue wraps at 256: entry 40 gets 280 - 256 = 24.
    for (int I = 0; I < Count && I < 256; ++I)
        T.Entries[std::size_t(I)] = {std::uint8_t(I), std::uint8_t(255 - I), std::uint8_t(I * 7)};
    return T;
}

// The standard fixes the sequence of mt19937, so a seed gives the same picture everywhere. Colors
// must be 1 to 256: zero would divide by zero, and more would not fit a byte.
inline TByteArray2D RandomPixels(int W, int H, int Colors, unsigned Seed)
{
    TByteArray2D P(W, H);
    std::mt19937 Rng(Seed);
    for (std::size_t I = 0; I < P.Size(); ++I)
        P.Data()[I] = std::uint8_t(Rng() % unsigned(Colors));
    return P;
}

inline TByteArray2D FlatPixels(int W, int H, std::uint8_t Value)
{
    TByteArray2D P(W, H);
    for (std::size_t I = 0; I < P.Size(); ++I)
        P.Data()[I] = Value;
    return P;
}

/// Runs of one colour, of 1 to MaxRun pixels, in random colours: many resets of the table.
inline TByteArray2D RunPixels(int W, int H, int Colors, int MaxRun, unsigned Seed)
{
    TByteArray2D P(W, H);
    std::mt19937 Rng(Seed);
    for (std::size_t I = 0; I < P.Size();) {
        const auto Color = std::uint8_t(Rng() % unsigned(Colors));
        // A run has at least one pixel, so the outer loop always advances. Runs flow over row
        // ends, and the last one is cut at the end of the picture.
        for (std::size_t N = 1 + Rng() % unsigned(MaxRun); N > 0 && I < P.Size(); --N)
            P.Data()[I++] = Color;
    }
    return P;
}

/// Large flat areas with bars, grid lines and a sloping line, like a drawn histogram.
inline TByteArray2D ChartPixels(int W, int H, int Colors)
{
    TByteArray2D P = FlatPixels(W, H, 0);
    // Clips to the picture and wraps the colour, so a small table still gets valid indexes: with 4
    // colours, bar colour 6 becomes 2.
    auto Put = [&](int X, int Y, int C) {
        if (X >= 0 && X < W && Y >= 0 && Y < H)
            P.Data()[std::size_t(Y) * std::size_t(W) + std::size_t(X)] = std::uint8_t(C % Colors);
    };
    // The step is at least 1; with H below 8, H / 8 is 0 and the loop would not end.
    for (int Y = 0; Y < H; Y += std::max(1, H / 8))
        for (int X = 0; X < W; ++X)
            Put(X, Y, 1);
    const int Bars = 7;
    for (int B = 0; B < Bars; ++B) {
        // The width is split into 15 slots and the bars take every second one. At W = 640 the
        // first bar covers columns 42 to 84.
        const int X0 = W * (2 * B + 1) / (2 * Bars + 1);
        const int X1 = W * (2 * B + 2) / (2 * Bars + 1);
        // Bar heights vary from 10 to 84 percent of H. For B = 3, 111 % 90 + 10 gives 31 percent,
        // so at H = 480 the bar starts at row 332.
        const int Top = H - H * (B * 37 % 90 + 10) / 100;
        for (int Y = Top; Y < H; ++Y)
            for (int X = X0; X < X1; ++X)
                Put(X, Y, 2 + B);
    }
    for (int X = 0; X < W; ++X)
        Put(X, H - 1 - X * H / std::max(1, W) / 2, 9 + X % 3);
    return P;
}

/// RGB bytes of the pixels through the table, rows from the top.
inline std::vector<std::uint8_t> ExpectedRgb(const TGifColorTable& T, const TByteArray2D& P)
{
    std::vector<std::uint8_t> Out;
    Out.reserve(P.Size() * 3);
    for (std::size_t I = 0; I < P.Size(); ++I) {
        const TGifColor& C = T.Entries[P.Data()[I]];
        Out.insert(Out.end(), {C.Red, C.Green, C.Blue});
    }
    return Out;
}

// The width is kept beside the value so that tests can check where the encoder changes code size.
struct TCode {
    unsigned Value;
    int Width;
};

struct TReadImage {
    int Left = 0, Top = 0, Width = 0, Height = 0;
    std::uint8_t Flags = 0;
    std::vector<std::uint8_t> LocalTable;
    int MinCodeSize = 0;
    // Sub-block lengths are noted here because Data joins the blocks and loses their borders.
    std::vector<std::size_t> BlockSizes;
    std::vector<std::uint8_t> Data;
    std::vector<TCode> Codes;
    std::vector<std::uint8_t> Pixels;
};

struct TReadFile {
    std::string Signature;
    int ScreenWidth = 0, ScreenHeight = 0;
    std::uint8_t Flags = 0, Background = 0, Aspect = 0;
    std::vector<std::uint8_t> GlobalTable;
    std::vector<TReadImage> Images;
};

/// Decodes LZW data, keeping every code with the width it was read at.
inline void DecodeLzw(TReadImage& Img)
{
    const unsigned Clear = 1u << Img.MinCodeSize, End = Clear + 1;
    std::vector<std::vector<std::uint8_t>> Strings(4096);
    auto ResetStrings = [&] {
        // Only the single-pixel strings are set. Longer strings from before a Clear stay in
        // memory, and the comparison with Next keeps them from being used.
        for (unsigned C = 0; C < Clear; ++C)
            Strings[C] = {std::uint8_t(C)};
    };
    ResetStrings();
    int Width = Img.MinCodeSize + 1;
    unsigned Next = Clear + 2;
    long Prev = -1;
    std::size_t BitPos = 0;
    const std::size_t TotalBits = Img.Data.size() * 8;
    for (;;) {
        if (BitPos + std::size_t(Width) > TotalBits)
            throw std::runtime_error("LZW data ends without an End code");
        unsigned Code = 0;
        // Codes are packed lowest bit first and may cross bytes. At width 3, bytes 0x44 0x01 give
        // 4, 0 and 5, the last one taking two bits from the first byte and one from the second.
        for (int B = 0; B < Width; ++B, ++BitPos)
            Code |= unsigned((Img.Data[BitPos / 8] >> (BitPos % 8)) & 1u) << B;
        Img.Codes.push_back({Code, Width});
        if (Code == Clear) {
            Width = Img.MinCodeSize + 1;
            Next = Clear + 2;
            Prev = -1;
            continue;
        }
        if (Code == End)
            break;
        std::vector<std::uint8_t> S;
        if (Prev < 0) {
            if (Code >= Clear)
                throw std::runtime_error("first code after Clear is not a pixel");
            S = Strings[Code];
        } else {
            // A code equal to Next is used before its entry exists. This happens when the new
            // string is the previous one plus its own first pixel, as in a flat row where pixel 0
            // is followed at once by the code for "00".
            if (Code < Next && Code != Clear && Code != End)
                S = Strings[Code];
            else if (Code == Next) {
                S = Strings[std::size_t(Prev)];
                S.push_back(S.front());
            } else
                throw std::runtime_error("code " + std::to_string(Code) + " not in the table");
            if (Next < 4096) {
                Strings[Next] = Strings[std::size_t(Prev)];
                Strings[Next].push_back(S.front());
                ++Next;
                // The reader widens as soon as the next free code needs another bit: at width 3,
                // adding entry 7 makes Next 8 and the following code is read in 4 bits. Past 12
                // bits nothing grows.
                if (Next == (1u << Width) && Width < 12)
                    ++Width;
            }
        }
        Img.Pixels.insert(Img.Pixels.end(), S.begin(), S.end());
        Prev = long(Code);
    }
    // End must lie in the last data byte; the unused bits after it are not checked.
    if ((BitPos + 7) / 8 != Img.Data.size())
        throw std::runtime_error("bytes after the End code");
}

/// Reads a GIF 87a file as our writer lays it out (no extension blocks).
inline TReadFile ReadGif(const std::string& Bytes)
{
    std::size_t Pos = 0;
    auto Byte = [&]() -> std::uint8_t {
        if (Pos >= Bytes.size())
            throw std::runtime_error("file ends early");
        return std::uint8_t(Bytes[Pos++]);
    };
    auto Word = [&] {
        // The low byte is read in its own statement, because the two operands of | have no fixed
        // order of evaluation.
        const int Lo = Byte();
        return Lo | (Byte() << 8);
    };
    auto Table = [&](int Bits) {
        std::vector<std::uint8_t> T;
        for (int I = 0; I < 3 * (1 << Bits); ++I)
            T.push_back(Byte());
        return T;
    };
    TReadFile F;
    for (int I = 0; I < 6; ++I)
        F.Signature.push_back(char(Byte()));
    F.ScreenWidth = Word();
    F.ScreenHeight = Word();
    F.Flags = Byte();
    F.Background = Byte();
    F.Aspect = Byte();
    // Bit 7 announces a table and the low three bits hold its size less one: 0xB3 gives 4 bits, 16
    // colours and 48 bytes.
    if (F.Flags & 0x80)
        F.GlobalTable = Table((F.Flags & 7) + 1);
    for (;;) {
        const std::uint8_t Sep = Byte();
        if (Sep == 0x3B)
            break;
        if (Sep != 0x2C)
            throw std::runtime_error("unexpected block " + std::to_string(Sep));
        TReadImage Img;
        Img.Left = Word();
        Img.Top = Word();
        Img.Width = Word();
        Img.Height = Word();
        Img.Flags = Byte();
        if (Img.Flags & 0x80)
            Img.LocalTable = Table((Img.Flags & 7) + 1);
        Img.MinCodeSize = Byte();
        for (;;) {
            const std::size_t N = Byte();
            if (N == 0)
                break;
            Img.BlockSizes.push_back(N);
            for (std::size_t I = 0; I < N; ++I)
                Img.Data.push_back(Byte());
        }
        DecodeLzw(Img);
        F.Images.push_back(std::move(Img));
    }
    if (Pos != Bytes.size())
        throw std::runtime_error("bytes after the trailer");
    return F;
}

} // namespace orna::giftest
