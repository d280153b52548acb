// Every file the writer makes must decode to the same pixels in decoders that are not
// ours: PIL (Debian python3-pil) and gif2rgb (Debian giflib-tools).

#include "draw/gifunit.h"
#include "tests/gif/gifcheck.h"
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// Handed to posix_spawn so that a child program sees the same environment as the test.
extern char** environ;

using namespace orna;
using namespace orna::giftest;
namespace fs = std::filesystem;

namespace
{

/// Runs a program without a shell; its output goes nowhere. Returns the exit code, -1 if it could
/// not run.
int Run(const std::vector<std::string>& Args)
{
    // The pointers borrow the strings in Args, which outlive the call. The const_cast only meets
    // the signature of posix_spawn, which does not change the arguments.
    std::vector<char*> Argv;
    for (const std::string& A : Args)
        Argv.push_back(const_cast<char*>(A.c_str()));
    // The argument list must end in a null pointer.
    Argv.push_back(nullptr);
    posix_spawn_file_actions_t Actions;
    posix_spawn_file_actions_init(&Actions);
    posix_spawn_file_actions_addopen(&Actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&Actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t Pid;
    // posix_spawn does not search PATH, so the first argument has to be a path to the program;
    // OnPath supplies such paths. The error comes back as the return value, not through errno.
    const int Error = posix_spawn(&Pid, Argv[0], &Actions, nullptr, Argv.data(), environ);
    // Destroyed before the error test, so the actions are released whether or not the program
    // started.
    posix_spawn_file_actions_destroy(&Actions);
    if (Error != 0)
        return -1;
    int Status = 0;
    if (waitpid(Pid, &Status, 0) != Pid)
        return -1;
    // A program ended by a signal also gives -1, which no exit code from 0 to 255 can be mistaken
    // for.
    return WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
}

/// Every executable called Name along PATH, in order, each file once.
std::vector<std::string> OnPath(const std::string& Name)
{
    std::vector<std::string> Found;
    std::set<fs::path> Seen;
    const char* Path = std::getenv("PATH");
    std::stringstream Dirs(Path ? Path : "");
    std::string Dir;
    while (std::getline(Dirs, Dir, ':')) {
        // By the PATH convention an empty entry means the current directory.
        const fs::path Candidate = fs::path(Dir.empty() ? "." : Dir) / Name;
        std::error_code Ec;
        const fs::path Real = fs::canonical(Candidate, Ec);
        // The order of the tests matters: a path enters Seen only after it has resolved and proved
        // executable. Two PATH entries that lead to one file through links give one result, listed
        // under the first path that reached it.
        if (Ec || access(Candidate.c_str(), X_OK) != 0 || !Seen.insert(Real).second)
            continue;
        Found.push_back(Candidate.string());
    }
    return Found;
}

/// The first python3 on PATH that can import PIL (a version manager's python3 may come
/// first on PATH without it), or the reason there is none.
const std::string& PythonWithPil(std::string& Why)
{
    // The search starts a Python process per candidate, so its outcome, good or bad, is kept for
    // the rest of the test process. The returned reference stays valid because it names a static
    // string.
    static std::string Python;
    static std::string Reason;
    static bool Looked = false;
    if (!Looked) {
        Looked = true;
        const std::vector<std::string> All = OnPath("python3");
        for (const std::string& P : All)
            if (Run({P, "-c", "import PIL.Image"}) == 0) {
                Python = P;
                break;
            }
        if (Python.empty()) {
            Reason =
                All.empty() ? "no python3 on PATH" : "no python3 on PATH can import PIL (tried";
            // Lists the candidates that were tried, so the message ends like "(tried
            // /usr/bin/python3); install ...". With no candidate there is no list and no bracket
            // to close.
            for (const std::string& P : All)
                Reason += " " + P;
            if (!All.empty())
                Reason += ")";
            Reason += "; install Debian's python3-pil (./orna.sh installs it)";
        }
    }
    Why = Reason;
    return Python;
}

using orna::test::ReadFile;

// One decoded picture, with three bytes per pixel and rows from the top without padding.
struct TFrame {
    int Width = 0, Height = 0;
    std::vector<std::uint8_t> Rgb;
    /// Rows 0..H-1, columns 0..W-1 of the frame.
    std::vector<std::uint8_t> Region(int W, int H) const
    {
        std::vector<std::uint8_t> Out;
        // Clipped to the frame, so a frame smaller than asked for yields fewer bytes and the
        // comparison in the test fails instead of reading past the end.
        for (int Y = 0; Y < H && Y < Height; ++Y) {
            const auto Row = Rgb.begin() + std::ptrdiff_t(Y) * Width * 3;
            Out.insert(Out.end(), Row, Row + std::min(W, Width) * 3);
        }
        return Out;
    }
};

// Runs the script and reads back its output file. A missing tool or a failed run marks the test as
// failed here, so callers can simply skip their checks when they get nullopt.
std::optional<std::vector<TFrame>> DecodeWithPil(const fs::path& Gif)
{
    std::string Why;
    const std::string& Python = PythonWithPil(Why);
    if (Python.empty()) {
        ADD_FAILURE() << Why;
        return std::nullopt;
    }
    // The output lies beside the GIF, inside the fixture's folder, and goes away with it.
    const fs::path Out = Gif.string() + ".pil";
    if (Run({Python, ORNA_GIF_TO_RGB_SCRIPT, Gif.string(), Out.string()}) != 0) {
        ADD_FAILURE() << "PIL could not decode " << Gif;
        return std::nullopt;
    }
    const std::string Raw = ReadFile(Out);
    std::vector<TFrame> Frames;
    // Each record is a width and a height of 4 bytes each, then width * height * 3 colour bytes: a
    // 13 x 7 frame takes 8 + 273 = 281 bytes.
    for (std::size_t Pos = 0; Pos + 8 <= Raw.size();) {
        TFrame F;
        std::uint32_t Size[2];
        std::memcpy(Size, Raw.data() + Pos, 8); // little-endian, as this machine
        F.Width = int(Size[0]);
        F.Height = int(Size[1]);
        Pos += 8;
        const std::size_t N = std::size_t(F.Width) * std::size_t(F.Height) * 3;
        // A frame cut short is dropped with all that follows; the tests notice it through the
        // number of frames.
        if (Pos + N > Raw.size())
            break;
        F.Rgb.assign(Raw.begin() + std::ptrdiff_t(Pos), Raw.begin() + std::ptrdiff_t(Pos + N));
        Pos += N;
        Frames.push_back(std::move(F));
    }
    return Frames;
}

/// The whole screen as gif2rgb paints it, RGB bytes.
std::optional<std::vector<std::uint8_t>> DecodeWithGiflib(const fs::path& Gif)
{
    const std::vector<std::string> Tool = OnPath("gif2rgb");
    if (Tool.empty()) {
        ADD_FAILURE() << "gif2rgb not found on PATH; install Debian's giflib-tools";
        return std::nullopt;
    }
    const fs::path Out = Gif.string() + ".rgb";
    // The option -1 makes gif2rgb write one file of interleaved RGB bytes instead of a file per
    // colour. That file has no header, so a wrong screen size shows only as a difference in the
    // bytes.
    if (Run({Tool.front(), "-1", "-o", Out.string(), Gif.string()}) != 0) {
        ADD_FAILURE() << "gif2rgb could not decode " << Gif;
        return std::nullopt;
    }
    const std::string Raw = ReadFile(Out);
    return std::vector<std::uint8_t>(Raw.begin(), Raw.end());
}

// Gives each test a folder of its own for the GIF files and for what the decoders write next to
// them.
class GifDecode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        std::random_device R;
        // Two random numbers in the name keep test processes that run at the same time apart.
        Dir = fs::temp_directory_path() /
              ("orna-gifdecode-" + std::to_string(R()) + std::to_string(R()));
        fs::create_directories(Dir);
    }
    void TearDown() override { fs::remove_all(Dir); }
    fs::path Dir;
};

} // namespace

