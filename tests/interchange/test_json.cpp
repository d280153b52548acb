#include "interchange/json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

using namespace orna;

TEST(JsonWriter, WritesWhatTheLibraryWouldAndReadsBack)
{
    // Every byte of the code page in titles and lines (controls, quotes and backslashes
    // escaped, the high half as UTF-8), empty lists and missing scores: the text must be
    // the library's own indented dump of the same document, and read back unchanged.
    std::string every;
    for (int b = 1; b < 256; ++b) {
        every += static_cast<char>(b);
    }
    TEIA eia;
    eia.Code = "A\"\\";
    eia.Title = every.substr(0, 150);
    eia.Options.Add(new TOption);
    auto* option = new TOption;
    option->Code = "O2";
    option->Title = every.substr(100, 150);
    option->Description = {every, ""};
    for (int i = 0; i < 4; ++i) {
        auto* c = new TComponent(static_cast<TCompType>(i));
        c->Code = std::string(CompTypeCodes[static_cast<std::size_t>(i)]) + std::to_string(i + 1);
        c->Title = every.substr(static_cast<std::size_t>(60 * i), 150);
        if (i % 2 == 0) {
            c->Description = {every, "", "\x7f\x80\x9d\xff"};
        }
        for (int k = 1; k <= TScores::Count; ++k) {
            c->Scores[k] = (i + k) % 3 == 0 ? NotFilled : -k;
        }
        option->Components.AddSorted(c);
    }
    eia.Options.Add(option);

    const std::string text = WriteJson(eia);
    EXPECT_EQ(text, nlohmann::json::parse(text).dump(2) + "\n");
    TEIA back;
    ASSERT_TRUE(ReadJson(text, back, "t.json").Ok());
    EXPECT_EQ(WriteJson(back), text);
    EXPECT_EQ(back.Options.Items(1)->Components.Items(2)->Description[2], "\x7f\x80\x9d\xff");

    TEIA none;
    EXPECT_EQ(WriteJson(none), nlohmann::json::parse(WriteJson(none)).dump(2) + "\n");
}
