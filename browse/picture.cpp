/*
 * Puts pictures, alone or beside a text, on the screen, on paper and into HTML, from sizes kept in
 * centimetres. A picture holds a bitmap or a recorded drawing: the bitmap is used when there is
 * one, otherwise StretchGraphic replays the drawing, also to make the bitmap that HTML needs. The
 * picture with text leaves most of the work to its two parts and adds the column gap and spacing.
 * HTML output from both goes through GifImageReference, which saves the image as a file before it
 * gives the reference.
 */
#include "browse/picture.h"

#include "browse/rtftables.h"
#include "browse/writers.h"
#include "model/shell.h"
#include "platform/canvas.h"
#include "platform/metrics.h"
#include "platform/report.h"
#include "platform/text.h"

#include <QFile>
#include <QPainter>

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace orna
{

namespace
{
/// The fixed 4-pixel spacing of the picture layouts, in cm.
double Px4()
{
    return 4 / ScreenPixelsPerCm;
}

/// A file name as a relative URL: every byte outside the unreserved set percent-encoded,
/// so names with spaces, "#", "%" or letters beyond ASCII still find their file.
std::string UrlPath(const std::string& Name)
{
    static const char* const Hex = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : Name) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            // The high four bits pick the first digit and the low four the second, so a space
            // (0x20) becomes %20. This relies on c being unsigned: a negative value would index
            // outside Hex.
            out += '%';
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}
} // namespace

// The next number to try for a GIF name. It is shared by all pictures and only moves forward here,
// past taken names as well.
int GifCounter = 0;

// Width and height are scaled separately, so the drawing takes the proportions of Target, not its
// own. An empty drawing or target, or a painter with no device, draws nothing, which also keeps
// the divisions below from meeting a zero box.
void StretchGraphic(QPainter& Painter, const QRectF& Target, const QPicture& Graphic)
{
    const QRect box = Graphic.boundingRect();
    if (box.isEmpty() || Target.isEmpty() || !Painter.device()) {
        return;
    }
    // Replaying a QPicture already scales it by the device's resolution over its own. Dividing
    // that ratio out of the scale below keeps the size asked for: a 96 dpi drawing on a 600 dpi
    // printer would otherwise come out 6.25 times too large.
    const double playX =
        static_cast<double>(Painter.device()->logicalDpiX()) / Graphic.logicalDpiX();
    const double playY =
        static_cast<double>(Painter.device()->logicalDpiY()) / Graphic.logicalDpiY();
    Painter.save();
    Painter.translate(Target.topLeft());
    Painter.scale(Target.width() / box.width() / playX, Target.height() / box.height() / playY);
    Painter.translate(-box.topLeft());
    Painter.drawPicture(0, 0, Graphic);
    Painter.restore();
}

// Takes corners in cm and turns them into device dots, with separate factors because the two
// directions may differ in resolution.
void PrintGraphic(TReport& Report, double X1, double Y1, double X2, double Y2,
                  const QPicture& Graphic)
{
    if (!Report.Printing()) {
        return;
    }
    const double dx = Report.DotsPerCmX();
    const double dy = Report.DotsPerCmY();
    StretchGraphic(Report.Painter(), QRectF(QPointF(X1 * dx, Y1 * dy), QPointF(X2 * dx, Y2 * dy)),
                   Graphic);
}

// The smaller of two measures in cm: with 10 lines of 0.5 cm left but 4.8 cm of height remaining,
// the room is 4.8.
double PictureRoom(TReport& Report)
{
    return std::min(Report.LinesLeft() * Report.LineHeight(), RemainingHeight(Report));
}

// The folder is dropped and a dot among the first four characters ends the name: "report.html"
// gives "repo", "ab.html" gives "ab.".
std::string GifBaseName(const std::string& HtmlFileName)
{
    const std::string name = std::filesystem::path(HtmlFileName).filename().string();
    // Four characters, not bytes: a UTF-8 name is never cut inside a character.
    std::size_t end = 0;
    for (int chars = 0; end < name.size() && chars < 4; ++chars) {
        ++end;
        // Bytes of the form 10xxxxxx continue a UTF-8 character, so they go with the byte that
        // began it.
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
            ++end;
        }
    }
    std::string base = name.substr(0, end);
    if (const std::size_t dot = base.find('.'); dot != std::string::npos) {
        base.resize(dot + 1);
    }
    return base;
}

