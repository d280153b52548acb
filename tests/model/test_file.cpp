#include "model/eiadef.h"
#include "model/filebuffer.h"
#include "model/filer.h"
#include "model/parallelload.h"
#include "model/shell.h"

#include "bench/generate.h"
#include "tests/model/savecheck.h"
#include "tests/sanitizers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sched.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace orna;
namespace fs = std::filesystem;

namespace
{

std::string Hex(std::string_view bytes)
{
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) {
            out += ' ';
        }
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::string Bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values) {
        out += static_cast<char>(v);
    }
    return out;
}

const std::string kMagic = Bytes({0x06, 0x0C}) + "OrnaFile_001";

struct MessageHooks : TShellHooks {
    std::vector<std::string> errors;
    int starts = 0;
    int ends = 0;
    void ShowError(const std::string& Text) override { errors.push_back(Text); }
    void ProgressStart(int) override { ++starts; }
    void ProgressEnd() override { ++ends; }
};

/// Loads bytes with the messages captured.
struct Loaded {
    TEIA eia;
    bool error = false;
    MessageHooks hooks;
    explicit Loaded(std::string_view bytes, const std::string& name = "/data/x.orn")
    {
        SetShellHooks(&hooks);
        eia.LoadFromBytes(bytes, name, error);
        SetShellHooks(nullptr);
    }
};

TEIA* WorkedExample()
{
    auto* eia = new TEIA;
    eia->Code = "E1";
    eia->Title = "Dam";
    eia->Description = {"Line"};
    auto* option = new TOption;
    option->Code = "OP1";
    option->Title = "Opt";
    auto* c = new TComponent(ctPC);
    c->Title = "Water";
    c->Code = "PC1";
    const int scores[] = {2, -1, 2, 2, 3};
    for (int i = 1; i <= 5; ++i) {
        c->Scores[i] = scores[i - 1];
    }
    option->Components.AddSorted(c);
    eia->Options.Add(option);
    return eia;
}

using TempDir = savecheck::Folder;

std::string ReadFile(const fs::path& p)
{
    std::string bytes;
    EXPECT_TRUE(ReadWholeFile(p.string(), bytes));
    return bytes;
}

} // namespace

TEST(FileFormat, WorkedExampleIsExact)
{
    std::unique_ptr<TEIA> eia(WorkedExample());
    const std::string bytes = eia->SaveToBytes();
    const std::string expected =
        Bytes({0x01}) + kMagic +
        Bytes({0x06, 0x02, 'E',  '1',  0x06, 0x03, 'D',  'a',  'm',  0x02, 0x01, 0x06,
               0x04, 'L',  'i',  'n',  'e',  0x02, 0x01, 0x06, 0x03, 'O',  'P',  '1',
               0x06, 0x03, 'O',  'p',  't',  0x02, 0x00, 0x02, 0x01, 0x02, 0x00, 0x06,
               0x05, 'W',  'a',  't',  'e',  'r',  0x06, 0x03, 'P',  'C',  '1',  0x02,
               0x00, 0x02, 0x02, 0x02, 0xFF, 0x02, 0x02, 0x02, 0x02, 0x02, 0x03, 0x00});
    EXPECT_EQ(bytes.size(), 75u);
    EXPECT_EQ(Hex(bytes), Hex(expected));

    Loaded back(bytes);
    EXPECT_FALSE(back.error);
    EXPECT_TRUE(back.hooks.errors.empty());
    EXPECT_EQ(back.eia.SaveToBytes(), bytes);
    const TComponent& c = *back.eia.Options.Items(0)->Components.Items(0);
    EXPECT_EQ(c.Title.view(), "Water");
    EXPECT_EQ(c.Scores[2], -1);
    EXPECT_EQ(back.eia.Description, TStrings{"Line"});
}

TEST(FileFormat, EmptyAssessmentIs24Bytes)
{
    TEIA eia;
    const std::string bytes = eia.SaveToBytes();
    EXPECT_EQ(Hex(bytes),
              Hex(Bytes({0x01}) + kMagic + Bytes({0x06, 0, 0x06, 0, 0x02, 0, 0x02, 0, 0})));
    Loaded back(bytes);
    EXPECT_FALSE(back.error);
    EXPECT_EQ(back.eia.Options.Count(), 0);
}

