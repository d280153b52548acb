// The installed tree as the program uses it: the help file beside the program in the build
// tree or in the installed data folder, and the icon the desktop shows for it.

#include "app/help.h"
#include "app/icons.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace
{

using orna::HelpFilePath;

TEST(InstalledHelp, InstalledProgramReadsTheInstalledTopics)
{
    // ReadHelpFile gets the path found from the bin folder, so the lookup and the reading are
    // checked together. A failed read stops the test, since the topic checks below would have
    // nothing to look at.
    const QString root = QStringLiteral(ORNA_DIST_ROOT "/usr");
    const QString path = HelpFilePath(root + QStringLiteral("/bin"));
    EXPECT_EQ(path, root + QStringLiteral("/share/orna/ORNA.HLP"));
    std::map<int, orna::THelpTopic> topics;
    ASSERT_TRUE(orna::ReadHelpFile(path, topics));
    EXPECT_TRUE(topics.count(100)) << "no contents topic";
    EXPECT_GT(topics.size(), 5u);
}

TEST(InstalledHelp, BuiltProgramReadsTheTopicsBesideIt)
{
    const QString bin = QStringLiteral(ORNA_BUILD_BIN);
    EXPECT_EQ(HelpFilePath(bin), bin + QStringLiteral("/ORNA.HLP"));
    EXPECT_TRUE(QFile::exists(HelpFilePath(bin)));
}

TEST(InstalledHelp, BesideTheProgramComesFirstAndAMissingFileIsNamedThere)
{
    struct TCase {
        bool Beside, Installed;
        const char* Expected; // relative to the tree
    };
    // The first case has both files and expects the one in bin, which fixes the order of the
    // search. The last has neither and still expects the bin path, so a caller can name a definite
    // file in its error.
    const TCase cases[] = {
        {true, true, "bin/ORNA.HLP"},
        {false, true, "share/orna/ORNA.HLP"},
        {false, false, "bin/ORNA.HLP"},
    };
    for (const TCase& c : cases) {
        // Each case gets its own tree, so a file made for one case cannot satisfy the next.
        QTemporaryDir tree;
        ASSERT_TRUE(tree.isValid());
        const QDir dir(tree.path());
        ASSERT_TRUE(dir.mkpath(QStringLiteral("bin")) && dir.mkpath(QStringLiteral("share/orna")));
        // The files stay empty: HelpFilePath has to choose by their presence, not their content.
        auto touch = [&](const char* Name) {
            QFile file(dir.filePath(QLatin1String(Name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        };
        if (c.Beside) {
            touch("bin/ORNA.HLP");
        }
        if (c.Installed) {
            touch("share/orna/ORNA.HLP");
        }
        EXPECT_EQ(HelpFilePath(dir.filePath(QStringLiteral("bin"))),
                  dir.filePath(QLatin1String(c.Expected)))
            << "beside " << c.Beside << ", installed " << c.Installed;
    }
}

TEST(InstalledIcon, WindowsShowTheIconTheDesktopShows)
{
    for (const int size : {16, 32, 64}) {
        const QImage installed(
            QStringLiteral(ORNA_DIST_ROOT "/usr/share/icons/hicolor/%1x%1/apps/org.orna.Orna.png")
                .arg(size));
        ASSERT_EQ(installed.size(), QSize(size, size));
        const QImage window =
            orna::AppIcon().pixmap(size, size).toImage().convertToFormat(installed.format());
        // The loop below reads both images at the same coordinates, so a pixmap of another size
        // must stop the test here.
        ASSERT_EQ(window.size(), installed.size());
        int differing = 0;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QColor a = window.pixelColor(x, y), b = installed.pixelColor(x, y);
                const int distance = std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                                     std::abs(a.blue() - b.blue()) +
                                     std::abs(a.alpha() - b.alpha());
                // The four channel differences are added up, and a sum of up to 16 passes as
                // rounding from scaling or format conversion.
                differing += distance > 16 ? 1 : 0;
            }
        }
        // Fewer than 2 % of the pixels may differ. The integer division lets through at most 4 of
        // 256 at size 16, 19 of 1024 at size 32 and 80 of 4096 at size 64.
        EXPECT_LT(differing, size * size / 50) << size << " pixels";
    }
}

} // namespace
