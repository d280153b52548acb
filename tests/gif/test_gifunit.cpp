/*
 * Checks the writer on three levels: exact bytes for tiny pictures, structure and pixels recovered
 * by ReadGif for larger ones, and direct calls to the code table, the arrays and the saving
 * functions. Encode is the short way from one picture to file bytes, while tests of several images
 * or of refused input build a TGifFile themselves. MessageOf turns an expected exception into its
 * text, so wording is compared too. Tests that write to disk do so in a TempDir, whose listing
 * also shows whether temporary files were left behind.
 */
#include "draw/gifunit.h"
#include "tests/gif/gifcheck.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

using namespace orna;
using namespace orna::giftest;
namespace fs = std::filesystem;

namespace
{

// Builds the string byte by byte, so zero bytes are kept and values above 127 can be written as
// plain numbers.
std::string Bytes(std::initializer_list<int> B)
{
    std::string S;
    for (int V : B)
        S.push_back(char(V));
    return S;
}

using orna::test::ReadFile;

// Entry 0 is left at its default, which the hand-worked files expect to be black.
TGifColorTable BlackWhite()
{
    TGifColorTable T;
    T.Count = 2;
    T.Entries[1] = {255, 255, 255};
    return T;
}

// The picture is the first image of a new file, so T becomes the global table and needs a count
// that is accepted there, such as 2, 16 or 256.
std::string Encode(const TGifColorTable& T, const TByteArray2D& P,
                   TCodeSearch Search = TCodeSearch::csHashed)
{
    TGifFile F;
    F.SetCodeSearch(Search);
    F.AddImage(T, P);
    return F.WriteToString();
}

// Only exceptions of type E are turned into text; another type passes through and fails the test.
// When nothing is raised the fixed text is returned, so the comparison with the expected message
// fails.
template <class E, class F> std::string MessageOf(F&& Call)
{
    try {
        Call();
    } catch (const E& Error) {
        return Error.what();
    }
    return "(nothing raised)";
}

// Owns a fresh folder for the length of one test. The destructor removes it with its contents,
// also when an ASSERT leaves the test early.
class TempDir
{
public:
    TempDir()
    {
        std::random_device R;
        Path =
            fs::temp_directory_path() / ("orna-gif-" + std::to_string(R()) + std::to_string(R()));
        fs::create_directories(Path);
    }
    ~TempDir() { fs::remove_all(Path); }
    std::vector<std::string> Names() const
    {
        std::vector<std::string> N;
        for (const auto& E : fs::directory_iterator(Path))
            N.push_back(E.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before tests compare
        // them with a list.
        std::sort(N.begin(), N.end());
        return N;
    }
    fs::path Path;
};

} // namespace

// Whole files worked out by hand from the GIF format and the encoder's rules.
TEST(GifFile, HandWorkedFilesMatchByteForByte)
{
    // After the signature both files hold screen size, flags, background and aspect, six table
    // bytes, then 0x2C with position, size and flags, the minimum code size, one sub-block, its
    // terminator and the trailer. Two colours would fit in one bit, but the smallest code size in
    // GIF is 2, which makes Clear 4 and End 5.
    const std::string Head = Bytes({'G', 'I', 'F', '8', '7', 'a'});
    // 1 x 1: Clear (4), pixel 0, End (5), all in 3 bits: 100 000 101 -> 0x44 0x01.
    const std::string One = Head + Bytes({1, 0, 1, 0, 0x80, 0, 0, 0, 0, 0, 255,  255,  255, 0x2C, 0,
                                          0, 0, 0, 1, 0,    1, 0, 0, 2, 2, 0x44, 0x01, 0,   0x3B});
    EXPECT_EQ(Encode(BlackWhite(), FlatPixels(1, 1, 0)), One);

    // 10 x 1 of colour 0: Clear, 0, 6 ("00", defined by its own use), 7 ("000"), then
    // entry 8 takes the codes to 4 bits: 8 ("0000") and End in 4 bits.
    const std::string Ten =
        Head + Bytes({10, 0, 1, 0,  0x80, 0, 0, 0, 0, 0, 255,  255,  255,  0x2C, 0,
                      0,  0, 0, 10, 0,    1, 0, 0, 2, 3, 0x84, 0x8F, 0x05, 0,    0x3B});
    // The four pixel codes cover 1 + 2 + 3 + 4 = 10 pixels. Four codes of 3 bits and two of 4 bits
    // make 20 bits, so the data takes three bytes with four padding bits.
    EXPECT_EQ(Encode(BlackWhite(), FlatPixels(10, 1, 0)), Ten);
}

TEST(GifFile, GatherBitmapColorsNumbersAndPadsColours)
{
    struct Case {
        int Colors, Count, MinCodeSize;
        std::uint8_t Flags;
    };
    // The cases sit on both sides of the steps in table size: up to 2 colours give 2 entries, 3 to
    // 16 give 16, and 17 or more give 256. In the flags, bits 4 to 6 and bits 0 to 2 both hold the
    // bits per index less one, so 16 colours give 0x80 + 0x30 + 3 = 0xB3.
    for (const Case C :
         {Case{2, 2, 2, 0x80}, Case{3, 16, 4, 0xB3}, Case{5, 16, 4, 0xB3}, Case{16, 16, 4, 0xB3},
          Case{17, 256, 8, 0xF7}, Case{200, 256, 8, 0xF7}, Case{256, 256, 8, 0xF7}}) {
        SCOPED_TRACE(C.Colors);
        // Colours appear in a scrambled order, each more than once; alpha must not matter.
        TGifBitmap B(C.Colors, 3);
        for (int X = 0; X < C.Colors; ++X) {
            // Multiplying by 7 visits each value once because none of the colour counts is a
            // multiple of 7. For 5 colours the order is 3, 0, 2, 4, 1.
            const std::uint32_t K = std::uint32_t((X * 7 + 3) % C.Colors); // distinct low bytes
            const std::uint32_t Rgb = K | ((K * 29 % 256) << 16) | 0x3300u;
            B.SetPixel(X, 0, 0xFF000000u | Rgb);
            // The second row repeats the colours mirrored and with zero alpha, so equal indexes
            // there show that colours are matched by RGB and not by position.
            B.SetPixel(C.Colors - 1 - X, 1, Rgb);
            B.SetPixel(X, 2, 0x7F000000u | Rgb);
        }
        TGifColorTable T;
        TByteArray2D P;
        GatherBitmapColors(B, T, P);
        ASSERT_EQ(T.Count, C.Count);
        for (int X = 0; X < C.Colors; ++X) {
            // The bitmap counts its pixels from 0 and the index array counts from 1, hence the
            // added ones.
            EXPECT_EQ(P.Get(X + 1, 1), X); // numbered in order of first appearance
            EXPECT_EQ(T.Entries[std::size_t(X)], GifColorFromRgb(B.Pixel(X, 0)));
            EXPECT_EQ(P.Get(C.Colors - X, 2), X);
            EXPECT_EQ(P.Get(X + 1, 3), X);
        }
        // Checked up to 256 and not only to Count, so no colour remains in the part of the table
        // the file leaves out.
        for (int I = C.Colors; I < 256; ++I)
            EXPECT_EQ(T.Entries[std::size_t(I)], TGifColor{});

        const TReadFile F = ReadGif(Encode(T, P));
        EXPECT_EQ(F.Flags, C.Flags);
        ASSERT_EQ(F.GlobalTable.size(), std::size_t(3 * C.Count));
        EXPECT_EQ(F.GlobalTable[0], T.Entries[0].Red);
        // The last byte of the table in the file is the blue of its last entry, which shows that
        // the padding entries are written too.
        EXPECT_EQ(F.GlobalTable[3 * std::size_t(C.Count) - 1],
                  T.Entries[std::size_t(C.Count) - 1].Blue);
        EXPECT_EQ(F.Images[0].MinCodeSize, C.MinCodeSize);
        EXPECT_EQ(F.Images[0].Flags, 0);
        EXPECT_EQ(F.Images[0].Pixels, std::vector<std::uint8_t>(P.Data(), P.Data() + P.Size()));
    }
}

TEST(GifFile, GifColorTakesRedGreenBlueFromRgb)
{
    // The top byte, 0xFF here, is dropped.
    EXPECT_EQ(GifColorFromRgb(0xFF123456u), (TGifColor{0x12, 0x34, 0x56}));
}

TEST(GifFile, RefusesWhatAGifCannotHold)
{
    TGifBitmap Many(257, 1);
    // The values 0 to 256 are 257 different colours, one more than a table can hold.
    for (int X = 0; X < 257; ++X)
        Many.SetPixel(X, 0, std::uint32_t(X));
    TGifColorTable T;
    TByteArray2D P;
    EXPECT_EQ(MessageOf<EGifException>([&] { GatherBitmapColors(Many, T, P); }),
              "The picture has more than 256 colors; a GIF file holds at most 256");

    // A count of 1 is refused with the others, although it is a power of 2.
    for (int Count : {0, 1, 3, 5, 100, 255}) {
        TGifFile F;
        EXPECT_EQ(
            MessageOf<EGifException>([&] { F.AddImage(MakeTable(Count), FlatPixels(2, 2, 0)); }),
            "Number of colors (" + std::to_string(Count) + ") wrong; must be a power of 2");
    }
    // A single-colour picture gathers to a count of 1, which the file refuses.
    TGifBitmap White(4, 4, 0xFFFFFFFFu);
    GatherBitmapColors(White, T, P);
    EXPECT_EQ(T.Count, 1);
    TGifFile F;
    EXPECT_THROW(F.AddImage(T, P), EGifException);

    // A table of 16 has indexes 0 to 15, so 16 is the first value outside it.
    EXPECT_EQ(MessageOf<EGifException>([&] { F.AddImage(MakeTable(16), FlatPixels(2, 2, 16)); }),
              "Pixel value (16) outside the color table of 16 colors");
    // GIF stores a width in two bytes, so 65536 is the first that does not fit.
    EXPECT_EQ(MessageOf<EGifException>([&] { F.AddImage(MakeTable(2), TByteArray2D(65536, 1)); }),
              "Image size (65536 x 1) too large; must be at most 65535 x 65535");
    // The same file object met the refusals above, and none of them left an image in it.
    EXPECT_EQ(F.ImageCount(), 0u);
}

TEST(GifFile, GlobalTableOfFourOrEightColoursIsRefusedAndLeavesTheFileAsItWas)
{
    // These counts are powers of 2 and pass the first check, but they are refused as the table of
    // the first image. A table of 4 is accepted for a later image, as the next test shows.
    for (int Count : {4, 8, 32}) {
        TGifFile F;
        EXPECT_EQ(
            MessageOf<EGifException>([&] { F.AddImage(MakeTable(Count), FlatPixels(3, 3, 1)); }),
            "unexpected number of colors");
        EXPECT_EQ(F.ImageCount(), 0u);
        // The table, flags and screen size must still be those of a file with no images, so a
        // refused call may not change them before it throws.
        EXPECT_EQ(F.GlobalTable().Count, 2);
        EXPECT_EQ(F.ScreenPackedFlags(), 0x80);
        EXPECT_EQ(F.ScreenWidth(), 0);
    }
}

TEST(GifFile, LaterImagesCarryLocalTablesAndWidenTheScreen)
{
    TGifFile F;
    const TByteArray2D First = RandomPixels(30, 10, 16, 1);
    const TByteArray2D Second = RandomPixels(12, 25, 4, 2);
    const TByteArray2D Third = RandomPixels(5, 5, 256, 3);
    F.AddImage(MakeTable(16), First);
    F.AddImage(MakeTable(4), Second);
    F.AddImage(MakeTable(256), Third);
    // Width and height are the largest of all images taken separately: 30 comes from the first
    // image and 25 from the second.
    EXPECT_EQ(F.ScreenWidth(), 30);
    EXPECT_EQ(F.ScreenHeight(), 25);
    EXPECT_EQ(F.GlobalBits(), 4);

    const TReadFile R = ReadGif(F.WriteToString());
    EXPECT_EQ(R.Signature, "GIF87a");
    EXPECT_EQ(R.ScreenWidth, 30);
    EXPECT_EQ(R.ScreenHeight, 25);
    EXPECT_EQ(R.Flags, 0xB3);
    EXPECT_EQ(R.Background, 0);
    EXPECT_EQ(R.Aspect, 0);
    ASSERT_EQ(R.Images.size(), 3u);
    const TByteArray2D* Pixels[] = {&First, &Second, &Third};
    // The first image uses the global table and has no flags. Bit 7 marks a local table and the
    // low bits give its size: 0x81 stands for 4 colours, or 12 bytes, and 0x87 for 256 colours, or
    // 768 bytes.
    const int Flags[] = {0x00, 0x81, 0x87};
    const std::size_t Tables[] = {0, 12, 768};
    for (std::size_t I = 0; I < 3; ++I) {
        SCOPED_TRACE(I);
        EXPECT_EQ(R.Images[I].Flags, Flags[I]);
        EXPECT_EQ(R.Images[I].LocalTable.size(), Tables[I]);
        EXPECT_EQ(R.Images[I].Left, 0);
        EXPECT_EQ(R.Images[I].Top, 0);
        EXPECT_EQ(R.Images[I].Width, Pixels[I]->Width());
        EXPECT_EQ(R.Images[I].Height, Pixels[I]->Height());
        EXPECT_EQ(
            R.Images[I].Pixels,
            std::vector<std::uint8_t>(Pixels[I]->Data(), Pixels[I]->Data() + Pixels[I]->Size()));
    }
    // Four colours need two bits per index, whatever the size of the global table.
    EXPECT_EQ(R.Images[1].MinCodeSize, 2);
    EXPECT_EQ(R.Images[1].LocalTable[3], 1); // entry 1's red
}

TEST(GifFile, FullTableIsFollowedByClearInTwelveBits)
{
    // 16 colours: codes from 18 to 4095 are added, so every stretch between two Clear
    // codes holds the first pixel plus one code per added entry.
    const TByteArray2D P = RandomPixels(256, 256, 16, 7);
    const TReadFile R = ReadGif(Encode(MakeTable(16), P));
    const std::vector<TCode>& Codes = R.Images[0].Codes;
    std::vector<std::size_t> Clears;
    // With 16 colours the pixels are codes 0 to 15, Clear is 16 and End is 17.
    for (std::size_t I = 0; I < Codes.size(); ++I)
        if (Codes[I].Value == 16)
            Clears.push_back(I);
    // Three Clear codes give at least two full stretches to measure. The stretch after the last
    // Clear ends with End and is not counted below.
    ASSERT_GE(Clears.size(), 3u);
    EXPECT_EQ(Clears[0], 0u);
    EXPECT_EQ(Codes[0].Width, 5);
    for (std::size_t C = 1; C < Clears.size(); ++C) {
        // Clear itself is still written at the old width, because the reader returns to 5 bits
        // only after it has read that code.
        EXPECT_EQ(Codes[Clears[C]].Width, 12);
        EXPECT_EQ(Codes[Clears[C] - 1].Width, 12);
        EXPECT_EQ(Codes[Clears[C] + 1].Width, 5);
        EXPECT_LT(Codes[Clears[C] + 1].Value, 16u);
        // That is 4079 codes: one for the first pixel, which adds nothing for the reader, and 4078
        // for entries 18 to 4095.
        EXPECT_EQ(Clears[C] - Clears[C - 1] - 1, std::size_t(1 + 4096 - 18));
    }
    EXPECT_EQ(Codes.back().Value, 17u);
    EXPECT_EQ(R.Images[0].Pixels, std::vector<std::uint8_t>(P.Data(), P.Data() + P.Size()));
}

TEST(GifFile, DataIsCutIntoSubBlocksOf255)
{
    // Find rows of noise whose compressed data is exactly 255, 256, 510 and 511 bytes
    // (some sizes cannot occur for a given code size, so several colour counts are tried).
    std::map<std::size_t, std::string> Found;
    // Three steps try the same width with 2, 16 and 256 colours, then the width grows by one. The
    // search ends early once all four sizes have been found.
    for (int Step = 0; Step < 6000 && Found.size() < 4; ++Step) {
        const int W = 100 + Step / 3;
        const int Colors = std::array{2, 16, 256}[std::size_t(Step % 3)];
        TGifFile F;
        F.AddImage(MakeTable(Colors), RandomPixels(W, 1, Colors, 11));
        std::string Out = F.WriteToString();
        // The size is read after WriteToString, since writing is what encodes the image.
        const std::size_t N = F.Image(0).CompressedData().Size();
        if (N == 255 || N == 256 || N == 510 || N == 511)
            Found.emplace(N, std::move(Out));
    }
    // At 255 and 510 bytes the last block is full, and no further block may follow except the
    // terminator.
    const std::map<std::size_t, std::vector<std::size_t>> Want = {
        {255, {255}}, {256, {255, 1}}, {510, {255, 255}}, {511, {255, 255, 1}}};
    for (const auto& [Size, Blocks] : Want) {
        SCOPED_TRACE(Size);
        // Stops the test when a size was not found; the lookup below would otherwise insert an
        // empty string and ReadGif would throw on it.
        ASSERT_TRUE(Found.count(Size));
        const std::string& Out = Found[Size];
        EXPECT_EQ(ReadGif(Out).Images[0].BlockSizes, Blocks);
        // ... terminator and trailer right after the last block
        EXPECT_EQ(Out.substr(Out.size() - 2), Bytes({0, 0x3B}));
    }
}

TEST(GifFile, HashedSearchWritesTheSameBytesAsThePlainSearch)
{
    struct Case {
        const char* Name;
        int Colors;
        TByteArray2D Pixels;
    };
    // Among noise, flat areas, charts and runs, some pictures fill the code table many times and
    // others make very long strings. Some use only 3 or 4 of the 16 colours in their table.
    const Case Cases[] = {
        {"noise 2 1x1", 2, RandomPixels(1, 1, 2, 1)},
        {"noise 2 7x3", 2, RandomPixels(7, 3, 2, 2)},
        {"noise 2 300x200", 2, RandomPixels(300, 200, 2, 3)},
        {"noise 16 64x64", 16, RandomPixels(64, 64, 16, 4)},
        {"noise 16 300x200", 16, RandomPixels(300, 200, 16, 5)},
        {"noise 256 33x17", 256, RandomPixels(33, 17, 256, 6)},
        {"noise 256 250x250", 256, RandomPixels(250, 250, 256, 7)},
        {"noise 3 of 16 400x300", 16, RandomPixels(400, 300, 3, 8)},
        {"flat 2 1x1", 2, FlatPixels(1, 1, 1)},
        {"flat 16 100x100", 16, FlatPixels(100, 100, 5)},
        {"flat 256 1000x1000", 256, FlatPixels(1000, 1000, 255)},
        {"chart 16 640x480", 16, ChartPixels(640, 480, 16)},
        {"chart 256 333x222", 256, ChartPixels(333, 222, 256)},
        {"runs 2 of up to 40 500x400", 2, RunPixels(500, 400, 2, 40, 9)},
        {"runs 4 of 16, up to 3000 997x701", 16, RunPixels(997, 701, 4, 3000, 10)},
        {"runs 256 of up to 9 400x300", 256, RunPixels(400, 300, 256, 9, 11)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const std::string Hashed = Encode(MakeTable(C.Colors), C.Pixels, TCodeSearch::csHashed);
        // The plain search is the reference here: both searches must find the same codes, so not a
        // single byte may differ.
        EXPECT_EQ(Hashed, Encode(MakeTable(C.Colors), C.Pixels, TCodeSearch::csLinear));
        // Equal bytes could still be wrong in both, so the result is also decoded. Decoding one of
        // them is enough once they are known to be equal.
        EXPECT_EQ(ReadGif(Hashed).Images[0].Pixels,
                  std::vector<std::uint8_t>(C.Pixels.Data(), C.Pixels.Data() + C.Pixels.Size()));
    }
}

TEST(GifFile, CodeTableFindsOnlyEntriesSinceTheLastReset)
{
    for (TCodeSearch S : {TCodeSearch::csHashed, TCodeSearch::csLinear}) {
        TCodeTable T(S);
        // With two bits per pixel, Clear is 4 and End is 5, so the first free code is 6 and codes
        // start at 3 bits.
        T.Reset(2);
        EXPECT_EQ(T.CodeSize, 3);
        EXPECT_EQ(T.FirstFree, 6u);
        // An entry is a prefix code and a pixel. It takes the next free code, so these two become
        // 6 and 7, the second one extending the first.
        T.Add(1, 3);
        T.Add(6, 0);
        EXPECT_EQ(T.Find(1, 3), 6);
        EXPECT_EQ(T.Find(6, 0), 7);
        // The pair is ordered: (1, 3) is in the table and (3, 1) is not.
        EXPECT_EQ(T.Find(3, 1), -1);
        // NextCode is 8 now, yet codes stay at 3 bits. The table runs one entry ahead of the
        // reader, so it widens one entry later than DecodeLzw does.
        EXPECT_EQ(T.CodeSize, 3);
        T.Add(0, 0);
        EXPECT_EQ(T.CodeSize, 4); // NextCode 9 no longer fits in 3 bits
        // Each new entry extends the one before it, so no pair occurs twice. The last is prefix
        // 4094 with pixel 1, which gets code 4095.
        while (!T.Full)
            T.Add(T.NextCode - 1, 1);
        EXPECT_EQ(T.NextCode, 4096u);
        EXPECT_EQ(T.CodeSize, 12);
        EXPECT_EQ(T.Find(4094, 1), 4095);
        T.Reset(2);
        // An old entry found after a reset would make the encoder write a code that the reader has
        // not defined yet.
        EXPECT_EQ(T.Find(1, 3), -1);
        EXPECT_EQ(T.Find(4094, 1), -1);
        EXPECT_FALSE(T.Full);
    }
}

TEST(GifFile, ByteArraysCheckBoundsAndMemory)
{
    // Half the range of size_t is more than the system can provide, so the allocation fails
    // without using any memory.
    const std::size_t Huge = std::size_t(-1) / 2;
    EXPECT_EQ(MessageOf<ENotEnoughMemory>([&] { TBigByteArray A(Huge); }),
              "error in TBigByteArray.create: Not enough contiguous memory available\r\n"
              " requested memory block: " +
                  std::to_string(Huge) + " bytes");

    TBigByteArray A(3);
    // Indexes run from 1 to Size. Element 2 is not set, and the check below expects it to read as
    // 0.
    A.Set(1, 7);
    A.Set(3, 9);
    TBigByteArray B = A; // a deep copy
    B.Set(1, 1);
    EXPECT_EQ(A.Get(1), 7);
    EXPECT_EQ(A.Get(2), 0);
    EXPECT_EQ(A.Get(3), 9);
    EXPECT_EQ(MessageOf<EIndexOutOfBounds>([&] { A.Get(0); }), "Dynamic array index out of bounds");
    TBigByteArray Moved = std::move(B);
    EXPECT_EQ(Moved.Get(1), 1);
    EXPECT_EQ(B.Size(), 0u); // a moved-from array is empty, not dangling
    EXPECT_THROW(B.Get(1), EIndexOutOfBounds);
    EXPECT_THROW(A.Get(4), EIndexOutOfBounds);
    EXPECT_THROW(A.Set(4, 0), EIndexOutOfBounds);

    TByteArray2D P(3, 2);
    P.Set(3, 2, 5);
    // For (3, 2) in a width of 3 that is byte 6 counted from 1, so Data()[5].
    EXPECT_EQ(P.Data()[3 + 1 * 3 - 1], 5); // byte x + (y - 1) * width
    // The four pairs are one step outside a 3 x 2 array on the left, right, top and bottom.
    for (auto [X, Y] : {std::pair{0, 1}, {4, 1}, {1, 0}, {1, 3}})
        EXPECT_THROW(P.Get(X, Y), EIndexOutOfBounds) << X << "," << Y;

    TGifBitmap Bmp(2, 2);
    // The bitmap counts from 0, so column 2 is the first one outside a width of 2.
    EXPECT_THROW(Bmp.Pixel(2, 0), EIndexOutOfBounds);
    EXPECT_THROW(TByteArray2D(-1, 2), std::invalid_argument);
}

TEST(GifFile, FileStreamAndStringHoldTheSameBytes)
{
    TempDir Dir;
    TGifFile F;
    F.AddImage(MakeTable(16), ChartPixels(120, 80, 16));
    const std::string S = F.WriteToString();
    EXPECT_EQ(F.WriteToString(), S); // each write encodes again, to the same result
    TGifFile Copy = F;
    F.AddImage(MakeTable(2), FlatPixels(3, 3, 1));
    EXPECT_EQ(Copy.WriteToString(), S); // a copy keeps its own images
    EXPECT_EQ(F.ImageCount(), 2u);
    // Assignment replaces the two images of F with the single one of Copy, so the writes below
    // must give S again.
    F = Copy;

    std::ostringstream Stream;
    F.WriteToStream(Stream);
    EXPECT_EQ(Stream.str(), S);

    const fs::path Target = Dir.Path / "chart.gif";
    {
        // The stream is a temporary and closes at the end of the statement, so the old text is on
        // disk before WriteToFile starts.
        std::ofstream(Target) << "an older, longer file that must be replaced entirely";
    }
    F.WriteToFile(Target);
    EXPECT_EQ(ReadFile(Target), S);
    // Only the target may remain in the folder, with no temporary file beside it.
    EXPECT_EQ(Dir.Names(), std::vector<std::string>{"chart.gif"});

    // The stream was never opened, so writing to it fails, and the failure must come out as an
    // exception.
    std::ofstream Closed;
    EXPECT_THROW(F.WriteToStream(Closed), std::ios_base::failure);
}

TEST(GifFile, FailedWritesLeaveNoStrayOrHalfFile)
{
    TempDir Dir;
    TGifFile Good;
    Good.AddImage(MakeTable(2), FlatPixels(4, 4, 1));

    // Into a folder that does not exist.
    EXPECT_THROW(Good.WriteToFile(Dir.Path / "missing" / "a.gif"), fs::filesystem_error);
    // The missing folder must not be created either.
    EXPECT_TRUE(Dir.Names().empty());

    // Over a folder: the rename fails, the folder stays, the temporary file goes.
    fs::create_directory(Dir.Path / "taken.gif");
    EXPECT_THROW(Good.WriteToFile(Dir.Path / "taken.gif"), fs::filesystem_error);
    EXPECT_EQ(Dir.Names(), std::vector<std::string>{"taken.gif"});
    EXPECT_TRUE(fs::is_directory(Dir.Path / "taken.gif"));

    // An image with no pixels cannot be encoded: the old file is kept as it was.
    const fs::path Old = Dir.Path / "old.gif";
    Good.WriteToFile(Old);
    const std::string Before = ReadFile(Old);
    TGifFile Empty;
    // Adding an image of width 0 succeeds; the error comes only when writing asks for its first
    // pixel.
    Empty.AddImage(MakeTable(2), TByteArray2D(0, 5));
    EXPECT_THROW(Empty.WriteToFile(Old), EIndexOutOfBounds);
    EXPECT_EQ(ReadFile(Old), Before);
    // The folder from the previous step is still there, so these two names are all that may be
    // listed.
    EXPECT_EQ(Dir.Names(), (std::vector<std::string>{"old.gif", "taken.gif"}));
}

TEST(GifFile, SaveBitmapAsGifWritesTheGatheredPicture)
{
    TempDir Dir;
    TGifBitmap B(9, 4, 0xFFFFFFFFu);
    // Puts a blue pixel in each column, in rows 0, 1, 2, 3 and then from 0 again, on the white
    // ground.
    for (int X = 0; X < 9; ++X)
        B.SetPixel(X, X % 4, 0xFF0000FFu);
    B.SetPixel(8, 3, 0xFF00FF00u);
    SaveBitmapAsGif(B, Dir.Path / "b.gif");
    const TReadFile R = ReadGif(ReadFile(Dir.Path / "b.gif"));
    // Three colours are padded to a table of 16, which gives 0xB3.
    EXPECT_EQ(R.Flags, 0xB3);
    ASSERT_EQ(R.Images.size(), 1u);
    // white first seen at (1,0), blue at (0,0): blue is 0, white 1, green 2
    EXPECT_EQ(std::vector<std::uint8_t>(R.GlobalTable.begin(), R.GlobalTable.begin() + 9),
              (std::vector<std::uint8_t>{0, 0, 255, 255, 255, 255, 0, 255, 0}));
    EXPECT_EQ(R.Images[0].Pixels[0], 0);
    EXPECT_EQ(R.Images[0].Pixels[1], 1);
    // Index 35 is 3 * 9 + 8, the bottom right pixel that was set to green.
    EXPECT_EQ(R.Images[0].Pixels[35], 2);
}
