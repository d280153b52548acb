// orna-cli graphs end to end: files of every format, names, and the exit codes.

#include "model/eiadef.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QtTest>

using namespace orna;

namespace
{

// What one run of the program left behind. Code is -1 after a crash, which matches none of the
// exit codes 0 to 3 that the tests expect.
struct TRun {
    int Code;
    QString Out, Err;
};

// Runs the program to its end and collects both output streams, so a test can compare the file
// list on the standard output apart from the messages on the error output.
TRun RunCli(const QStringList& Args)
{
    QProcess p;
    p.start(ORNA_CLI, Args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

/// Writes an assessment of Options options coded as given, each with one scored PC component.
QString WriteAssessment(const QString& Path, const QStringList& Codes, bool Filled = true)
{
    TEIA eia;
    eia.Code = "T";
    eia.Title = "Test";
    // Codes are taken as they come, also empty or differing only in case, because the file names
    // made from them are what one of the tests is about.
    for (const QString& code : Codes) {
        auto* option = new TOption;
        option->Code = code.toStdString();
        option->Title = "Option " + code.toStdString();
        auto* c = new TComponent(ctPC);
        c->Code = "PC1";
        c->Title = "Water";
        // Without scores the file is still saved as a proper assessment. It then loads but cannot
        // be drawn, which exitCodes needs for code 3.
        if (Filled) {
            const int scores[5] = {2, 3, 1, 2, 3};
            // Scores is filled from index 1: the 2 at scores[0] goes to Scores[1] and the 3 at
            // scores[4] to Scores[5].
            for (int k = 0; k < 5; ++k)
                c->Scores[k + 1] = scores[k];
        }
        option->Components.AddSorted(c);
        eia.Options.Add(option);
    }
    bool error = false;
    eia.SaveToFile(Path.toStdString(), error);
    // An empty path reports a failed save, so callers can test the result before they run the
    // program on it.
    return error ? QString() : Path;
}

QString Example()
{
    return QDir(ORNA_SOURCE_DIR).filePath("examples/dam.orn");
}

} // namespace

// Each slot starts the real program in a temporary folder of its own and judges it by exit code,
// output streams and files. The slots share no state, so they can run in any order.
class TestCliGraphs : public QObject
{
    Q_OBJECT

private slots:
    void everyFormatOfTheExample_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "png";
        QTest::newRow("svg") << "svg";
        QTest::newRow("pdf") << "pdf";
        QTest::newRow("gif") << "gif";
    }

    void everyFormatOfTheExample()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QString out = dir.filePath("graphs");
        const TRun run =
            RunCli({"graphs", Example(), "--out", out, "--format", format, "--type", "patch"});
        QVERIFY2(run.Code == 0, qPrintable(run.Err));
        // The example has three options, and they fit on one summary page, so four files are
        // expected.
        const QStringList names{"OP1", "OP2", "OP3", "summary-1"};
        QStringList listed;
        for (const QString& name : names)
            listed << QDir(out).filePath(name + "." + format);
        // The standard output must list full paths, one to a line, in this order: the options
        // first, then the summary. Scripts can read it as the list of results.
        QCOMPARE(run.Out.split('\n', Qt::SkipEmptyParts), listed);
        // This count has to come before the loop, because the gif branch writes its converted png
        // files into the same folder.
        QCOMPARE(QDir(out).entryList(QDir::Files).size(), names.size());

        for (const QString& file : listed) {
            if (format == "png" || format == "gif") {
                QImage image;
                if (format == "png") {
                    QVERIFY(image.load(file));
                } else {
                    // Read back by an independent decoder, then compared with Qt's own reading.
                    QProcess py;
                    const QString png = file + ".png";
                    py.start("/usr/bin/python3",
                             {"-c",
                              "import sys; from PIL import Image; "
                              "Image.open(sys.argv[1]).convert('RGB').save(sys.argv[2])",
                              file, png});
                    QVERIFY(py.waitForFinished(60000));
                    QVERIFY2(py.exitCode() == 0, py.readAllStandardError().constData());
                    QVERIFY(image.load(png));
                }
                // 26 x 25 cm at 150 pixels per inch.
                QCOMPARE(image.size(), QSize(1536, 1477));
                QCOMPARE(image.pixelColor(5, 5), QColor(Qt::white));
                // The title's ink at 2 cm from the left, 1.3 cm down.
                bool ink = false;
                // At 150 pixels per inch a centimetre is 59.06 pixels, so 2 cm is column 118 and
                // 1.3 cm is row 77. One dark pixel before column 300 is enough, which leaves the
                // exact letter shapes open.
                for (int x = 118; x < 300 && !ink; ++x)
                    ink = qGray(image.pixel(x, 77)) < 100;
                QVERIFY(ink);
            } else if (format == "svg") {
                QSvgRenderer svg(file);
                QVERIFY(svg.isValid());
                QFile f(file);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const QByteArray text = f.readAll();
                // One face per text, named as every reader's font matching knows it.
                QVERIFY(text.contains(R"(font-family="Times New Roman")"));
                // Hatching must be written without the word pattern anywhere in the file. The
                // summary check below then shows that the hatches are still visible.
                QVERIFY(!text.contains("pattern"));
                QVERIFY(text.contains(file.contains("summary") ? "Option summary" : "-E"));
                if (file.contains("summary")) {
                    // Qt's renderer draws the legend's hatched squares hatched, not empty.
                    QImage image(svg.viewBox().size(), QImage::Format_RGB32);
                    image.fill(Qt::white);
                    QPainter p(&image);
                    svg.render(&p);
                    p.end();
                    // The view box spans the 26 cm of the drawing, so this converts centimetres to
                    // image pixels whatever scale the file was written at.
                    const double perCm = svg.viewBox().width() / 26.0;
                    for (const int row : {2, 3, 4}) { // BE, SC, EO
                        // The sample is 0.3 cm square and moves down 0.8 cm a row: row 2 is
                        // sampled from 2.7 to 3.0 cm.
                        const QRect square(
                            QPoint(qRound(18.1 * perCm), qRound((1.1 + 0.8 * row) * perCm)),
                            QPoint(qRound(18.4 * perCm), qRound((1.4 + 0.8 * row) * perCm)));
                        int dark = 0;
                        for (int y = square.top(); y <= square.bottom(); ++y)
                            for (int x = square.left(); x <= square.right(); ++x)
                                dark += qGray(image.pixel(x, y)) < 128;
                        const int area = square.width() * square.height();
                        // An empty square fails the lower bound of 5 % dark pixels, and a solid
                        // one fails the upper bound of half.
                        QVERIFY2(
                            dark > area / 20 && dark < area / 2,
                            qPrintable(QString("row %1: %2 of %3").arg(row).arg(dark).arg(area)));
                    }
                }
            } else {
                QProcess info;
                info.start("pdfinfo", {file});
                QVERIFY(info.waitForFinished(60000));
                const QString text = QString::fromUtf8(info.readAllStandardOutput());
                QVERIFY2(text.contains(QRegularExpression("Pages:\\s+1\\n")), qPrintable(text));
                QVERIFY(text.contains("(A4)"));
            }
        }
    }

