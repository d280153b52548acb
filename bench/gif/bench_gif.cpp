// GIF encoding speed. gif_vs_pil.py runs this beside Debian's python3-pil GIF writer
// on the same indexed pixels (written out with --write-pixels=DIR) and prints the ratio.

#include "draw/gifunit.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <string>

using namespace orna;

namespace
{

// Measures GIF encoding on two fixed 16-colour pictures of Side x Side pixels, one of noise and
// one drawn like a chart. Picture builds both on its first call and hands out the same arrays to
// the benchmarks and to WritePixels, and Palette16 gives their indexes colours. The benchmarks
// time a whole encode, the two code searches, and the step back from 32-bit pixels to indexes.
// With --write-pixels=DIR, main writes the pictures out for another encoder and runs no benchmark.
constexpr int Side = 2048;

/// A small fixed generator, so the pictures are the same on every machine.
struct TXorShift {
    // Must not be 0: the shifts and xors in Next would then return 0 forever. From any other value
    // they never reach 0.
    std::uint64_t State = 0x9E3779B97F4A7C15ull;
    std::uint32_t Next()
    {
        State ^= State << 13;
        State ^= State >> 7;
        State ^= State << 17;
        return std::uint32_t(State >> 32);
    }
};

// The order matters to Chart16, which draws by index: 0 is the white ground, 1 the black of lines
// and text, 2 the grey grid and 3 to 8 the bars.
TGifColorTable Palette16()
{
    static const std::uint32_t Rgb[16] = {
        0xFFFFFF, 0x000000, 0xC0C0C0, 0xFF0000, 0x00A000, 0x0000FF, 0xFFC000, 0x00C0C0,
        0x800080, 0x808080, 0x804000, 0xFF80FF, 0x80FF80, 0x8080FF, 0x400000, 0x004040};
    TGifColorTable T;
    T.Count = 16;
    for (int I = 0; I < 16; ++I)
        T.Entries[std::size_t(I)] = GifColorFromRgb(Rgb[I]);
    return T;
}

TByteArray2D Noise16()
{
    TByteArray2D P(Side, Side);
    TXorShift Rng;
    // The top four bits give 0 to 15, so each index has an entry in Palette16.
    for (std::size_t I = 0; I < P.Size(); ++I)
        P.Data()[I] = std::uint8_t(Rng.Next() >> 28);
    return P;
}

/// A histogram page as the graphs draw it: white ground, axes, dashed grid lines, bars in
/// six colours (some hatched), a legend and blocks of small text.
TByteArray2D Chart16()
{
    TByteArray2D P(Side, Side);
    std::uint8_t* D = P.Data();
    // Paints X0 to X1 - 1 and Y0 to Y1 - 1, clipped to the picture. The outer max keeps an empty
    // width at 0; a negative one would turn into a huge size_t for memset.
    auto Fill = [&](int X0, int Y0, int X1, int Y1, std::uint8_t C) {
        for (int Y = std::max(Y0, 0); Y < std::min(Y1, Side); ++Y)
            std::memset(D + std::size_t(Y) * Side + std::size_t(std::max(X0, 0)), C,
                        std::size_t(std::max(0, std::min(X1, Side) - std::max(X0, 0))));
    };
    auto Put = [&](int X, int Y, std::uint8_t C) {
        if (X >= 0 && X < Side && Y >= 0 && Y < Side)
            D[std::size_t(Y) * Side + std::size_t(X)] = C;
    };
    const int Left = 200, Bottom = 1700, Top = 150, Right = 1950;
    // Dashes are 8 pixels on and 8 off. The bars come later and cover the grid.
    for (int Y = Bottom; Y > Top; Y -= 100) // dashed grid
        for (int X = Left; X < Right; ++X)
            if (X / 8 % 2 == 0)
                Put(X, Y, 2);
    const int Bars = 11;
    for (int B = 0; B < Bars; ++B) {
        const int X0 = Left + 40 + B * 155, X1 = X0 + 110;
        // Heights run from 150 to 1499, so no bar rises above Top. Bar 4, for example, gets 150 +
        // 1492 % 1350 = 292.
        const int Height = 150 + (B * 373) % 1350;
        // Six colours in turn, so bar 6 is back at index 3; the legend below uses the same 3 + L.
        const std::uint8_t C = std::uint8_t(3 + B % 6);
        Fill(X0, Bottom - Height, X1, Bottom, C);
        Fill(X0, Bottom - Height, X1, Bottom - Height + 3, 1); // outline
        Fill(X0, Bottom - Height, X0 + 3, Bottom, 1);
        Fill(X1 - 3, Bottom - Height, X1, Bottom, 1);
        if (B % 3 == 1) // hatched bar
            for (int Y = Bottom - Height + 3; Y < Bottom; ++Y)
                for (int X = X0 + 3; X < X1 - 3; ++X)
                    if ((X + Y) % 16 < 2)
                        Put(X, Y, 1);
    }
    Fill(Left - 4, Top, Left, Bottom + 4, 1); // axes
    Fill(Left - 4, Bottom, Right, Bottom + 4, 1);
    TXorShift Rng;
    auto Text = [&](int X0, int Y0, int Chars) { // 12 x 20 glyphs of random strokes
        for (int Ch = 0; Ch < Chars; ++Ch)
            for (int Stroke = 0; Stroke < 6; ++Stroke) {
                // Offsets of up to 9 and 17 plus a stroke 3 pixels long make the 12 x 20 glyph.
                // All text draws from one Rng, so adding or reordering Text calls changes the
                // picture and the GIF sizes measured on it.
                const int X = X0 + Ch * 14 + int(Rng.Next() % 10), Y = Y0 + int(Rng.Next() % 18);
                for (int L = 0; L < 6; ++L)
                    Put(X + (Stroke % 2 ? L / 2 : 0), Y + (Stroke % 2 ? 0 : L / 2), 1);
            }
    };
    for (int Y = Bottom; Y > Top; Y -= 100)
        Text(Left - 90, Y - 10, 4);
    for (int B = 0; B < Bars; ++B)
        Text(Left + 50 + B * 155, Bottom + 20, 6);
    Text(700, 60, 40);            // title
    for (int L = 0; L < 6; ++L) { // legend
        Fill(300 + L * 280, 1850, 340 + L * 280, 1890, std::uint8_t(3 + L));
        Text(350 + L * 280, 1860, 12);
    }
    return P;
}

const TByteArray2D& Picture(int Which)
{
    static const TByteArray2D Noise = Noise16();
    static const TByteArray2D Chart = Chart16();
    return Which == 0 ? Noise : Chart;
}

/// What a caller pays: a new file, the image copied in, the whole file written to memory.
void BM_EncodeGif(benchmark::State& State)
{
    // Fetched before the loop, so building the pictures is not timed.
    const TByteArray2D& Pixels = Picture(int(State.range(0)));
    const TGifColorTable Table = Palette16();
    std::size_t Bytes = 0;
    for (auto _ : State) {
        TGifFile File;
        File.AddImage(Table, Pixels);
        const std::string Out = File.WriteToString();
        Bytes = Out.size();
        benchmark::DoNotOptimize(Out.data());
    }
    State.SetLabel(State.range(0) == 0 ? "noise16" : "chart16");
    State.counters["gif_bytes"] = double(Bytes);
    // Counts the pixels read, one byte each, not the GIF bytes written: 4,194,304 per iteration.
    State.SetBytesProcessed(std::int64_t(State.iterations()) * std::int64_t(Pixels.Size()));
}
BENCHMARK(BM_EncodeGif)->Arg(0)->Arg(1)->ArgName("picture")->Unit(benchmark::kMillisecond);

/// The plain code-table search beside the hashed one, on a picture small enough for it.
void BM_EncodeSearch(benchmark::State& State)
{
    TByteArray2D Pixels(256, 256);
    // Takes the first 65,536 bytes, 32 full rows of the noise, and rewraps them as 256 rows; noise
    // has no shape to lose by it.
    std::memcpy(Pixels.Data(), Picture(0).Data(), Pixels.Size());
    const TCodeSearch Search = State.range(0) == 0 ? TCodeSearch::csHashed : TCodeSearch::csLinear;
    TGifFile File;
    File.SetCodeSearch(Search);
    File.AddImage(Palette16(), Pixels);
    // Only the writing is timed here; unlike in BM_EncodeGif, the file and its image are set up
    // once.
    for (auto _ : State)
        benchmark::DoNotOptimize(File.WriteToString());
    State.SetLabel(State.range(0) == 0 ? "hashed noise16 256x256" : "linear noise16 256x256");
}
BENCHMARK(BM_EncodeSearch)->Arg(0)->Arg(1)->ArgName("linear")->Unit(benchmark::kMillisecond);

/// Turning a drawn 32-bit picture into table and indexes, before encoding.
void BM_GatherBitmapColors(benchmark::State& State)
{
    const TByteArray2D& Chart = Picture(1);
    const TGifColorTable Table = Palette16();
    TGifBitmap Bitmap(Side, Side);
    for (int Y = 0; Y < Side; ++Y)
        for (int X = 0; X < Side; ++X) {
            // Turns the indexes back into opaque colours, the reverse of what the loop below
            // times.
            const TGifColor C = Table.Entries[Chart.Data()[std::size_t(Y) * Side + std::size_t(X)]];
            Bitmap.ScanLine(Y)[X] =
                0xFF000000u | std::uint32_t(C.Red) << 16 | std::uint32_t(C.Green) << 8 | C.Blue;
        }
    for (auto _ : State) {
        TGifColorTable T;
        TByteArray2D P;
        GatherBitmapColors(Bitmap, T, P);
        benchmark::DoNotOptimize(P.Data());
    }
    State.SetLabel("chart16 2048x2048");
}
BENCHMARK(BM_GatherBitmapColors)->Unit(benchmark::kMillisecond);

/// --write-pixels=DIR: the pictures as raw indexes, the palette, and our GIF of each.
int WritePixels(const std::string& Dir)
{
    // The palette is three bytes per entry, red, green, blue, and each .raw file one byte per
    // pixel, row by row with no header. Dir must exist, as ofstream creates no directories.
    const TGifColorTable Table = Palette16();
    std::ofstream Pal(Dir + "/palette.rgb", std::ios::binary);
    for (int I = 0; I < Table.Count; ++I)
        Pal.put(char(Table.Entries[std::size_t(I)].Red))
            .put(char(Table.Entries[std::size_t(I)].Green))
            .put(char(Table.Entries[std::size_t(I)].Blue));
    for (int Which = 0; Which < 2; ++Which) {
        const std::string Name = Which == 0 ? "noise16" : "chart16";
        const TByteArray2D& Pixels = Picture(Which);
        std::ofstream(Dir + "/" + Name + ".raw", std::ios::binary)
            .write(reinterpret_cast<const char*>(Pixels.Data()), std::streamsize(Pixels.Size()));
        TGifFile File;
        File.AddImage(Table, Pixels);
        File.WriteToFile(Dir + "/" + Name + ".gif");
    }
    return Pal ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Looked for before benchmark::Initialize, since the library does not know this flag and
    // ReportUnrecognizedArguments would end the run on it.
    const std::string Flag = "--write-pixels=";
    for (int I = 1; I < argc; ++I)
        if (std::strncmp(argv[I], Flag.c_str(), Flag.size()) == 0)
            return WritePixels(argv[I] + Flag.size());
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