// Gives the start of an img tag without its closing bracket, so the caller can add attributes and
// must close it. Gives nothing when there is no bitmap, no GIF writer or no free name left.
std::optional<std::string> GifImageReference(THTMLWriter& F, const QImage& Bitmap, int Height,
                                             int Width)
{
    if (Bitmap.isNull() || !F.GifWriter) {
        return std::nullopt;
    }
    namespace fs = std::filesystem;
    const std::string base = GifBaseName(F.FileName);
    const fs::path folder = fs::path(F.FileName).parent_path();
    std::string name;
    bool found = false;
    while (GifCounter < 10000) {
        name = base + std::to_string(GifCounter) + ".gif";
        // Moved on before the test, so the next picture starts after this name whether it was free
        // or taken.
        ++GifCounter;
        // Any entry takes a name, a link too: one that leads nowhere would be written
        // through, outside the folder.
        std::error_code error;
        const fs::file_status entry = fs::symlink_status(folder / name, error);
        // Only a definite "not found" counts as free. An entry whose status can't be read gives
        // another type, and the next number is tried.
        if (entry.type() == fs::file_type::not_found) {
            found = true;
            break;
        }
    }
    if (!found) {
        const std::string shown =
            FromQStringLossy(QFile::decodeName(QByteArray::fromStdString(base)));
        ShowErrorMessage("Unable to create gif files. Please delete some files called \"" + shown +
                         "XXXX.gif");
        return std::nullopt;
    }
    // The file first: a reference is only written to a picture that exists.
    F.GifWriter(Bitmap, (folder / name).string());
    // The bare file name is enough, since the GIF lies in the same folder as the HTML file.
    return "<img src=\"" + UrlPath(name) + "\" HEIGHT=" + std::to_string(Height) +
           " WIDTH=" + std::to_string(Width);
}

// ---- THuxPicture ----

THuxPicture::THuxPicture(QImage Bitmap, double WidthCm, double HeightCm, double HSpaceCm)
    : HSpace(HSpaceCm), ImageHeight(HeightCm), ImageWidth(WidthCm)
{
    Picture.Bitmap = std::move(Bitmap);
}

void THuxPicture::Draw(int X, int Y, TCanvas& Canvas)
{
    const int left = X + CmToScreenPixels(HSpace);
    const int w = CmToScreenPixels(ImageWidth);
    const int h = CmToScreenPixels(ImageHeight);
    if (!Picture.BitmapEmpty()) {
        Canvas.StretchDraw(left, Y, left + w, Y + h, Picture.Bitmap);
    } else {
        StretchGraphic(Canvas.Painter(), QRectF(left, Y, w, h), Picture.Graphic);
    }
}

void THuxPicture::Print(TReport& Report)
{
    const double x = Report.MarginLeft() + HSpace;
    const double y = Report.YPos();
    if (Picture.BitmapEmpty()) {
        ShowInfoMessage("Empty");
        PrintGraphic(Report, x, y, x + ImageWidth, y + ImageHeight, Picture.Graphic);
    } else {
        Report.StretchDraw(x, y, x + ImageWidth, y + ImageHeight, Picture.Bitmap);
    }
    // The move equals what GetPrintHeight reports, so measured and used height agree.
    Report.SetYPos(y + ImageHeight + Px4());
}

void THuxPicture::ShowInfo()
{
    ShowInfoMessage("Billede");
}

int THuxPicture::GetHeight(TCanvas&)
{
    // The extra 4 pixels are the screen counterpart of Px4 on paper.
    Height = CmToScreenPixels(ImageHeight) + 4;
    return Height;
}

int THuxPicture::GetWidth(TCanvas&)
{
    return CmToScreenPixels(ImageWidth);
}