    void sevenOptionsAndAwkwardCodes()
    {
        QTemporaryDir dir;
        // The codes cover a slash, two codes that differ only in case, an empty code, leading dots
        // and a space. Seven options also need a second summary page.
        const QString orn =
            WriteAssessment(dir.filePath("seven.orn"), {"A/1", "a/1", "", "..x", "B 2", "C", "D"});
        QVERIFY(!orn.isEmpty());
        const TRun run = RunCli({"graphs", orn, "--out", dir.filePath("o"), "--type", "black"});
        QVERIFY2(run.Code == 0, qPrintable(run.Err));
        QStringList files = QDir(dir.filePath("o")).entryList(QDir::Files);
        // The sort is case sensitive and puts capitals first, so the expected list does not depend
        // on the order in which the folder is read.
        files.sort();
        // Slash and space become an underscore and leading dots go. The name a_1 gets a suffix
        // because it equals A_1 where case is ignored, and the empty code becomes option-3 after
        // its place in the list. With no format given, the files are png.
        QCOMPARE(files, (QStringList{"A_1.png", "B_2.png", "C.png", "D.png", "a_1-2.png",
                                     "option-3.png", "summary-1.png", "summary-2.png", "x.png"}));
    }

    // Code 2 stands for a wrong command line, 1 for a file or folder that cannot be used, and 3
    // for an assessment that is read but not fully scored.
    void exitCodes()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath("o");
        QCOMPARE(RunCli({"graphs", Example()}).Code, 2);    // no --out
        QCOMPARE(RunCli({"graphs", "--out", out}).Code, 2); // no file
        QCOMPARE(RunCli({"graphs", Example(), "--out", out, "--format", "bmp"}).Code, 2);
        QCOMPARE(RunCli({"graphs", Example(), "--out", out, "--type", "sepia"}).Code, 2);
        QCOMPARE(RunCli({"graphs", Example(), "--out", out, "--colour", "x"}).Code, 2);
        QCOMPARE(RunCli({"graphs", dir.filePath("missing.orn"), "--out", out}).Code, 1);

