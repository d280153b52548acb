/*
 * Checks how ReadScoresCsv turns the bytes of a CSV table into the options and components of a
 * TEIA, and how it refuses bytes it cannot take. The accepting tests build a small table and
 * either pass it through Read, which flattens the result to text with Dump, or look into the TEIA
 * directly where order and cut lengths matter. The refusing test runs a list of bad inputs, each
 * with the row and column its message must name. Expected titles are in Windows-1252, one byte a
 * character, whatever encoding the input had.
 */
#include "interchange/csv.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace orna;

namespace
{

// Twelve columns and a CRLF. The refusal cases count on both: one cuts the last two bytes to
// append a column 13, another puts "A1," in front, which moves the header's own A1 from column 6
// to 7.
const std::string kHeader =
    "option_code,option_title,component_code,component_title,type,A1,A2,B1,B2,B3,ES,RB\r\n";

/// The options as "code|title: component code/title/type/scores ..." lines.
std::vector<std::string> Dump(const TEIA& Eia)
{
    std::vector<std::string> out;
    for (int i = 0; i < Eia.Options.Count(); ++i) {
        const TOption& o = *Eia.Options.Items(i);
        std::string line = o.Code.str() + "|" + o.Title.str() + ":";
        for (int j = 0; j < o.Components.Count(); ++j) {
            const TComponent& c = *o.Components.Items(j);
            line += " " + c.Code.str() + "/" + c.Title.str() + "/" + CompTypeCodes[c.CompType];
            // Scores are indexed from 1, in the order A1, A2, B1, B2, B3.
            for (int k = 1; k <= TScores::Count; ++k) {
                const int s = c.Scores[k];
                // A missing score prints as "-" so that it cannot pass for a real 0: an empty A1
                // gives "/-", a 0 gives "/0".
                line += "/" + (s == NotFilled ? std::string("-") : std::to_string(s));
            }
        }
        out.push_back(line);
    }
    return out;
}

// The checks here do not stop the test, so a failed read is reported with its message and the
// caller still gets a dump to compare. The table has no columns for the assessment's own title,
// code and description, so these must stay empty.
std::vector<std::string> Read(const std::string& Bytes)
{
    TEIA eia;
    const TResult read = ReadScoresCsv(Bytes, eia, "t.csv");
    EXPECT_TRUE(read.Ok()) << read.Message();
    EXPECT_TRUE(eia.Title.empty());
    EXPECT_TRUE(eia.Code.empty());
    EXPECT_TRUE(eia.Description.empty());
    return Dump(eia);
}

} // namespace

TEST(Csv, TheFormsSpreadsheetsSaveReadAlike)
{
    // The two bytes C3 A9 of the UTF-8 inputs and the single byte E9 of the Windows-1252 input
    // must both end up as E9.
    const std::vector<std::string> expected = {"OP1|Dam, high:"
                                               " PC1/Water \xE9t\xE9/PC/3/-2/3/2/2"
                                               " PC2/Silt/PC/-/-/-/-/-"};
    struct Case {
        const char* what;
        std::string bytes;
    };
    // ES and RB may be filled, empty or absent without changing the result: the first case gives
    // -42 and -D, which is 3 x -2 x (3 + 2 + 2) and its band. The last case has PC2 before PC1,
    // yet the dump lists PC1 first, since components are sorted on reading.
    const Case cases[] = {
        {"as scores writes it",
         kHeader + "OP1,\"Dam, high\",PC1,Water \xC3\xA9t\xC3\xA9,PC,3,-2,3,2,2,-42,-D\r\n"
                   "OP1,\"Dam, high\",PC2,Silt,PC,,,,,,,\r\n"},
        {"semicolons, a byte-order mark, LF line ends, no ES and RB",
         "\xEF\xBB\xBFoption_code;option_title;component_code;component_title;type;A1;A2;B1;B2;B3\n"
         "OP1;Dam, high;PC1;Water \xC3\xA9t\xC3\xA9;PC;3;-2;3;2;2\n"
         "OP1;Dam, high;PC2;Silt;PC;;;;;\n"},
        {"Windows-1252, tabs, columns moved, blanks round names, numbers and types",
         "type\tA1\tA2\tB1\tB2\tB3\t Option_Code "
         "\toption_title\tcomponent_code\tcomponent_title\r\n"
         " PC \t 3\t-2\t+3\t2\t2\tOP1\tDam, high\tPC1\tWater \xE9t\xE9\r\n"
         "PC\t\t\t\t\t\tOP1\tDam, high\tPC2\tSilt\r\n"},
        {"empty rows a spreadsheet leaves below, and no line end at the end",
         kHeader + "OP1,\"Dam, high\",PC2,Silt,PC,,,,,,,\r\n"
                   "OP1,\"Dam, high\",PC1,Water \xC3\xA9t\xC3\xA9,PC,3,-2,3,2,2,,\r\n"
                   ",,,,,,,,,,,\r\n\r\n,,,,,,,,,,,"},
    };
    for (const Case& k : cases) {
        EXPECT_EQ(Read(k.bytes), expected) << k.what;
    }
}