TEST_F(GifDecode, SingleImagesDecodeToTheirPixels)
{
    struct Case {
        const char* Name;
        int Colors;
        TByteArray2D Pixels;
    };
    // The sizes include a single pixel, one row, one column and large pictures. Noise fills the
    // code table quickly, while flat pictures make long strings and few codes.
    const Case Cases[] = {
        {"noise2_1x1", 2, RandomPixels(1, 1, 2, 1)},
        {"noise2_13x7", 2, RandomPixels(13, 7, 2, 2)},
        {"noise2_640x480", 2, RandomPixels(640, 480, 2, 3)},
        {"noise16_257x3", 16, RandomPixels(257, 3, 16, 4)},
        {"noise16_640x480", 16, RandomPixels(640, 480, 16, 5)},
        {"noise256_1x1", 256, RandomPixels(1, 1, 256, 6)},
        {"noise256_500x333", 256, RandomPixels(500, 333, 256, 7)},
        {"noise16_1x3000", 16, RandomPixels(1, 3000, 16, 8)},
        {"flat2_2000x1", 2, FlatPixels(2000, 1, 1)},
        {"flat16_500x500", 16, FlatPixels(500, 500, 15)},
        {"flat256_1200x900", 256, FlatPixels(1200, 900, 200)},
        {"chart16_640x480", 16, ChartPixels(640, 480, 16)},
        {"chart256_301x199", 256, ChartPixels(301, 199, 256)},
    };
    for (const Case& C : Cases) {
        SCOPED_TRACE(C.Name);
        const TGifColorTable Table = MakeTable(C.Colors);
        const fs::path Gif = Dir / (std::string(C.Name) + ".gif");
        TGifFile F;
        F.AddImage(Table, C.Pixels);
        F.WriteToFile(Gif);
        const std::vector<std::uint8_t> Want = ExpectedRgb(Table, C.Pixels);

        if (const auto Frames = DecodeWithPil(Gif)) {
            // This has to stop the test rather than only record a failure, since front() on an
            // empty list is undefined.
            ASSERT_EQ(Frames->size(), 1u);
            EXPECT_EQ(Frames->front().Width, C.Pixels.Width());
            EXPECT_EQ(Frames->front().Height, C.Pixels.Height());
            EXPECT_TRUE(Frames->front().Rgb == Want) << "PIL decodes other pixels";
        }
        if (const auto Rgb = DecodeWithGiflib(Gif)) {
            EXPECT_TRUE(*Rgb == Want) << "gif2rgb decodes other pixels";
        }
    }
}

