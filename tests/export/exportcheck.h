#pragma once
// Outside readers for the export tests: pdftoppm (poppler-utils) for printed pages and a
// python3 with PIL (Debian python3-pil) for HTML and GIF files.

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orna::test
{

struct TRun {
    int Code = -1;
    QByteArray Out;
    QByteArray Err;
};

inline TRun RunProgram(const QString& Program, const QStringList& Args)
{
    QProcess process;
    process.start(Program, Args);
    TRun run;
    if (!process.waitForStarted(10000)) {
        run.Err = "cannot start " + Program.toUtf8();
        return run;
    }
    process.waitForFinished(120000);
    run.Code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}

/// The first python3 on PATH that imports PIL (a version manager's python3 may come first
/// without it), else Debian's own; empty when there is none.
inline const QString& PythonWithPil()
{
    static const QString found = [] {
        QStringList candidates;
        for (const QString& dir : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts)) {
            const QString p = QDir(dir).filePath(QStringLiteral("python3"));
            if (QFileInfo(p).isExecutable() && !candidates.contains(p)) {
                candidates << p;
            }
        }
        candidates << QStringLiteral("/usr/bin/python3");
        for (const QString& p : candidates) {
            if (RunProgram(p, {"-c", "import PIL.Image, html.parser"}).Code == 0) {
                return p;
            }
        }
        return QString();
    }();
    return found;
}

/// The pages of a PDF file rendered at Dpi, first page first.
inline std::vector<QImage> RenderPdf(const QString& PdfPath, int Dpi)
{
    QTemporaryDir dir;
    const TRun run = RunProgram(QStringLiteral("pdftoppm"),
                                {"-r", QString::number(Dpi), "-png", PdfPath, dir.filePath("p")});
    EXPECT_EQ(run.Code, 0) << "pdftoppm (Debian poppler-utils) is needed: "
                           << run.Err.toStdString();
    std::vector<QImage> pages;
    QStringList names = QDir(dir.path()).entryList({"p-*.png"}, QDir::Files, QDir::Name);
    for (const QString& name : names) {
        pages.push_back(QImage(dir.filePath(name)).convertToFormat(QImage::Format_RGB32));
    }
    return pages;
}

/// Pixels of Image inside the rectangle that are close to Color.
inline int CountNear(const QImage& Image, QRgb Color, QRect Area = {}, int Tolerance = 40)
{
    if (Area.isNull()) {
        Area = Image.rect();
    }
    Area = Area.intersected(Image.rect());
    int n = 0;
    for (int y = Area.top(); y <= Area.bottom(); ++y) {
        for (int x = Area.left(); x <= Area.right(); ++x) {
            const QRgb p = Image.pixel(x, y);
            if (std::abs(qRed(p) - qRed(Color)) <= Tolerance &&
                std::abs(qGreen(p) - qGreen(Color)) <= Tolerance &&
                std::abs(qBlue(p) - qBlue(Color)) <= Tolerance) {
                ++n;
            }
        }
    }
    return n;
}

} // namespace orna::test
