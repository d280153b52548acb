// Fuzz target for the inline markup of table text: one line, as a formatted-text object
// and in a text cell with a font of its own, painted on a bitmap canvas, printed on a
// PDF report, and written as RTF and as HTML. Nothing may throw; RTF whose braces do
// not balance or that holds a byte outside printable ASCII, and HTML whose tags do not
// nest or that holds a control byte HTML forbids, are bugs.
#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/markup.h"
#include "browse/table.h"
#include "browse/writers.h"
#include "platform/canvas.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
void Require(bool Condition)
{
    if (!Condition) {
        __builtin_trap();
    }
}

bool RtfIsValid(const std::string& Rtf)
{
    int depth = 0;
    for (std::size_t i = 0; i < Rtf.size(); ++i) {
        const auto b = static_cast<unsigned char>(Rtf[i]);
        if (b < 32 || b > 126) {
            return false;
        }
        if (Rtf[i] == '\\') {
            ++i;
        } else if (Rtf[i] == '{') {
            ++depth;
        } else if (Rtf[i] == '}' && --depth < 0) {
            return false;
        }
    }
    return depth == 0;
}

// Every "<" our writers put out starts a tag, since text has "<" escaped.
bool HtmlIsValid(const std::string& Html)
{
    std::vector<std::string> open;
    for (std::size_t i = 0; i < Html.size(); ++i) {
        const auto b = static_cast<unsigned char>(Html[i]);
        if ((b < 32 && b != '\t' && b != '\n' && b != '\r') || b == 127) {
            return false;
        }
        if (Html[i] != '<') {
            continue;
        }
        const bool closing = i + 1 < Html.size() && Html[i + 1] == '/';
        std::size_t p = i + (closing ? 2 : 1);
        std::string name;
        while (p < Html.size() && std::isalpha(static_cast<unsigned char>(Html[p]))) {
            name += static_cast<char>(std::toupper(static_cast<unsigned char>(Html[p++])));
        }
        if (name.empty() || name == "BR" || name == "IMG" || name == "META") {
            continue;
        }
        if (!closing) {
            open.push_back(name);
        } else if (open.empty() || open.back() != name) {
            return false;
        } else {
            open.pop_back();
        }
    }
    return open.empty();
}

std::unique_ptr<orna::THuxContents> Document(const std::string& Line)
{
    using namespace orna;
    auto doc = std::make_unique<THuxContents>();
    doc->AddObject(std::make_unique<THuxFormatText>(Line));
    auto table = std::make_unique<THuxTable>(1, 2);
    table->HeadingCell(0)->AppendLine(Line);
    table->HeadingCell(1)->AppendLine("x");
    TFont bold("Arial", 12, true);
    bold.Italic = true;
    table->SetColFont(0, bold);
    table->ReadCell(0, 0)->AppendLine(Line);
    table->ReadCell(0, 1)->AppendLines({Line, Line});
    table->SetColAlignment(1, caDecimal);
    doc->AddObject(std::move(table));
    TFont underlined("Courier New", 9);
    underlined.Underline = true;
    doc->FontSet(underlined);
    doc->AddObject(std::make_unique<THuxFormatText>(Line));
    return doc;
}
} // namespace

// Qt keeps the fontconfig patterns it looks up for characters a font lacks (control
// bytes among them) until the process ends; the leak checker is told so.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    using namespace orna;
    // Fonts need a GUI application; it ends with the process, and frees the font cache.
    static int argc = 1;
    static char name[] = "fuzz_markup";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = setenv("QT_QPA_PLATFORM", "offscreen", 0) == 0;
    static QGuiApplication app(argc, argv);
    (void)offscreen;
    // Long lines only make the run slower: the walk is linear.
    const std::string line(reinterpret_cast<const char*>(Data), std::min<std::size_t>(Size, 4096));
    for (bool pairs : {false, true}) {
        ParseMarkup(line, pairs);
    }
    const std::unique_ptr<THuxContents> doc = Document(line);

    // On screen: measured and painted as the browse window does.
    QImage image(400, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(image);
        canvas.SetFont(doc->DefaultFont);
        int y = 0;
        for (THuxBrowseObject* o = doc->First(); o; o = doc->Next()) {
            o->GetWidth(canvas);
            o->Draw(5, y, canvas);
            y += o->GetHeight(canvas);
        }
    }

    // On paper, through the printing adaptor.
    {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&buffer);
        THuxPrinter printer;
        printer.Document = doc.get();
        printer.PrintOn(pdf);
    }

    Require(RtfIsValid(RTFClipboardText(DocumentRTF(*doc))));
    Require(HtmlIsValid(DocumentHTML(*doc)));
    return 0;
}
