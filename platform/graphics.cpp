#include "platform/graphics.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QStringList>

namespace orna
{

QColor ToQColor(TColor Color)
{
    if (Color & 0x80000000u) {
        // The few system colours the report code uses, as a light desktop theme has them.
        switch (Color & 0xFF) {
        case 0x05: // window
        case 0x0E: // highlight text
            return QColor(255, 255, 255);
        case 0x0F: // button face
            return QColor(240, 240, 240);
        case 0x0D: // highlight
            return QColor(0, 120, 215);
        case 0x10: // button shadow
        case 0x11: // grey text
            return QColor(128, 128, 128);
        default:
            return QColor(0, 0, 0);
        }
    }
    return QColor(Color & 0xFF, (Color >> 8) & 0xFF, (Color >> 16) & 0xFF);
}

QBrush ToQBrush(const TBrush& Brush)
{
    const QColor c = ToQColor(Brush.Color);
    switch (Brush.Style) {
    case bsClear:
        return Qt::NoBrush;
    case bsHorizontal:
        return QBrush(c, Qt::HorPattern);
    case bsVertical:
        return QBrush(c, Qt::VerPattern);
    case bsFDiagonal:
        return QBrush(c, Qt::FDiagPattern);
    case bsBDiagonal:
        return QBrush(c, Qt::BDiagPattern);
    case bsCross:
        return QBrush(c, Qt::CrossPattern);
    case bsDiagCross:
        return QBrush(c, Qt::DiagCrossPattern);
    case bsSolid:
        break;
    }
    return QBrush(c);
}

bool IsSymbolFont(const std::string& Name)
{
    return Name == "Symbol";
}

QFont ToQFont(const TFont& Font)
{
    QFont f;
    const QString name =
        QString::fromLatin1(Font.Name.data(), static_cast<qsizetype>(Font.Name.size()));
    if (IsSymbolFont(Font.Name)) {
        // Symbol-font codes are drawn as Unicode characters, so any face with Greek will do.
        f.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
                       QStringLiteral("DejaVu Serif")});
    } else if (Font.Name == "TimesNewRoman") {
        // The report code writes the name without spaces; ask for the face it means too.
        f.setFamilies({name, QStringLiteral("Times New Roman")});
    } else {
        f.setFamilies({name});
    }
    f.setPointSize(Font.Size > 0 ? Font.Size : 1);
    f.setBold(Font.Bold);
    f.setItalic(Font.Italic);
    f.setUnderline(Font.Underline);
    f.setStrikeOut(Font.StrikeOut);
    return f;
}

Qt::PenStyle ToQtPenStyle(TPenStyle Style)
{
    switch (Style) {
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    case psSolid:
        break;
    }
    return Qt::SolidLine;
}

} // namespace orna
