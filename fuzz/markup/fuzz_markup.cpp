// Fuzz target for the inline markup of table text: the walk over a line, Font
// tokens, and the RTF and HTML forms. A bad Font token may raise EConvertError; any
// other failure, and RTF whose braces do not balance, is a bug.
#include "browse/markup.h"
#include "browse/rtftables.h"
#include "browse/writers.h"
#include "platform/formats.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
bool BracesBalance(const std::string& Rtf)
{
    int depth = 0;
    for (std::size_t i = 0; i < Rtf.size(); ++i) {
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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const std::string line(reinterpret_cast<const char*>(Data), Size);
    for (bool pairs : {false, true}) {
        try {
            orna::ParseMarkup(line, pairs);
        } catch (const orna::EConvertError&) {
        }
    }
    orna::TRTFState rtf;
    rtf.AddFont(orna::TFont("TimesNewRoman", 10));
    try {
        orna::RegisterMarkupFonts(line, rtf);
        const std::string text = orna::MarkupToRTF(line, rtf);
        if (!BracesBalance(text)) {
            __builtin_trap();
        }
        for (char c : text) {
            if (static_cast<unsigned char>(c) > 127) {
                __builtin_trap();
            }
        }
        orna::THTMLWriter html;
        orna::MarkupToHTML(html, line);
    } catch (const orna::EConvertError&) {
    }
    return 0;
}
