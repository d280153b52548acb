/*
 * Supplies the program's pictures: the application icon from a resource, the tool icons and splash
 * picture from SVG text held here, and a logo painted in code. IconFromSvg turns SVG into an icon
 * at several sizes for both AppIcon and ToolIcon, which keep their results for later calls.
 * LogoImage and FloodFill go together: the logo is painted in flat colours so that its silver
 * background can be refilled cleanly with another. The icons are built from pixmaps, so the
 * application object has to exist before they are first asked for.
 */
#include "app/icons.h"

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <vector>

namespace orna
{

namespace
{

// Small pictures of our own, drawn as SVG so they stay sharp at any scale.
struct TToolSvg {
    // The key ToolIcon looks up; it has to match exactly, including case.
    const char* Name;
    // The whole drawing as text, in a view box of 24 by 24 units that is scaled to each icon size.
    const char* Svg;
};

// A new tool picture needs only an entry here. Names should differ, as the search stops at the
// first match.
const TToolSvg ToolSvgs[] = {
    {"open", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path d="M2 6h7l2 2h9v11H2z" fill="#e8b84a" stroke="#8a6512" stroke-width="1"/>
<path d="M2 19l3-8h17l-3 8z" fill="#f6d67a" stroke="#8a6512" stroke-width="1"/></svg>)svg"},
    {"save", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path d="M3 3h15l3 3v15H3z" fill="#3f6fb5" stroke="#1d3d6e" stroke-width="1"/>
<rect x="6" y="3.5" width="10" height="6" fill="#e9eef6"/><rect x="12.5" y="4.5" width="2" height="4" fill="#3f6fb5"/>
<rect x="6" y="13" width="12" height="7.5" fill="#ffffff" stroke="#1d3d6e" stroke-width="0.5"/></svg>)svg"},
    {"print", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<rect x="6" y="2.5" width="12" height="7" fill="#ffffff" stroke="#555" stroke-width="1"/>
<rect x="2.5" y="8.5" width="19" height="9" rx="1.5" fill="#8c9299" stroke="#444" stroke-width="1"/>
<rect x="6" y="14" width="12" height="7.5" fill="#ffffff" stroke="#555" stroke-width="1"/>
<line x1="8" y1="17" x2="16" y2="17" stroke="#888"/><line x1="8" y1="19.2" x2="14" y2="19.2" stroke="#888"/>
<circle cx="18.5" cy="11" r="1" fill="#5fd35f"/></svg>)svg"},
    {"printsetup", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<rect x="5" y="2.5" width="10" height="6" fill="#ffffff" stroke="#555" stroke-width="1"/>
<rect x="1.5" y="7.5" width="17" height="8" rx="1.5" fill="#8c9299" stroke="#444" stroke-width="1"/>
<rect x="5" y="12.5" width="10" height="5" fill="#ffffff" stroke="#555" stroke-width="1"/>
<circle cx="17.5" cy="17.5" r="4.2" fill="#f0f0f0" stroke="#2b5797" stroke-width="1.6" stroke-dasharray="2.2 1.1"/>
<circle cx="17.5" cy="17.5" r="1.6" fill="#2b5797"/></svg>)svg"},
    {"copy", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<rect x="3" y="2.5" width="12" height="15" fill="#ffffff" stroke="#555" stroke-width="1"/>
<rect x="9" y="6.5" width="12" height="15" fill="#ffffff" stroke="#2b5797" stroke-width="1.2"/>
<line x1="11.5" y1="10.5" x2="18.5" y2="10.5" stroke="#7a8fb8"/><line x1="11.5" y1="13.5" x2="18.5" y2="13.5" stroke="#7a8fb8"/>
<line x1="11.5" y1="16.5" x2="16.5" y2="16.5" stroke="#7a8fb8"/></svg>)svg"},
    {"help", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<circle cx="12" cy="12" r="10" fill="#2b6cc4" stroke="#173f7a" stroke-width="1"/>
<path d="M8.6 9.2a3.4 3.4 0 1 1 5.2 2.9c-1.2.8-1.8 1.4-1.8 2.9" fill="none" stroke="#fff" stroke-width="2.2" stroke-linecap="round"/>
<circle cx="12" cy="18.2" r="1.4" fill="#fff"/></svg>)svg"},
    {"exit", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<rect x="3" y="2.5" width="11" height="19" fill="#b07a45" stroke="#5e3b1a" stroke-width="1"/>
<circle cx="11.5" cy="12.5" r="1" fill="#f3d27a"/>
<path d="M13 12h8M18 8.5l3.5 3.5-3.5 3.5" fill="none" stroke="#c0392b" stroke-width="2.2" stroke-linecap="round" stroke-linejoin="round"/></svg>)svg"},
    {"wizard", R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<line x1="3.5" y1="20.5" x2="14" y2="10" stroke="#3b3b3b" stroke-width="2.6" stroke-linecap="round"/>
<line x1="12.3" y1="11.7" x2="14" y2="10" stroke="#ffffff" stroke-width="2.6" stroke-linecap="round"/>
<path d="M17 2l1.2 3.3 3.3 1.2-3.3 1.2L17 11l-1.2-3.3-3.3-1.2 3.3-1.2z" fill="#f0b400" stroke="#a87b00" stroke-width="0.6"/>
<circle cx="21" cy="13" r="1" fill="#f0b400"/><circle cx="9" cy="4" r="0.9" fill="#f0b400"/></svg>)svg"},
};

// The raw string needs its "svg" delimiter: fills such as url(#sky) are followed by a quote, and a
// bracket with a quote after it would end a plain raw string.
const char* const SplashSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1200 700" preserveAspectRatio="xMidYMid slice">
<defs>
<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1d4e7a"/><stop offset="0.7" stop-color="#7fb3d5"/><stop offset="1" stop-color="#d9ecf2"/></linearGradient>
<linearGradient id="water" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#4a90b8"/><stop offset="1" stop-color="#1f5f86"/></linearGradient>
</defs>
<rect width="1200" height="700" fill="url(#sky)"/>
<path d="M0 420 L160 300 L300 380 L470 250 L640 370 L800 280 L980 360 L1200 270 L1200 700 L0 700 Z" fill="#4f7a52"/>
<path d="M0 480 L220 400 L420 470 L620 410 L860 480 L1060 420 L1200 450 L1200 700 L0 700 Z" fill="#6c9a5b"/>
<path d="M380 700 C470 600 520 560 560 520 L640 520 C680 560 730 600 820 700 Z" fill="url(#water)"/>
<rect x="520" y="500" width="160" height="26" fill="#b9b6ad" stroke="#7d7a72" stroke-width="2"/>
<path d="M0 560 L1200 560 L1200 700 L0 700 Z" fill="#87b06a" opacity="0.55"/>
<g font-family="Arial" font-weight="bold" text-anchor="middle">
<text x="600" y="190" font-size="150" fill="#ffffff" letter-spacing="18">ORNA</text>
<text x="600" y="250" font-size="34" fill="#eaf4ea" letter-spacing="3">Orna Scoring Method</text>
<text x="600" y="292" font-size="22" fill="#dfeef5">Environmental impact assessment with a scoring matrix</text>
</g>
</svg>)svg";

// Renders the drawing afresh for each size instead of scaling one picture, so that small icons
// stay sharp. An empty or unreadable drawing still gives an icon, but with transparent pictures.
QIcon IconFromSvg(const QByteArray& Svg)
{
    QSvgRenderer renderer{Svg};
    QIcon icon;
    for (const int size : {16, 18, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        // A new pixmap has undefined contents, and the drawings do not cover their whole square.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        // Painting has to end before the pixmap is handed to the icon, as the painter is still
        // alive at that point.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

QIcon AppIcon()
{
    // The icon the desktop shows for Orna, so that its windows show the same picture.
    static const QIcon icon = [] {
        QFile file(QStringLiteral(":/orna/org.orna.Orna.svg"));
        // If the resource cannot be opened, the empty array leads to a transparent icon and not to
        // a failure.
        return IconFromSvg(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }();
    return icon;
}

QIcon ToolIcon(const QString& Name)
{
    // A picture is rendered at its first request and copied from here afterwards. An unknown name
    // gives a null icon and is not stored, so it is searched for again each time.
    static QHash<QString, QIcon> cache;
    if (const auto it = cache.constFind(Name); it != cache.constEnd()) {
        return *it;
    }
    for (const TToolSvg& tool : ToolSvgs) {
        if (Name == QLatin1String(tool.Name)) {
            return cache[Name] = IconFromSvg(tool.Svg);
        }
    }
    return {};
}

void PaintSplashPicture(QPainter& Painter, const QRectF& Rect)
{
    QSvgRenderer renderer{QByteArray(SplashSvg)};
    renderer.setAspectRatioMode(Qt::KeepAspectRatioByExpanding);
    // Save and restore give the caller's painter back without the clip and the smoothing set here.
    Painter.save();
    Painter.setClipRect(Rect);
    Painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&Painter, Rect);
    Painter.restore();
}

QImage LogoImage()
{
    // A format FloodFill can work on directly, without converting the image first.
    QImage image(96, 96, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    QPainter painter(&image);
    // Drawn without smoothing so that the silver stays one colour for the fill.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(46, 110, 60), 6));
    painter.setBrush(Qt::NoBrush);
    // With a radius of 40 and a pen 6 wide, the ring runs from 37 to 43 pixels from the centre.
    // That leaves about 5 pixels of silver at each edge, which join the four corners into one area
    // that a single fill can cover.
    painter.drawEllipse(QPoint(48, 48), 40, 40);
    // The scoring matrix with its middle left open.
    const QColor bands[3][3] = {{QColor(46, 139, 87), QColor(154, 205, 50), QColor(240, 196, 25)},
                                {QColor(154, 205, 50), QColor(), QColor(232, 116, 44)},
                                {QColor(240, 196, 25), QColor(232, 116, 44), QColor(192, 57, 43)}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The default QColor in the middle of the table is invalid and marks the cell to leave
            // open.
            if (bands[r][c].isValid()) {
                // Cells of 12 pixels at steps of 14 start at 28, 42 and 56, leaving gaps of 2
                // pixels. Through these the silver of the open middle, 42 to 53, joins that around
                // the matrix, so one fill inside the ring reaches all of it.
                painter.fillRect(28 + c * 14, 28 + r * 14, 12, 12, bands[r][c]);
            }
        }
    }
    painter.end();
    return image;
}

// Replaces the connected area of one exact colour around Seed. Pixels join only by their sides,
// not by their corners, and a colour that differs even slightly stops the fill. A seed outside the
// image changes nothing.
void FloodFill(QImage& Image, QPoint Seed, QColor Color)
{
    if (!Image.rect().contains(Seed)) {
        return;
    }
    // In other formats setPixel may expect a palette index instead of a colour, so the image is
    // converted, and the caller's image keeps the new format.
    if (Image.format() != QImage::Format_RGB32 && Image.format() != QImage::Format_ARGB32) {
        Image = Image.convertToFormat(QImage::Format_ARGB32);
    }
    const QRgb target = Image.pixel(Seed);
    // The alpha of Color is dropped, so the fill is opaque.
    const QRgb fill = Color.rgb();
    // Without this the loop would not end: a filled pixel would still match the target and be
    // pushed again by its neighbours.
    if (target == fill) {
        return;
    }
    // An explicit stack, as recursion by pixel could go thousands of calls deep: the logo alone
    // has 96 by 96, or 9216, pixels.
    std::vector<QPoint> stack{Seed};
    while (!stack.empty()) {
        const QPoint p = stack.back();
        stack.pop_back();
        // Neighbours are pushed unchecked, so points beyond the edge and points already filled are
        // sorted out here. The bounds test comes first, because pixel() needs a valid position.
        if (!Image.rect().contains(p) || Image.pixel(p) != target) {
            continue;
        }
        Image.setPixel(p, fill);
        stack.push_back({p.x() + 1, p.y()});
        stack.push_back({p.x() - 1, p.y()});
        stack.push_back({p.x(), p.y() + 1});
        stack.push_back({p.x(), p.y() - 1});
    }
}

} // namespace orna
