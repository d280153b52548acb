// orna-cli graphs: every histogram and option summary of an assessment as files.

#include "cli/commands.h"
#include "cli/common.h"
#include "cli/draw/guiapp.h"

#include "draw/gifunit.h"
#include "draw/grafcomp.h"
#include "draw/pngunit.h"
#include "model/parallelload.h"
#include "platform/devicesave.h"
#include "report/graphs.h"

#include <QApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <future>
#include <iostream>
#include <map>
#include <new>
#include <optional>
#include <set>
#include <sys/resource.h>
#include <system_error>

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
/// Image is reused when it has the size, so a run of graphs clears no fresh memory.
void RenderImage(TDrawWindow& Window, bool Antialiased, QImage& Image)
{
    const double pixelsPerCm = PictureDpi / 2.54;
    const QSize size(static_cast<int>(std::ceil(Window.XinCm() * pixelsPerCm)),
                     static_cast<int>(std::ceil(Window.YinCm() * pixelsPerCm)));
    if (Image.size() != size) {
        Image = QImage(size, QImage::Format_RGB32);
        // Qt gives a null image when the pixels cannot be had.
        if (Image.isNull())
            throw std::bad_alloc();
        const int dpm = static_cast<int>(std::lround(PictureDpi / 0.0254));
        Image.setDotsPerMeterX(dpm);
        Image.setDotsPerMeterY(dpm);
    }
    Image.fill(Qt::white);
    QPainter painter(&Image);
    painter.setRenderHint(QPainter::TextAntialiasing, Antialiased);
    Window.PrintDrawing(Image, &painter);
}

/// The bytes of a picture file, or why there are none.
struct TEncoded {
    std::string Bytes;
    std::string Error;
};

/// Up to three encoders beside the drawing; on one core, or under an address-space limit
/// (every thread's heap and stack take their share of it), the encoding runs in turn.
int EncoderThreads()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return 0;
    return static_cast<int>(std::min<std::size_t>(UsableCores() - 1, 3));
}

/**
 * The PNG and GIF pictures of a run. A graph is drawn on this thread (the drawing is a
 * widget's) and encoded on another core while the next is drawn; the files are written
 * here in turn, so the names printed, the files left after a failure and the messages
 * are those of one graph after the other. Each slot's buffers serve graph after graph.
 */
class TPictureQueue
{
public:
    explicit TPictureQueue(TFormat Format)
        : m_format(Format), m_workers(EncoderThreads()),
          m_slots(static_cast<std::size_t>(m_workers + 1))
    {
    }
    TPictureQueue(const TPictureQueue&) = delete;
    TPictureQueue& operator=(const TPictureQueue&) = delete;
    ~TPictureQueue()
    {
        for (TPending& p : m_pending)
            if (p.Result.valid())
                p.Result.wait();
    }

    /// Draws Window and hands it to an encoder; false when a file before it failed.
    bool Add(TDrawWindow& Window, const std::string& Path)
    {
        if (m_pending.size() == m_slots.size() && !WriteOldest())
            return false;
        TSlot& slot = m_slots[m_next];
        m_next = (m_next + 1) % m_slots.size();
        // Without smoothed text a GIF keeps the few colours of the graph.
        RenderImage(Window, m_format == fmPng, slot.Image);
        auto job = [this, &slot] { return Encode(slot); };
        std::future<TEncoded> result;
        if (m_workers != 0) {
            try {
                result = std::async(std::launch::async, job);
            } catch (const std::system_error&) {
                // No thread to be had (memory or a limit): encoded here instead.
            }
        }
        if (!result.valid()) {
            std::promise<TEncoded> done;
            done.set_value(job());
            result = done.get_future();
        }
        m_pending.push_back({Path, std::move(result)});
        return true;
    }

    /// Writes what is still being encoded; false when a file failed.
    bool Finish()
    {
        while (!m_pending.empty())
            if (!WriteOldest())
                return false;
        return true;
    }

private:
    struct TSlot {
        QImage Image;
        TPngEncoder Png;
        TByteArray2D Indexes;
    };
    struct TPending {
        std::string Path;
        std::future<TEncoded> Result;
    };

    TEncoded Encode(TSlot& Slot) const
    {
        const QImage& image = Slot.Image;
        const auto* rows = reinterpret_cast<const std::uint32_t*>(image.constBits());
        const auto stride = static_cast<std::size_t>(image.bytesPerLine()) / 4;
        try {
            if (m_format == fmPng)
                return {Slot.Png.Encode(rows, stride, image.width(), image.height(),
                                        image.dotsPerMeterX()),
                        {}};
            TGifColorTable table;
            GatherRowColors(rows, stride, image.width(), image.height(), table, Slot.Indexes);
            PadGifColorCount(table);
            TGifFile file;
            file.AddImage(table, Slot.Indexes);
            return {file.WriteToString(), {}};
        } catch (const std::bad_alloc&) {
            return {{}, "Not enough memory to encode it"};
        } catch (const std::exception& e) {
            return {{}, e.what()};
        }
    }

    bool WriteOldest()
    {
        TPending pending = std::move(m_pending.front());
        m_pending.pop_front();
        const TEncoded encoded = pending.Result.get();
        if (!encoded.Error.empty()) {
            std::cerr << "Cannot write " << pending.Path << ": " << encoded.Error << "\n";
            return false;
        }
        if (!WriteOutput(pending.Path, encoded.Bytes))
            return false;
        std::cout << pending.Path << "\n";
        return true;
    }

    TFormat m_format;
    int m_workers;
    std::vector<TSlot> m_slots;
    std::size_t m_next = 0;
    // After the slots: destroyed first, so no encoder outlives its slot.
    std::deque<TPending> m_pending;
};

bool SaveFile(const std::string& Path, const std::function<bool(QIODevice&)>& Write)
{
    if (const std::error_code ec = SaveThroughDevice(Path, Write)) {
        std::cerr << "Cannot write " << Path << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

/// An SVG or PDF graph (the pictures go through TPictureQueue).
bool WriteVectorGraph(TGraphWindow& Window, TFormat Format, const std::string& Path)
{
    switch (Format) {
    case fmPng:
    case fmGif:
        break;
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
    std::optional<TPictureQueue> pictures;
    if (format == fmPng || format == fmGif) {
        pictures.emplace(format);
    }
    // True when the graph is written (or on its way); its name is printed once it is.
    auto write = [&](TGraphWindow& Window, const std::string& Path) {
        if (pictures) {
            return pictures->Add(Window, Path);
        }
        if (!WriteVectorGraph(Window, format, Path)) {
            return false;
        }
        std::cout << Path << "\n";
        return true;
    };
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
        if (!write(*window, name)) {
            return exitBadInput;
        }
    }
    auto pages = MakeSummaryWindows(eia, graphType);
    for (std::size_t i = 0; i < pages.size(); ++i) {
        const std::string name = path(summaryNames.at(i));
        if (!write(*pages[i], name)) {
            return exitBadInput;
        }
    }
    return !pictures || pictures->Finish() ? exitOk : exitBadInput;
}

} // namespace orna::cli