TEST(FileFormat, IntegerAndStringForms)
{
    const std::pair<int, std::string> forms[] = {
        {0, Bytes({0x02, 0x00})},
        {127, Bytes({0x02, 0x7F})},
        {-128, Bytes({0x02, 0x80})},
        {-99, Bytes({0x02, 0x9D})},
        {128, Bytes({0x03, 0x80, 0x00})},
        {300, Bytes({0x03, 0x2C, 0x01})},
        {-129, Bytes({0x03, 0x7F, 0xFF})},
        {32767, Bytes({0x03, 0xFF, 0x7F})},
        {-32768, Bytes({0x03, 0x00, 0x80})},
        {32768, Bytes({0x04, 0x00, 0x80, 0x00, 0x00})},
        {100000, Bytes({0x04, 0xA0, 0x86, 0x01, 0x00})},
        {-2147483647 - 1, Bytes({0x04, 0x00, 0x00, 0x00, 0x80})},
    };
    for (const auto& [value, bytes] : forms) {
        TWriter w;
        w.WriteInteger(value);
        EXPECT_EQ(Hex(w.Bytes()), Hex(bytes)) << value;
        TReader r(bytes);
        EXPECT_EQ(r.ReadInteger(), value);
    }
    // Any integer form is accepted where an integer is expected.
    for (const std::string& wide : {Bytes({0x04, 0x02, 0, 0, 0}), Bytes({0x03, 0x02, 0})}) {
        TReader r(wide);
        EXPECT_EQ(r.ReadInteger(), 2);
    }
    TWriter w;
    w.WriteString(std::string(255, 'a'));
    EXPECT_EQ(w.Bytes().substr(0, 2), Bytes({0x06, 0xFF}));
    TWriter longForm;
    longForm.WriteString(std::string(300, 'b'));
    EXPECT_EQ(longForm.Bytes().substr(0, 5), Bytes({0x0C, 0x2C, 0x01, 0x00, 0x00}));
    EXPECT_EQ(longForm.Bytes().size(), 305u);
}

TEST(FileFormat, LongLinesWideIntegersAndLongTextRead)
{
    TEIA eia;
    eia.Description = {std::string(300, 'x'), ""};
    auto* option = new TOption;
    auto* c = new TComponent(ctEO);
    c->Code = "EO1";
    c->Scores[1] = 100000;
    option->Components.AddSorted(c);
    eia.Options.Add(option);
    Loaded back(eia.SaveToBytes());
    ASSERT_FALSE(back.error);
    EXPECT_EQ(back.eia.Description, eia.Description);
    EXPECT_EQ(back.eia.Options.Items(0)->Components.Items(0)->Scores[1], 100000);

    // A score written in the 32-bit form, a 200-character title and a 12-character code
    // in the file: read correctly, the text cut to its bounds.
    const std::string file = Bytes({0x01}) + kMagic + Bytes({0x06, 12}) + "ABCDEFGHIJKL" +
                             Bytes({0x06, 200}) + std::string(200, 't') + Bytes({0x02, 0x00}) +
                             Bytes({0x02, 0x01}) + Bytes({0x06, 0, 0x06, 0, 0x02, 0, 0x02, 1}) +
                             Bytes({0x04, 0x01, 0, 0, 0}) + // type BE as a 32-bit integer
                             Bytes({0x0C, 3, 0, 0, 0}) + "Owl" + Bytes({0x06, 3}) + "BE1" +
                             Bytes({0x02, 0}) +
                             Bytes({0x04, 2, 0, 0, 0, 0x03, 1, 0, 0x02, 1, 0x02, 1, 0x02, 1}) +
                             Bytes({0x00}) + "trailing bytes are ignored";
    Loaded odd(file);
    ASSERT_FALSE(odd.error);
    EXPECT_EQ(odd.eia.Code.view(), "ABCDEFGH");
    EXPECT_EQ(odd.eia.Title.view(), std::string(150, 't'));
    const TComponent& owl = *odd.eia.Options.Items(0)->Components.Items(0);
    EXPECT_EQ(owl.CompType, ctBE);
    EXPECT_EQ(owl.Title.view(), "Owl");
    EXPECT_EQ(owl.Scores[1], 2);
    EXPECT_EQ(owl.Scores[2], 1);
}