TEST(Csv, QuotedFieldsKeepSeparatorsQuotesAndLineBreaks)
{
    // A doubled quote inside a quoted field stands for one quote, so the code reads as O"P. The
    // title of PC0 is a quoted empty field.
    const std::string csv =
        kHeader + "\"O\"\"P\",\"two\r\nlines\",\"PC1\",\"a,b;\"\"c\"\"\nd\rz\",PC,,,,,,,\r\n"
                  "\"O\"\"P\",\"two\r\nlines\",PC0,\"\",PC,0,0,1,1,1,0,N\r\n";
    // PC0 comes first although its row is second, and its empty title leaves nothing between the
    // two slashes.
    EXPECT_EQ(Read(csv), (std::vector<std::string>{"O\"P|two\r\nlines: PC0//PC/0/0/1/1/1"
                                                   " PC1/a,b;\"c\"\nd\rz/PC/-/-/-/-/-"}));
}

TEST(Csv, OptionsInTheOrderTheyFirstAppearComponentsInOrnasOrder)
{
    // Rows a spreadsheet sorted by type interleave the options; equal codes keep
    // Orna's order (numbered ones in row order, others the other way round).
    const std::string csv = kHeader + "B,Second,ZZ,z1,EO,,,,,,,\r\n"
                                      "A,First,PC10,p10,PC,,,,,,,\r\n"
                                      "B,Second,PC1,b1,PC,,,,,,,\r\n"
                                      "A,First,PC2,p2,PC,,,,,,,\r\n"
                                      "B,Second,ZZ,z2,EO,,,,,,,\r\n"
                                      "A,Other,PC1,o1,PC,,,,,,,\r\n"
                                      "B,Second,PC01,b2,PC,,,,,,,\r\n";
    TEIA eia;
    const TResult read = ReadScoresCsv(csv, eia, "t.csv");
    EXPECT_TRUE(read.Ok()) << read.Message();
    // Stops the test on a wrong count, because the lines below index options up to 2.
    ASSERT_EQ(eia.Options.Count(), 3);
    const auto titles = [&](int Option) {
        std::string out;
        const TCompList& list = eia.Options.Items(Option)->Components;
        for (int i = 0; i < list.Count(); ++i) {
            out += list.Items(i)->Title.str() + " ";
        }
        return out;
    };
    EXPECT_EQ(eia.Options.Items(0)->Title.str(), "Second");
    // PC1 and PC01 count as equal and stay in row order, b1 then b2. ZZ has no number, so its
    // later row z2 comes before z1. Type goes before both: PC precedes EO.
    EXPECT_EQ(titles(0), "b1 b2 z2 z1 ");
    // Numbers compare by value, not as text, which would put PC10 before PC2.
    EXPECT_EQ(titles(1), "p2 p10 ");
    // Code and title together identify an option: "A,Other" shares its code with "A,First" but
    // becomes a third option.
    EXPECT_EQ(eia.Options.Items(2)->Title.str(), "Other");
}

TEST(Csv, TitlesAndCodesAreCutToTheirBounds)
{
    const std::string title(200, 'x');
    // 151 characters of two UTF-8 bytes each: cut to 150 characters, not bytes.
    std::string accented;
    for (int i = 0; i < 151; ++i) {
        accented += "\xC3\xA9";
    }
    TEIA eia;
    // The option codes differ only after their eighth character, OPTIONCODE9 and OPTIONCODE, so
    // both are cut to OPTIONCO.
    const std::string csv = kHeader + "OPTIONCODE9," + title + ",PC123456789," + accented +
                            ",PC,,,,,,,\r\nOPTIONCODE," + title + ",X,y,SC,,,,,,,\r\n";
    const TResult read = ReadScoresCsv(csv, eia, "t.csv");
    EXPECT_TRUE(read.Ok()) << read.Message();
    // Both rows keep the same code and title, so they are one option.
    ASSERT_EQ(eia.Options.Count(), 1);
    const TOption& o = *eia.Options.Items(0);
    EXPECT_EQ(o.Code.str(), "OPTIONCO");
    EXPECT_EQ(o.Title.str(), std::string(150, 'x'));
    EXPECT_EQ(o.Components.Items(0)->Code.str(), "PC123456");
    // A cut at 150 bytes of UTF-8 would leave 75 of these characters.
    EXPECT_EQ(o.Components.Items(0)->Title.str(), std::string(150, '\xE9'));
}