// A stored bitmap is returned at its own pixel size, a drawing is painted at its screen size. The
// result is a null image when the drawing is empty or its size comes to no pixels, and
// GifImageReference then writes no file.
QImage THuxPicture::HTMLBitmap() const
{
    if (!Picture.BitmapEmpty()) {
        return Picture.Bitmap;
    }
    const int w = CmToScreenPixels(ImageWidth);
    const int h = CmToScreenPixels(ImageHeight);
    if (Picture.Graphic.boundingRect().isEmpty() || w <= 0 || h <= 0) {
        return {};
    }
    QImage image(w, h, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so the background must be filled before the drawing goes
    // on top.
    image.fill(Qt::white);
    QPainter painter(&image);
    StretchGraphic(painter, QRectF(0, 0, w, h), Picture.Graphic);
    return image;
}

void THuxPicture::WriteHTML(THTMLWriter& F)
{
    const auto reference = GifImageReference(F, HTMLBitmap(), CmToScreenPixels(ImageHeight),
                                             CmToScreenPixels(ImageWidth));
    if (!reference) {
        return;
    }
    // The tag is still open here: HSPACE goes in as its last attribute, or the bracket closes it
    // at once.
    F.Write(*reference + " ");
    if (HSpace != 0) {
        F.Write("HSPACE=" + std::to_string(CmToScreenPixels(HSpace)) + "> <BR>");
    } else {
        F.Write("> <BR>");
    }
    F.WriteLn();
}

double THuxPicture::GetPrintWidth(TReport&)
{
    return ImageWidth;
}

double THuxPicture::GetPrintHeight(TReport&)
{
    return ImageHeight + Px4();
}

// A picture taller than a page could never fit, so it prints where it stands.
bool THuxPicture::FitsOnPage(TReport& Report, THuxContents&)
{
    // With 5 cm of room on a 25 cm page, an 8 cm picture gives false, while a 30 cm one gives
    // true.
    if (PictureRoom(Report) > ImageHeight) {
        return true;
    }
    return ImageHeight > Report.PageHeight();
}

// ---- THuxPictureLine ----

void THuxPictureLine::Draw(int X, int Y, TCanvas& Canvas)
{
    // Gap is measured from the left edge to the start of the second part, so it is the width of
    // the first column and not the space between the two parts.
    if (TextFirst == 1) {
        PicturePart.HSpace = Gap;
        PicturePart.Draw(X, Y, Canvas);
        TextPart.Draw(X, Y, Canvas);
    } else {
        PicturePart.Draw(X, Y, Canvas);
        TextPart.Draw(X + CmToScreenPixels(Gap), Y, Canvas);
    }
}

void THuxPictureLine::Print(TReport& Report)
{
    const double y0 = Report.YPos() + Px4();
    Report.SetYPos(y0);
    const double lh = Report.LineHeight();
    if (TextFirst == 1) {
        PicturePart.HSpace = Gap + Px4();
        PicturePart.Print(Report);
        // Printing the picture left the position below it, so the text has to be placed again, one
        // line height below the picture's top.
        Report.GotoXY(Report.MarginLeft(), y0 + lh);
    } else {
        PicturePart.Print(Report);
        Report.GotoXY(Report.MarginLeft() + Gap + Px4(), y0 + lh);
    }
    Report.Print(TextPart.Text);
    // Counted from y0 and not from where the text ended, so the taller of the two parts decides
    // where the next object starts.
    Report.SetYPos(y0 + GetPrintHeight(Report));
}

void THuxPictureLine::ShowInfo()
{
    ShowInfoMessage("Billede med tekst");
}

int THuxPictureLine::GetHeight(TCanvas& Canvas)
{
    // The parts stand side by side, so the taller one sets the height.
    Height = std::max(PicturePart.GetHeight(Canvas), TextPart.GetHeight(Canvas)) + 4;
    return Height;
}

int THuxPictureLine::GetWidth(TCanvas& Canvas)
{
    return PicturePart.GetWidth(Canvas) + TextPart.GetWidth(Canvas) + 4;
}

void THuxPictureLine::WriteHTML(THTMLWriter& F)
{
    const std::string g = std::to_string(CmToScreenPixels(Gap));
    const auto reference =
        GifImageReference(F, PicturePart.HTMLBitmap(), CmToScreenPixels(PicturePart.ImageHeight),
                          CmToScreenPixels(PicturePart.ImageWidth));
    // Without a reference the picture cell stays empty, but the table and its text are still
    // written.
    const std::string image = reference ? *reference + ">" : std::string();
    const std::string text = HTMLEscape(TextPart.Text);
    if (TextFirst == 1) {
        F.WriteLn("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0> <TR> <TD WIDTH=" + g + "> ");
        F.WriteLn(text + " </TD>");
        F.Write("<TD> ");
        F.Write(image);
        F.Write("</TD> ");
        F.WriteLn("</TABLE>");
    } else {
        F.WriteLn("<TABLE BORDER=0 CELLPADDING=0 CELLSPACING=0> <TR> <TD WIDTH=" + g + ">");
        F.Write(image);
        F.Write(" </TD>");
        F.WriteLn("<TD> " + text + " </TD> </TR>");
        F.WriteLn("</TABLE>");
    }
}

void THuxPictureLine::WriteRTF(TRTFState& Rtf)
{
    // RTF gets the text alone, as one paragraph; the picture is left out.
    Rtf.Lines.push_back(RTFEscape(TextPart.Text) + "\\par");
}

double THuxPictureLine::GetPrintWidth(TReport& Report)
{
    return PicturePart.GetPrintWidth(Report) + TextPart.GetPrintWidth(Report);
}

double THuxPictureLine::GetPrintHeight(TReport& Report)
{
    return std::max(PicturePart.GetPrintHeight(Report), TextPart.GetPrintHeight(Report)) + Px4();
}

bool THuxPictureLine::FitsOnPage(TReport& Report, THuxContents&)
{
    const double h = GetPrintHeight(Report);
    // The comparison is strict, so a height exactly equal to the room does not fit. One greater
    // than the page gives true, because a new page would not help.
    if (h < PictureRoom(Report)) {
        return true;
    }
    return h > Report.PageHeight();
}

} // namespace orna
