#pragma once

#include "browse/browseobj.h"
#include "platform/graphics.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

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
    /// Text with & < > and " escaped.
    void WriteEscaped(std::string_view Text);
    const std::string& Text() const { return m_text; }

    std::string FileName;
    TFont BaseFont = TFont("Times New Roman", 12);
    std::optional<TFont> CurrentFont;
    bool FontOpen = false;
    /// Writes a bitmap as a GIF file under the given path (errors as exceptions). The
    /// document layer does not encode GIF itself; without a writer pictures are left out.
    std::function<void(const QImage&, const std::string&)> GifWriter;

private:
    std::string m_text;
};

std::string HTMLEscape(std::string_view Text);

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
