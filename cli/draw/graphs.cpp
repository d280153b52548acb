// orna-cli graphs: every histogram and option summary of an assessment as files.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/draw/guiapp.h"

#include "draw/gifunit.h"
#include "draw/grafcomp.h"
#include "platform/devicesave.h"
#include "report/graphs.h"

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>

namespace orna::cli
{

namespace
{

/// Pixels per inch of the picture files: sharp text at true size.
constexpr int PictureDpi = 150;

enum TFormat { fmPng, fmSvg, fmPdf, fmGif };

/// A file name from an option code: letters, digits, '-', '_' and '.', never hidden,
/// never empty, and unique within the run (whatever the case on the disk).
std::string FileBase(const std::string& Wanted, const std::string& Fallback,
                     std::set<std::string>& Used)
{
    std::string base;
    for (const unsigned char c : Wanted) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        base += plain ? static_cast<char>(c) : '_';
    }
    while (!base.empty() && base.front() == '.') {
        base.erase(base.begin());
    }
    if (base.empty()) {
        base = Fallback;
    }
    auto key = [](std::string s) {
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    std::string name = base;
    for (int n = 2; Used.count(key(name)); ++n) {
        name = base + "-" + std::to_string(n);
    }
    Used.insert(key(name));
    return name;
}

/// The drawing at true size, as printed, on a white picture of the drawing's extent.
QImage RenderImage(TDrawWindow& Window, bool Antialiased)
{
    const double pixelsPerCm = PictureDpi / 2.54;
    QImage image(static_cast<int>(std::ceil(Window.XinCm() * pixelsPerCm)),
                 static_cast<int>(std::ceil(Window.YinCm() * pixelsPerCm)), QImage::Format_RGB32);
    const int dpm = static_cast<int>(std::lround(PictureDpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, Antialiased);
    Window.PrintDrawing(image, &painter);
    return image;
}

bool SaveFile(const std::string& Path, const std::function<bool(QIODevice&)>& Write)
{
    if (const std::error_code ec = SaveThroughDevice(Path, Write)) {
        std::cerr << "Cannot write " << Path << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

bool WriteGraph(TGraphWindow& Window, TFormat Format, const std::string& Path)
{
    switch (Format) {
    case fmPng:
        return SaveFile(
            Path, [&](QIODevice& out) { return RenderImage(Window, true).save(&out, "PNG"); });
    case fmSvg: {
        // A control 800 pixels wide shows 21.17 cm across, so the picture is at true size
        // on a 96 dpi screen; its height follows the graph window's own rule.
        Window.resize(800, 1120);
        Window.CalcDimensions(Window.width(), Window.height(), &Window);
        const QByteArray svg = Window.MakeSvg();
        return WriteOutput(Path,
                           std::string_view(svg.constData(), static_cast<std::size_t>(svg.size())));
    }
    case fmPdf:
        return SaveFile(Path, [&](QIODevice& out) {
            QPdfWriter writer(&out);
            writer.setResolution(600);
            writer.setPageLayout(
                QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
            writer.setTitle(Window.windowTitle());
            writer.setCreator(QStringLiteral("ORNA"));
            Window.PrintDrawing(writer);
            return true;
        });
    case fmGif: {
        // Without smoothed text the picture keeps the few colours of the graph.
        const QImage image = RenderImage(Window, false);
        TGifBitmap bitmap(image.width(), image.height());
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
            std::copy(row, row + image.width(), bitmap.ScanLine(y));
        }
        try {
            SaveBitmapAsGif(bitmap, Path);
        } catch (const std::filesystem::filesystem_error& e) {
            std::cerr << "Cannot write " << Path << ": " << e.code().message() << "\n";
            return false;
        } catch (const std::exception& e) {
            std::cerr << "Cannot write " << Path << ": " << e.what() << "\n";
            return false;
        }
        return true;
    }
    }
    return false;
}

} // namespace

int CmdGraphs(const Args& A)
{
    ParsedArgs p;
    if (const TResult parsed = ParseArgs(A, {"--out", "--format", "--type"}, p); !parsed) {
        return UsageError(parsed.Message());
    }
    if (p.Positional.size() != 1) {
        return UsageError("graphs takes one assessment file");
    }
    const auto out = p.Get("--out");
    if (!out || out->empty()) {
        return UsageError("graphs needs --out DIR");
    }
    const std::string formatName = p.Get("--format").value_or("png");
    const std::map<std::string, TFormat> formats = {
        {"png", fmPng}, {"svg", fmSvg}, {"pdf", fmPdf}, {"gif", fmGif}};
    if (!formats.count(formatName)) {
        return UsageError("unknown format " + formatName);
    }
    const std::optional<TGraphType> type = GraphTypeOption(p);
    if (!type) {
        return UsageError("unknown graph type " + *p.Get("--type"));
    }
    const TGraphType graphType = *type;
    const TFormat format = formats.at(formatName);

    TEIA eia;
    if (!LoadAssessment(p.Positional[0], eia)) {
        return exitBadInput;
    }
    if (const int rc = RefuseNotFilled(eia); rc != exitOk) {
        return rc;
    }

    std::error_code ec;
    std::filesystem::create_directories(*out, ec);
    if (!std::filesystem::is_directory(*out, ec)) {
        std::cerr << "Cannot create the folder " << *out << "\n";
        return exitBadInput;
    }

    EnsureGuiApplication();
    const std::string extension = "." + formatName;
    std::set<std::string> used;
    auto path = [&](const std::string& Base) {
        return (std::filesystem::path(*out) / (Base + extension)).string();
    };

    // The summary pages keep their names; an option coded like one gets a suffix.
    std::vector<std::string> summaryNames;
    for (int page = 1; page <= SummaryPageCount(eia); ++page) {
        summaryNames.push_back(FileBase("summary-" + std::to_string(page), "summary", used));
    }
    for (int k = 0; k < eia.Options.Count(); ++k) {
        const TOption& option = *eia.Options.Items(k);
        const std::string name =
            path(FileBase(Utf8(option.Code), "option-" + std::to_string(k + 1), used));
        auto window = MakeHistogramWindow(option, graphType);
        if (!WriteGraph(*window, format, name)) {
            return exitBadInput;
        }
        std::cout << name << "\n";
    }
    auto pages = MakeSummaryWindows(eia, graphType);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string name = path(summaryNames.at(i));
        if (!WriteGraph(*pages[i], format, name)) {
            return exitBadInput;
        }
        std::cout << name << "\n";
    }
    return exitOk;
}

} // namespace orna::cli