        QFile junk(dir.filePath("junk.orn"));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not an assessment");
        // Closing writes the buffered text to disk before the other process opens the file.
        junk.close();
        const TRun bad = RunCli({"graphs", junk.fileName(), "--out", out});
        QCOMPARE(bad.Code, 1);
        QVERIFY2(bad.Err.contains("is not a valid ORNA file"), qPrintable(bad.Err));

        const QString unscored = WriteAssessment(dir.filePath("u.orn"), {"OP1"}, false);
        const TRun notFilled = RunCli({"graphs", unscored, "--out", out});
        QCOMPARE(notFilled.Code, 3);
        QVERIFY(notFilled.Err.contains("The ORNA matrix is not filled"));
        // The runs above share this folder, so the check covers them all: a refused run leaves no
        // picture behind.
        QVERIFY(!QDir(out).exists() || QDir(out).isEmpty());

        // A file where the folder should be.
        QFile blocker(dir.filePath("file"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QCOMPARE(RunCli({"graphs", Example(), "--out", blocker.fileName()}).Code, 1);
    }

    // Pictures are encoded on other cores while the next is drawn: a file that cannot be
    // written still ends the run there, with the files before it written and named.
    void aPictureThatCannotBeWritten_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "png";
        QTest::newRow("gif") << "gif";
    }

    void aPictureThatCannotBeWritten()
    {
        QFETCH(QString, format);
        QTemporaryDir dir;
        const QDir out(dir.filePath("o"));
        // This creates the output folder too. OP2 is the second picture, so one file comes before
        // the failure and others would follow it.
        QVERIFY(out.mkpath(QStringLiteral("OP2.") + format)); // a folder in the file's place
        const TRun run = RunCli({"graphs", Example(), "--out", out.path(), "--format", format});
        QCOMPARE(run.Code, 1);
        QVERIFY2(
            run.Err.contains("Cannot write " + out.filePath("OP2." + format) + ": Is a directory"),
            qPrintable(run.Err));
        // OP1 alone is listed, although later pictures may already have been in work when OP2
        // failed. The order of the list must follow the drawing, not whichever encoder finishes
        // first.
        QCOMPARE(run.Out, out.filePath("OP1." + format) + "\n");
        // Files leaves out the folder that stands in for OP2, so this shows that OP3 and the
        // summary were not left on disk either.
        QCOMPARE(out.entryList(QDir::Files), QStringList{"OP1." + format});
    }
};

QTEST_MAIN(TestCliGraphs)
#include "test_cli_graphs.moc"