TEST_F(GifDecode, GatheredBitmapDecodesToItsColours)
{
    // Five colours padded to a table of 16 whose unused entries are black.
    const std::uint32_t Colors[] = {0xFFFFFF, 0x000000, 0xFF0000, 0x00A000, 0x1020F0};
    TGifBitmap B(211, 97);
    std::mt19937 Rng(42);
    // The picture is made of cells of 20 x 10 pixels in diagonal colour steps, with about one
    // pixel in seven moved on to the next colour. Pixel (45, 12) has 2 + 1 = 3, so it is 0x00A000,
    // or 0x1020F0 if moved.
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X)
            B.SetPixel(X, Y, 0xFF000000u | Colors[(X / 20 + Y / 10 + (Rng() % 7 == 0)) % 5]);
    const fs::path Gif = Dir / "gathered.gif";
    SaveBitmapAsGif(B, Gif);

    std::vector<std::uint8_t> Want;
    for (int Y = 0; Y < B.Height(); ++Y)
        for (int X = 0; X < B.Width(); ++X) {
            // The expected bytes come from the bitmap itself, not from the gathered table, so an
            // error in numbering the colours would show as well as one in encoding.
            const TGifColor C = GifColorFromRgb(B.Pixel(X, Y));
            Want.insert(Want.end(), {C.Red, C.Green, C.Blue});
        }
    if (const auto Frames = DecodeWithPil(Gif)) {
        ASSERT_EQ(Frames->size(), 1u);
        EXPECT_TRUE(Frames->front().Rgb == Want);
    }
    if (const auto Rgb = DecodeWithGiflib(Gif)) {
        EXPECT_TRUE(*Rgb == Want);
    }
}

TEST_F(GifDecode, EveryImageOfAFileDecodesWithItsOwnTable)
{
    // The first image keeps to indexes 0..3 so that gif2rgb (below) stays inside the last table.
    const TByteArray2D First = ChartPixels(120, 40, 4);
    const TByteArray2D Second = RandomPixels(50, 90, 4, 9);
    // Same indexes, other colours: only a decoder using the local table gets them right.
    TGifColorTable Local = MakeTable(4);
    // Gives (250, 0, 99), (190, 20, 99), (130, 40, 99) and (70, 60, 99), none of which is in the
    // table of 16 that the first image uses.
    for (int I = 0; I < 4; ++I)
        Local.Entries[std::size_t(I)] = {std::uint8_t(250 - I * 60), std::uint8_t(I * 20), 99};
    TGifFile F;
    // The order matters: the first image supplies the global table, and the second gets a local
    // one.
    F.AddImage(MakeTable(16), First);
    F.AddImage(Local, Second);
    const fs::path Gif = Dir / "two.gif";
    F.WriteToFile(Gif);

    const std::vector<std::uint8_t> WantFirst = ExpectedRgb(MakeTable(16), First);
    const std::vector<std::uint8_t> WantSecond = ExpectedRgb(Local, Second);
    if (const auto Frames = DecodeWithPil(Gif)) {
        ASSERT_EQ(Frames->size(), 2u);
        // PIL gives the frame the size of the screen, 120 wide from the first image and 90 high
        // from the second, so the checks below cut out the region of each image.
        EXPECT_EQ((*Frames)[0].Width, 120);
        EXPECT_EQ((*Frames)[0].Height, 90);
        EXPECT_TRUE((*Frames)[0].Region(120, 40) == WantFirst);
        EXPECT_TRUE((*Frames)[1].Region(50, 90) == WantSecond);
    }
    // gif2rgb paints the indexes of both images on one screen of the background index 0,
    // then colours the whole screen through the last table it read.
    if (const auto Rgb = DecodeWithGiflib(Gif)) {
        // Rebuilds that screen by painting the images in file order. The second covers the left 50
        // columns of the first, and places neither image reaches keep index 0. Set and Get count
        // from 1, hence the loop bounds.
        TByteArray2D Screen = FlatPixels(120, 90, 0);
        for (const TByteArray2D* Image : {&First, &Second})
            for (int Y = 1; Y <= Image->Height(); ++Y)
                for (int X = 1; X <= Image->Width(); ++X)
                    Screen.Set(X, Y, Image->Get(X, Y));
        EXPECT_TRUE(*Rgb == ExpectedRgb(Local, Screen));
    }
}
