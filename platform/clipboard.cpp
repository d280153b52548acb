/*
 * Offers the same RTF bytes under three format names beside the plain text, so a program finds
 * them under whichever of these names it asks for.
 */
#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace orna
{

QMimeData* MakeTextAndRTFMimeData(const QString& PlainText, const QByteArray& Rtf)
{
    auto* data = new QMimeData;
    data->setText(PlainText);
    data->setData(QStringLiteral("text/rtf"), Rtf);
    data->setData(QStringLiteral("application/rtf"), Rtf);
    data->setData(QString::fromLatin1(RichTextFormatName), Rtf);
    return data;
}

void SetClipboardTextAndRTF(const QString& PlainText, const QByteArray& Rtf)
{
    if (QClipboard* clipboard = QGuiApplication::clipboard()) {
        // The clipboard takes ownership of the mime data, so it is not deleted here.
        clipboard->setMimeData(MakeTextAndRTFMimeData(PlainText, Rtf));
    }
}

} // namespace orna