TEST(FileFormat, TypeTakesTheLowByteAndRefusesUnknownTypes)
{
    std::unique_ptr<TEIA> eia(WorkedExample());
    eia->Options.Add(new TOption);
    const std::string good = eia->SaveToBytes();
    struct Case {
        std::string type; // in place of 02 00 at offset 48, in the first option
        int expected;     // -1: refused
    };
    const Case cases[] = {
        {Bytes({0x02, 0x03}), ctEO},
        {Bytes({0x03, 0x02, 0x01}), ctSC}, // 258, low byte 2
        {Bytes({0x04, 0x01, 0, 0, 0x80}), ctBE},
        {Bytes({0x02, 0x04}), -1},
        {Bytes({0x02, 0xFF}), -1},       // -1, low byte 255
        {Bytes({0x03, 0x07, 0x01}), -1}, // 263, low byte 7
    };
    for (const Case& k : cases) {
        std::string bytes = good;
        bytes.replace(48, 2, k.type);
        Loaded back(bytes);
        EXPECT_EQ(back.error, k.expected < 0) << Hex(k.type);
        if (k.expected >= 0) {
            ASSERT_EQ(back.eia.Options.Count(), 2);
            EXPECT_EQ(back.eia.Options.Items(0)->Components.Items(0)->CompType, k.expected);
        } else {
            // Refused like any damage, so that no list or table has to hold it: the
            // option is dropped, and what was read before it stays.
            EXPECT_EQ(back.hooks.errors, std::vector<std::string>{"Error reading the file"});
            EXPECT_EQ(back.eia.Options.Count(), 0);
            EXPECT_EQ(back.eia.Code.view(), "E1");
        }
    }
}

TEST(FileFormat, ComponentsAreReadInOrder)
{
    TEIA eia;
    auto* option = new TOption;
    option->Components.Add(new TComponent(ctPC));
    option->Components.Items(0)->Code = "PC10";
    option->Components.Add(new TComponent(ctPC));
    option->Components.Items(1)->Code = "PC2";
    eia.Options.Add(option);
    Loaded back(eia.SaveToBytes());
    ASSERT_FALSE(back.error);
    const TCompList& comps = back.eia.Options.Items(0)->Components;
    EXPECT_EQ(comps.Items(0)->Code.view(), "PC2");
    EXPECT_EQ(comps.Items(1)->Code.view(), "PC10");
}

TEST(FileFormat, NotAnOrnaFile)
{
    const std::string good = TEIA().SaveToBytes();
    const std::string cases[] = {
        "",
        Bytes({0x02}) + good.substr(1),
        Bytes({0x01}),
        Bytes({0x01, 0x06, 0x0C}) + "OrnaFile_002" + good.substr(15),
        Bytes({0x01, 0x06, 0x0B}) + "OrnaFile_00" + good.substr(15),
        Bytes({0x01, 0x02, 0x05}),
        Bytes({0x01, 0x06, 0x0C}) + "OrnaFile",
    };
    for (const std::string& bytes : cases) {
        Loaded l(bytes, "/home/u/plan.orn");
        EXPECT_TRUE(l.error) << Hex(bytes);
        EXPECT_EQ(l.hooks.errors,
                  std::vector<std::string>{"/home/u/plan.orn is not a valid ORNA file."});
    }
}

TEST(FileFormat, DamagedFilesFailCleanly)
{
    TEIA eia;
    eia.Code = "E1";
    eia.Title = "Three";
    for (int o = 1; o <= 3; ++o) {
        auto* option = new TOption;
        option->Code = "OP" + std::to_string(o);
        for (int k = 0; k < 3; ++k) {
            option->Components.AddSorted(new TComponent(ctBE));
        }
        eia.Options.Add(option);
    }
    const std::string bytes = eia.SaveToBytes();
    // Cut in the middle of the second option: the first one survives.
    TWriter firstOnly;
    eia.Options.Items(0)->WriteTo(firstOnly);
    const std::size_t secondStart = 15 + 4 + 7 + 2 + 2 + firstOnly.Bytes().size();
    Loaded cut(bytes.substr(0, secondStart + 20));
    EXPECT_TRUE(cut.error);
    EXPECT_EQ(cut.hooks.errors, std::vector<std::string>{"Error reading the file"});
    EXPECT_EQ(cut.hooks.starts, cut.hooks.ends);
    EXPECT_EQ(cut.eia.Code.view(), "E1");
    EXPECT_EQ(cut.eia.Title.view(), "Three");
    ASSERT_EQ(cut.eia.Options.Count(), 1);
    EXPECT_EQ(cut.eia.Options.Items(0)->Code.view(), "OP1");

    // Every prefix of a good file is refused with one of the two messages.
    for (std::size_t n = 0; n < bytes.size(); ++n) {
        Loaded l(bytes.substr(0, n));
        EXPECT_TRUE(l.error) << n;
        ASSERT_EQ(l.hooks.errors.size(), 1u) << n;
    }
    // A missing end marker, and a wrong tag where an integer is expected.
    std::string noEnd = bytes;
    noEnd.back() = 0x05;
    EXPECT_TRUE(Loaded(noEnd).error);
    std::string badTag = TEIA().SaveToBytes();
    badTag[19] = 0x06; // the line count's tag
    EXPECT_TRUE(Loaded(badTag).error);
}

