#pragma once

#include "browse/browseobj.h"
#include "platform/graphics.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class QImage;

namespace orna
{

class THuxContents;

/**
 * An HTML output being written (Windows-1252 bytes) with the state its writers
 * keep: the base font tags are relative to, the font of the last font record and
 * whether a FONT tag is open, and the file name pictures take their names from.
 */
class THTMLWriter
{
public:
    explicit THTMLWriter(std::string HtmlFileName = {}) : FileName(std::move(HtmlFileName)) {}

    void Write(std::string_view Text) { m_text.append(Text); }
    void WriteLn(std::string_view Text = {})
    {
        m_text.append(Text);
        m_text += '\n';
    }
    /// Text as HTMLEscape gives it.
    void WriteEscaped(std::string_view Text);
    const std::string& Text() const { return m_text; }

    /// Closes the open font and style tags, innermost first.
    void CloseFontTags();

    std::string FileName;
    TFont BaseFont = TFont("Times New Roman", 12);
    std::optional<TFont> CurrentFont;
    /// The tags font records have opened and not closed, outermost first: the name
    /// ("B", "FONT") and the start tag as written, so a tag can be opened again.
    std::vector<std::pair<std::string, std::string>> FontTags;
    /// Writes a bitmap as a GIF file under the given path (errors as exceptions). The
    /// document layer does not encode GIF itself; without a writer pictures are left out.
    std::function<void(const QImage&, const std::string&)> GifWriter;

private:
    std::string m_text;
};

/// Text with & < > and " escaped and the control bytes HTML forbids left out.
std::string HTMLEscape(std::string_view Text);

/**
 * Text for one line of the plain-text form: a control byte (a line break typed into a
 * title, a NUL) shows as a space. A tab stays in a line of its own but not in a table
 * cell (InCell), where tabs separate the cells.
 */
std::string PlainText(std::string_view Text, bool InCell);

/// The HTML tags of the font styles in the order they open, with the style each stands for.
struct THTMLStyleTag {
    const char* Name;
    bool TFont::*Style;
};
extern const std::array<THTMLStyleTag, 4> HTMLStyleTags;

/**
 * A font as HTML tags: FONT with the colour, face and size that differ from the base
 * font's (every one with EveryAttribute, for a font that replaces whatever is in
 * force), then the style tags; the end tags close them in reverse order.
 */
void WriteFontStartTags(THTMLWriter& F, const TFont& Font, bool EveryAttribute);
void WriteFontEndTags(THTMLWriter& F, const TFont& Font);

/// The RTF of a whole document as lines.
TStringList DocumentRTF(THuxContents& Contents);

/// The plain text of a whole document as lines (table rows tab-separated).
TStringList DocumentText(THuxContents& Contents);

/**
 * RTF lines as the clipboard gets them: joined without line breaks, with a space
 * after every line that does not end in "{" or "}". No trailing zero byte.
 */
std::string RTFClipboardText(const TStringList& Lines);

/// Text lines each followed by CR LF, as the clipboard's plain text gets them.
std::string PlainClipboardText(const TStringList& Lines);

/// A whole HTML page of the document: every object's HTML in a body.
std::string DocumentHTML(THuxContents& Contents, const std::string& HtmlFileName = {});
/// The same page into F, whose file name and GIF writer the pictures use.
void DocumentHTML(THuxContents& Contents, THTMLWriter& F);

} // namespace orna
