/*
 * Checks how text moves between QString and byte strings in three codings: Windows-1252 for model
 * text, UTF-8 for file names and the Symbol font's own codes. A message may mix the first two, so
 * its conversion is also given the file name, to tell the path's bytes from the rest. The last
 * test reads back what was put on the clipboard.
 */
#include "platform/clipboard.h"
#include "platform/text.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

using namespace orna;

TEST(Text, Windows1252RoundTripsThroughQString)
{
    // Byte 0x81 has no character of its own in Windows-1252; it passes as U+0081 and must come
    // back as the same byte.
    const std::string bytes = "Caf\xE9 \x80 5 \x96 \x9F \x81";
    const QString q = ToQString(bytes);
    EXPECT_EQ(q, QString::fromUtf8("Café € 5 – Ÿ \u0081"));
    std::string back;
    ASSERT_TRUE(FromQString(q, back));
    EXPECT_EQ(back, bytes);
}

TEST(Text, CharacterOutsideWindows1252IsRefusedWithItsPlace)
{
    std::string out;
    qsizetype bad = -1;
    EXPECT_FALSE(FromQString(QString::fromUtf8("ab\u03B1c"), out, &bad));
    EXPECT_EQ(bad, 2);
    // The place counts UTF-16 units from 0. This character takes two of them, and the first, at 1,
    // is the one reported.
    EXPECT_FALSE(FromQString(QString::fromUtf8("x\U0001F600"), out, &bad));
    EXPECT_EQ(bad, 1);
    EXPECT_EQ(FromQStringLossy(QString::fromUtf8("a\u03B1")), "a?");
}

TEST(Text, FileNamesAreTheSystemsAndMessagesKeepThemApartFromModelText)
{
    const QString path = QString::fromUtf8("/tmp/æøå Søby/bad.orn");
    const std::string name = ToFileName(path);
    // The literal is split because a hex escape takes in every hex digit that follows, and the b
    // of "by" is one.
    EXPECT_EQ(name, "/tmp/\xC3\xA6\xC3\xB8\xC3\xA5 S\xC3\xB8"
                    "by/bad.orn");
    EXPECT_EQ(FromFileName(name), path);

    const struct {
        std::string Message;
        std::string FileName;
        QString Shown;
    } cases[] = {
        {name + " is not a valid ORNA file.", name,
         path + QStringLiteral(" is not a valid ORNA file.")},
        // Model text around the path is Windows-1252: 0xF8 is the letter ø there.
        {"S\xF8"
         "by: " +
             name + " or " + name,
         name, QString::fromUtf8("Søby: ") + path + " or " + path},
        {"Error reading the file", name, QStringLiteral("Error reading the file")},
        {"Caf\xE9", "", QString::fromUtf8("Café")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileMessageToQString(c.Message, c.FileName), c.Shown) << c.Message;
    }
}

TEST(Text, SymbolFontCodesShowAsUnicode)
{
    const struct {
        unsigned char Code;
        char32_t Unicode;
    } cases[] = {
        {97, U'α'}, {98, U'β'},  {119, U'ω'}, {106, U'ϕ'}, {102, U'φ'}, {83, U'Σ'},
        {80, U'Π'}, {177, U'±'}, {163, U'≤'}, {179, U'≥'}, {214, U'√'}, {64, U'≅'},
        {38, U'&'}, {68, U'Δ'},  {76, U'Λ'},  {81, U'Θ'},  {71, U'Γ'},  {'1', U'1'},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SymbolToUnicode(c.Code), c.Unicode) << int(c.Code);
    }
    EXPECT_EQ(SymbolToQString("abg"), QString::fromUtf8("αβγ"));
}

TEST(Clipboard, PlainTextAndRtfGoTogether)
{
    const QByteArray rtf = "{\\rtf1\\ansi x \\par }";
    SetClipboardTextAndRTF(QStringLiteral("x\r\n"), rtf);
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->text(), QStringLiteral("x\r\n"));
    // The same RTF bytes must be found under both names, since a program that pastes may ask for
    // only one of them.
    EXPECT_EQ(data->data(QStringLiteral("text/rtf")), rtf);
    EXPECT_EQ(data->data(QStringLiteral("Rich Text Format")), rtf);
}