TEST(FileFormat, CountsAreNotTrusted)
{
    const std::string head = Bytes({0x01}) + kMagic + Bytes({0x06, 0, 0x06, 0});
    struct Case {
        const char* what;
        std::string bytes;
        bool error;
        int options;
    };
    const Case cases[] = {
        {"line count far beyond the file", head + Bytes({0x04, 0xFF, 0xFF, 0xFF, 0x7F}), true, 0},
        {"string length far beyond the file",
         head + Bytes({0x02, 1, 0x0C, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}), true, 0},
        {"option count far beyond the file", head + Bytes({0x02, 0, 0x04, 0, 0, 0, 0x10, 0}), true,
         0},
        {"negative option count", head + Bytes({0x02, 0, 0x02, 0xFF, 0}), true, 0},
        {"negative line count reads no lines", head + Bytes({0x02, 0xFB, 0x02, 0, 0}), false, 0},
        {"component count far beyond the file",
         head + Bytes({0x02, 0, 0x02, 1, 0x06, 0, 0x06, 0, 0x02, 0, 0x04, 0, 0, 0, 0x40, 0}), true,
         0},
        {"negative component count reads none",
         head + Bytes({0x02, 0, 0x02, 1, 0x06, 0, 0x06, 0, 0x02, 0, 0x02, 0x80, 0}), false, 1},
    };
    for (const Case& k : cases) {
        Loaded l(k.bytes);
        EXPECT_EQ(l.error, k.error) << k.what;
        EXPECT_EQ(l.eia.Options.Count(), k.options) << k.what;
        if (k.error) {
            EXPECT_EQ(l.hooks.errors, std::vector<std::string>{"Error reading the file"}) << k.what;
        }
    }
}

TEST(FileSave, SavesLoadsAndReplacesWithoutStrayFiles)
{
    TempDir dir;
    const std::string path = (dir / "plan.orn").string();
    std::unique_ptr<TEIA> eia(WorkedExample());
    bool error = true;
    eia->SaveToFile(path, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(ReadFile(path), eia->SaveToBytes());

    eia->Title = "Changed";
    eia->SaveToFile(path, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"plan.orn"});

    TEIA loaded;
    loaded.LoadFromFile(path, error);
    EXPECT_FALSE(error);
    EXPECT_EQ(loaded.Title.view(), "Changed");

    // A file that cannot be opened: the flag, and no message.
    MessageHooks hooks;
    SetShellHooks(&hooks);
    TEIA missing;
    missing.LoadFromFile((dir / "nothing.orn").string(), error);
    SetShellHooks(nullptr);
    EXPECT_TRUE(error);
    EXPECT_TRUE(hooks.errors.empty());

    // Saving where no file can be created.
    eia->SaveToFile((dir / "no-such-folder" / "x.orn").string(), error);
    EXPECT_TRUE(error);
    eia->SaveToFile((dir / "").string(), error);
    EXPECT_TRUE(error);
}

TEST(FileSave, FailedWriteLeavesThePreviousFileWhole)
{
    TempDir dir;
    const std::string path = (dir / "plan.orn").string();
    std::unique_ptr<TEIA> small(WorkedExample());
    bool error = true;
    small->SaveToFile(path, error);
    ASSERT_FALSE(error);
    const std::string before = ReadFile(path);

    TEIA big;
    big.Description.assign(200, std::string(200, 'd'));
    // Writes past the file size limit fail for real, as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    big.SaveToFile(path, error);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_TRUE(error);
    EXPECT_EQ(ReadFile(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"plan.orn"});
}

