#pragma once

#include <QByteArray>
#include <QString>

class QMimeData;

namespace orna
{

/// The clipboard format name other programs look for RTF under.
inline constexpr const char* RichTextFormatName = "Rich Text Format";

/**
 * Mime data holding plain text and RTF together: "text/plain", "text/rtf" and the
 * format "Rich Text Format", as word processors on every desktop expect it.
 */
QMimeData* MakeTextAndRTFMimeData(const QString& PlainText, const QByteArray& Rtf);

/// Puts both forms on the system clipboard in one go.
void SetClipboardTextAndRTF(const QString& PlainText, const QByteArray& Rtf);

} // namespace orna