TEST(Csv, ARefusalNamesTheRowAndTheColumn)
{
    // A valid row that pushes the bad one down: the header is row 1, this is row 2, and the row
    // after it is reported as row 3.
    const std::string row = "OP1,Dam,PC1,Water,PC,3,-2,3,2,2,,\r\n";
    struct Case {
        const char* what;
        std::string bytes;
        const char* message;
    };
    // A column goes by its name where the header settles it, else by its number from 1. Byte
    // offsets count from 0 within the field, so the bad byte after "D" is byte 1. The UTF-16 bytes
    // are given with their length of 6, as a plain literal would end at the first zero byte.
    const Case cases[] = {
        {"nothing at all", "", "row 1, column option_code: missing from the header"},
        {"a column missing",
         "option_code,option_title,component_code,component_title,type,A1,A2,B1,B3\r\n",
         "row 1, column B2: missing from the header"},
        {"an unknown column", kHeader.substr(0, kHeader.size() - 2) + ",Notes\r\n",
         "row 1, column 13: unknown column \"Notes\""},
        {"a column twice", "A1," + kHeader, "row 1, column 7: column \"A1\" given twice"},
        {"a short row", kHeader + row + "OP1,Dam,PC2,Silt,PC,3,-2\r\n",
         "row 3, column B1: missing"},
        {"a long row", kHeader + "OP1,Dam,PC2,Silt,PC,3,-2,3,2,2,,,x\r\n",
         "row 2, column 13: more fields than the header has"},
        {"an unknown type", kHeader + row + row + "OP1,Dam,PC3,Air,pc,,,,,,,\r\n",
         "row 4, column type: unknown type \"pc\" (PC, BE, SC or EO)"},
        {"no type", kHeader + "OP1,Dam,PC3,Air,,,,,,,,\r\n",
         "row 2, column type: unknown type \"\" (PC, BE, SC or EO)"},
        {"A1 above its range", kHeader + "OP1,Dam,PC3,Air,PC,5,0,1,1,1,,\r\n",
         "row 2, column A1: 5 is out of range 0 to 4"},
        {"A2 below its range", kHeader + "OP1,Dam,PC3,Air,PC,4,-4,1,1,1,,\r\n",
         "row 2, column A2: -4 is out of range -3 to 3"},
        {"B3 of zero", kHeader + "OP1,Dam,PC3,Air,PC,4,1,1,1,0,,\r\n",
         "row 2, column B3: 0 is out of range 1 to 3"},
        {"a score far too large", kHeader + "OP1,Dam,PC3,Air,PC,4,1,99999999999999999999,1,1,,\r\n",
         "row 2, column B1: 99999999999999999999 is out of range 1 to 3"},
        {"a score with a fraction", kHeader + "OP1,Dam,PC3,Air,PC,4,1,2.5,1,1,,\r\n",
         "row 2, column B1: \"2.5\" is not a whole number"},
        {"a sign alone", kHeader + "OP1,Dam,PC3,Air,PC,4,-,1,1,1,,\r\n",
         "row 2, column A2: \"-\" is not a whole number"},
        {"a character Windows-1252 lacks",
         "\xEF\xBB\xBF" + kHeader + row + "OP1,Dam,PC3,\xE6\xB0\xB4\xE5\x9D\x9D,PC,,,,,,,\r\n",
         "row 3, column component_title: character at byte 0 cannot be stored in Windows-1252 "
         "text"},
        {"malformed UTF-8 after a byte-order mark",
         "\xEF\xBB\xBF" + kHeader + "OP1,D\xC3(,PC3,A,PC,,,,,,,\r\n",
         "row 2, column option_title: character at byte 1 cannot be stored in Windows-1252 text"},
        {"a quote not closed", kHeader + row + "OP1,\"Dam,PC3,Air,PC,,,,,,,\r\n",
         "row 3, column 2: the quoted field has no closing quote"},
        {"text after a closing quote", kHeader + "OP1,\"Dam\"x,PC3,Air,PC,,,,,,,\r\n",
         "row 2, column 2: text after the closing quote"},
        {"rows counted as records, not lines",
         kHeader + "OP1,\"Dam\r\nand\r\nweir\",PC3,Air,PC,,,,,,,\r\nOP1,Dam,PC3,Air,XX,,,,,,,\r\n",
         "row 3, column type: unknown type \"XX\" (PC, BE, SC or EO)"},
        {"UTF-16", std::string("\xFF\xFEo\0p\0", 6), "row 1, column 1: UTF-16 text is not read"},
    };
    for (const Case& k : cases) {
        // A new assessment for each case, so that options left by one cannot show up in the count
        // of the next.
        TEIA eia;
        const TResult read = ReadScoresCsv(k.bytes, eia, "plan.csv");
        EXPECT_FALSE(read.Ok()) << k.what << ": not refused";
        // Finding the text at position 0 means the message begins with it; anything after it is
        // not compared.
        EXPECT_EQ(read.Message().rfind(std::string("plan.csv: ") + k.message, 0), 0u)
            << k.what << ": " << read.Message();
        // A refusal must leave no options behind, even where a valid row came before the bad one.
        EXPECT_EQ(eia.Options.Count(), 0) << k.what;
    }
}