TEST(FileLoad, AFileThatOpensButCannotBeReadIsReported)
{
    // A file too large for memory: it opens, but reading it whole fails. Where the kernel
    // grants any allocation, the read itself would take too long, so the case is skipped.
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = 0;
    if (overcommit >> mode && mode == 1) {
        GTEST_SKIP() << "the kernel grants every allocation";
    }
    TempDir dir;
    const fs::path path = dir / "huge.orn";
    {
        std::ofstream out(path, std::ios::binary);
        out << TEIA().SaveToBytes();
    }
    fs::resize_file(path, std::uintmax_t{1} << 40); // sparse: a terabyte of zeros
    MessageHooks hooks;
    SetShellHooks(&hooks);
    TEIA eia;
    bool error = false;
    eia.LoadFromFile(path.string(), error);
    SetShellHooks(nullptr);
    EXPECT_TRUE(error);
    EXPECT_EQ(hooks.errors, std::vector<std::string>{"Error reading the file " + path.string() +
                                                     ": Not enough memory to read it"});
}

TEST(FileLoad, WhatCannotBeOpenedOrIsNoRegularFileIsRefusedWithTheReason)
{
    TempDir dir;
    fs::create_directory(dir / "folder.orn");
    ASSERT_EQ(::mkfifo((dir / "pipe.orn").c_str(), 0600), 0);
    fs::create_symlink(dir / "gone.orn", dir / "dangling.orn");
    std::ofstream(dir / "plain.orn") << "x";
    const std::pair<std::string, const char*> cases[] = {
        {(dir / "missing.orn").string(), "no such file"},
        {(dir / "dangling.orn").string(), "no such file"},
        {(dir / "plain.orn" / "x.orn").string(), "no such file"},
        {(dir / "folder.orn").string(), "it is a folder"},
        // Opening a FIFO must not wait for a writer.
        {(dir / "pipe.orn").string(), "not a regular file"},
        {"/dev/zero", "not a regular file"},
    };
    for (const auto& [path, why] : cases) {
        MessageHooks hooks;
        SetShellHooks(&hooks);
        TEIA eia;
        bool error = false;
        std::string fault;
        eia.LoadFromFile(path, error, &fault);
        SetShellHooks(nullptr);
        EXPECT_TRUE(error) << path;
        EXPECT_EQ(fault, "Cannot open " + path + ": " + why);
        // The caller shows the reason: the reader's own messages are for files it opened.
        EXPECT_TRUE(hooks.errors.empty()) << path;
        std::string bytes;
        std::string wholeFault;
        EXPECT_FALSE(ReadWholeFile(path, bytes, &wholeFault)) << path;
        EXPECT_EQ(wholeFault, fault);
    }
    // A file that opens leaves the reason empty, whether or not it reads.
    std::string fault = "stale";
    bool error = false;
    TEIA eia;
    eia.LoadFromFile((dir / "plain.orn").string(), error, &fault);
    EXPECT_TRUE(error);
    EXPECT_EQ(fault, "");
}

namespace
{

/// An assessment with what the reader must get right when options are read apart:
/// empty and large options, lists saved out of order, equal unprefixed codes, long
/// lines, wide scores and long titles.
std::unique_ptr<TEIA> Varied(int options, int perOption)
{
    auto eia = std::make_unique<TEIA>();
    eia->Code = "V";
    eia->Title = "Varied";
    std::mt19937 rng(7);
    for (int o = 0; o < options; ++o) {
        auto* option = new TOption;
        option->Code = "OP" + std::to_string(o);
        option->Title = std::string(static_cast<std::size_t>(40 + o * 13 % 120), 'o');
        if (o % 3 == 0) {
            option->Description = {"First line", std::string(300, 'd')};
        }
        const int count = o == 1 ? 0 : perOption + o;
        for (int k = 0; k < count; ++k) {
            const auto type = static_cast<TCompType>(rng() % 4);
            auto* c = new TComponent(type);
            const char* codes[] = {"", "X", "$1F", " 7"};
            c->Code = rng() % 5 == 0 ? std::string(codes[rng() % 4])
                                     : CompTypeCodes[type] + std::to_string(rng() % 50);
            c->Title =
                std::string(static_cast<std::size_t>(rng() % 151), 'a' + static_cast<char>(k % 26));
            if (k % 4 == 0) {
                c->Description = {"Measured " + std::to_string(k), std::string(rng() % 400, 'm')};
            }
            for (int i = 1; i <= 5; ++i) {
                c->Scores[i] = rng() % 9 == 0 ? static_cast<int>(rng() % 100000)
                                              : static_cast<int>(rng() % 7) - 3;
            }
            // Appended as they come, so the saved lists are out of order.
            option->Components.Add(c);
        }
        eia->Options.Add(option);
    }
    return eia;
}

/// What a load leaves: the flag, what reached the shell, and the assessment's bytes.
struct Outcome {
    bool error = false;
    std::vector<std::string> events;
    std::string bytes;
    bool operator==(const Outcome&) const = default;
};

struct EventHooks : TShellHooks {
    std::vector<std::string>* events;
    explicit EventHooks(std::vector<std::string>* e) : events(e) {}
    void ProgressStart(int Max) override { events->push_back("start " + std::to_string(Max)); }
    void ProgressStep() override { events->push_back("step"); }
    void ProgressEnd() override { events->push_back("end"); }
    void ShowError(const std::string& Text) override { events->push_back("error " + Text); }
};

Outcome LoadWith(std::size_t spreadFrom, const std::function<void(TEIA&, bool&)>& load)
{
    Outcome out;
    EventHooks hooks(&out.events);
    SetShellHooks(&hooks);
    SetSpreadReadMinBytes(spreadFrom);
    TEIA eia;
    load(eia, out.error);
    SetSpreadReadMinBytes(std::size_t{1} << 20);
    SetShellHooks(nullptr);
    out.bytes = eia.SaveToBytes();
    return out;
}

Outcome LoadBytes(std::string_view bytes, std::size_t spreadFrom)
{
    return LoadWith(spreadFrom,
                    [&](TEIA& eia, bool& error) { eia.LoadFromBytes(bytes, "v.orn", error); });
}

constexpr std::size_t kInTurn = SIZE_MAX;
constexpr std::size_t kSpread = 0;

int UsableCoresForTest()
{
    cpu_set_t set;
    return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

} // namespace

TEST(FileLoad, OptionsReadOnSeveralCoresComeOutAsReadInTurn)
{
    const std::string bytes = Varied(11, 40)->SaveToBytes();
    const Outcome inTurn = LoadBytes(bytes, kInTurn);
    ASSERT_FALSE(inTurn.error);
    EXPECT_EQ(LoadBytes(bytes, kSpread), inTurn);
    // Two loads restore the saved order of equal unprefixed codes; the lists were saved
    // out of order, so the first load sorted them.
    EXPECT_NE(inTurn.bytes, bytes);
    EXPECT_EQ(LoadBytes(LoadBytes(inTurn.bytes, kSpread).bytes, kSpread).bytes, inTurn.bytes);

    // A component of a type no table has, in the sixth option: refused either way,
    // with the five options before it.
    auto unknown = Varied(11, 40);
    unknown->Options.Items(5)->Components.Items(3)->CompType = static_cast<TCompType>(4);
    const std::string unknownBytes = unknown->SaveToBytes();
    const Outcome unknownInTurn = LoadBytes(unknownBytes, kInTurn);
    EXPECT_TRUE(unknownInTurn.error);
    EXPECT_EQ(std::count(unknownInTurn.events.begin(), unknownInTurn.events.end(), "step"), 5);
    EXPECT_EQ(LoadBytes(unknownBytes, kSpread), unknownInTurn);

    // Damage anywhere: the same flag, messages, progress and options kept either way.
    std::mt19937 rng(3);
    for (std::size_t n = 0; n < bytes.size(); n += 1 + rng() % 197) {
        const std::string cut = bytes.substr(0, n);
        ASSERT_EQ(LoadBytes(cut, kSpread), LoadBytes(cut, kInTurn)) << "cut at " << n;
        std::string flipped = bytes;
        flipped[n] = static_cast<char>(rng());
        ASSERT_EQ(LoadBytes(flipped, kSpread), LoadBytes(flipped, kInTurn)) << "byte " << n;
    }
}

TEST(FileLoad, AFileIsReadAsLoadingGoes)
{
    // Several read chunks, read both ways; then cut on disk, near chunk edges too.
    auto eia = Varied(6, 1300);
    eia->Description = {"A line longer than a read chunk:", std::string(600000, 'L')};
    const std::string bytes = eia->SaveToBytes();
    ASSERT_GT(bytes.size(), std::size_t{3} << 18);
    TempDir dir;
    const fs::path path = dir / "v.orn";
    auto fromFile = [&](std::size_t spreadFrom) {
        return LoadWith(spreadFrom,
                        [&](TEIA& eia, bool& error) { eia.LoadFromFile(path.string(), error); });
    };
    for (const std::size_t size :
         {bytes.size(), std::size_t{1} << 18, (std::size_t{1} << 18) + 1,
          (std::size_t{1} << 19) - 1, bytes.size() - 1, std::size_t{1000}}) {
        {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(bytes.data(), static_cast<std::streamsize>(size));
        }
        const Outcome expected = LoadBytes(bytes.substr(0, size), kInTurn);
        EXPECT_EQ(expected.error, size != bytes.size());
        EXPECT_EQ(fromFile(kInTurn), expected) << size;
        EXPECT_EQ(fromFile(kSpread), expected) << size;
    }
}

namespace
{

/// Saves a generated assessment at Path; fails the test when it cannot.
std::string SaveGenerated(const fs::path& Path, int Options, int Components)
{
    bool error = true;
    orna::bench::GenerateAssessment(Options, Components)->SaveToFile(Path.string(), error);
    EXPECT_FALSE(error) << Path;
    return Path.string();
}

std::size_t ThreadsOfThisProcess()
{
    std::size_t n = 0;
    for ([[maybe_unused]] const auto& task : fs::directory_iterator("/proc/self/task")) {
        ++n;
    }
    return n;
}

/// Counts the gauge's steps, and the threads the process had at the first of them.
struct StepWatch : TShellHooks {
    int steps = 0;
    std::size_t threadsAtFirstStep = 0;
    void ProgressStep() override
    {
        if (steps++ == 0) {
            threadsAtFirstStep = ThreadsOfThisProcess();
        }
    }
};

} // namespace

TEST(FileLoad, ALargeFileStepsTheGaugeWhileItsOptionsAreBuiltAndComesBackWhole)
{
    // Several megabytes, with the buffer given back as options are built: what is still
    // to be read must survive that, read in turn or on several cores, and the buffer
    // kept for the next load must serve it.
    TempDir dir;
    constexpr int kOptions = 400;
    const std::string path = SaveGenerated(dir / "large.orn", kOptions, 120);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    ASSERT_GT(bytes.size(), std::size_t{3} << 20);
    const std::size_t threadsBefore = ThreadsOfThisProcess();
    SetReleaseReadFrom(0);
    // A load watched by the gauge; false when the file gave an error.
    const auto load = [&path](TEIA& Eia, StepWatch& Watch) {
        SetShellHooks(&Watch);
        bool error = true;
        Eia.LoadFromFile(path, error);
        SetShellHooks(nullptr);
        return !error;
    };
    for (const std::size_t spreadFrom : {kInTurn, kSpread, kInTurn}) {
        SetSpreadReadMinBytes(spreadFrom);
        StepWatch watch;
        TEIA eia;
        ASSERT_TRUE(load(eia, watch));
        EXPECT_EQ(watch.steps, kOptions);
        EXPECT_TRUE(eia.SaveToBytes() == bytes) << spreadFrom;
    }
    // On several cores the gauge hears of the first options while the others are still
    // being built, not once every thread is done. A busy machine can hold the reading
    // thread back until the helpers are through, so one load of a few that shows it will do.
    if (UsableCoresForTest() > 1 && ThreadsOfThisProcess() == threadsBefore) {
        SetSpreadReadMinBytes(kSpread);
        bool heardEarly = false;
        for (int attempt = 0; attempt < 8 && !heardEarly; ++attempt) {
            StepWatch watch;
            TEIA eia;
            ASSERT_TRUE(load(eia, watch));
            heardEarly = watch.threadsAtFirstStep > threadsBefore;
        }
        EXPECT_TRUE(heardEarly);
    }
    SetSpreadReadMinBytes(std::size_t{1} << 20);
    SetReleaseReadFrom(std::size_t{32} << 20);
}

TEST(FileLoad, AFileReadIntoTheMemoryOfItsBuiltBytesComesBackWhole)
{
    // Several times what the pass over the options may run ahead of the builders: the
    // pages of the bytes built are moved under the bytes still to be read, again and
    // again, and nothing read may be lost to that, read in turn or on several cores.
    TempDir dir;
    const std::string path = SaveGenerated(dir / "huge.orn", 150, 2000);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    ASSERT_GT(bytes.size(), std::size_t{18} << 20);
    SetReleaseReadFrom(0);
    for (const std::size_t spreadFrom : {kInTurn, kSpread}) {
        SetSpreadReadMinBytes(spreadFrom);
        TEIA eia;
        bool error = true;
        eia.LoadFromFile(path, error);
        ASSERT_FALSE(error) << spreadFrom;
        EXPECT_TRUE(eia.SaveToBytes() == bytes) << spreadFrom;
    }
    SetSpreadReadMinBytes(std::size_t{1} << 20);
    SetReleaseReadFrom(std::size_t{32} << 20);
}

namespace
{

/// What a load left when its address space could grow by Headroom bytes at most.
struct LimitedLoad {
    bool exited = false; // false when the process died (say, of std::terminate)
    bool error = false;
    int options = 0;
    std::vector<std::string> events;
};

LimitedLoad LoadInLimitedProcess(const std::string& Path, std::size_t Headroom,
                                 std::size_t SpreadFrom)
{
    LimitedLoad out;
    int fds[2];
    if (::pipe(fds) != 0) {
        return out;
    }
    std::string args[] = {ORNA_LIMITED_LOAD, Path, std::to_string(Headroom),
                          std::to_string(SpreadFrom)};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::execv(ORNA_LIMITED_LOAD, argv);
        ::_exit(127);
    }
    ::close(fds[1]);
    std::string told;
    char chunk[4096];
    for (ssize_t got; (got = ::read(fds[0], chunk, sizeof chunk)) > 0;) {
        told.append(chunk, static_cast<std::size_t>(got));
    }
    ::close(fds[0]);
    int status = 0;
    out.exited = pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
                 WEXITSTATUS(status) == 0;
    std::istringstream lines(told);
    lines >> out.error >> out.options;
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            out.events.push_back(line);
        }
    }
    return out;
}

} // namespace

TEST(FileLoad, RunningOutOfMemoryOnSeveralCoresFailsOnceAndCleanly)
{
    if (ORNA_TEST_SANITIZED) {
        GTEST_SKIP() << "the sanitizers' shadow memory does not fit in an address-space limit";
    }
    TempDir dir;
    constexpr int kOptions = 1000;
    const std::string path = SaveGenerated(dir / "big.orn", kOptions, 200);
    const std::size_t size = fs::file_size(path);
    // Too little for the file's bytes; for half its components; about what reading in
    // turn needs (on several cores, threads' stacks and arenas take more); plenty.
    const std::size_t plenty = std::size_t{8} << 30;
    for (const std::size_t headroom : {size / 2, 2 * size, 4 * size, 6 * size, plenty}) {
        const LimitedLoad inTurn = LoadInLimitedProcess(path, headroom, kInTurn);
        const LimitedLoad spread = LoadInLimitedProcess(path, headroom, kSpread);
        for (const LimitedLoad* load : {&inTurn, &spread}) {
            const char* how = load == &inTurn ? "in turn" : "spread";
            ASSERT_TRUE(load->exited) << how << ", headroom " << headroom;
            const auto count = [&](const std::string& e) {
                return std::count(load->events.begin(), load->events.end(), e);
            };
            std::vector<std::string> errors;
            std::copy_if(load->events.begin(), load->events.end(), std::back_inserter(errors),
                         [](const std::string& e) { return e.starts_with("error "); });
            // One message when it fails, none when it loads; the gauge steps once for
            // each option kept, which are the ones before the failure.
            const std::string message =
                "error Error reading the file " + path + ": Not enough memory to read it";
            EXPECT_EQ(errors,
                      load->error ? std::vector<std::string>{message} : std::vector<std::string>{})
                << how << headroom;
            EXPECT_EQ(count("step"), load->options) << how << headroom;
            EXPECT_EQ(count("start " + std::to_string(kOptions)), count("end")) << how << headroom;
            EXPECT_EQ(load->error, load->options < kOptions) << how << headroom;
            if (headroom <= 2 * size) {
                EXPECT_TRUE(load->error) << how << headroom;
            }
        }
        if (headroom == plenty) {
            EXPECT_FALSE(spread.error);
            EXPECT_EQ(spread.events, inTurn.events);
        }
    }
}
