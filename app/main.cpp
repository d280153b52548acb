// The desktop program: one main window and the message loop.

#include "app/mainform.h"
#include "app/ornaglob.h"
#include "model/safesave.h"
#include "platform/formats.h"
#include "platform/metrics.h"

#include <QApplication>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    orna::IgnoreFileSizeSignal();
    // Answered before the toolkit starts, so that it needs no display.
    if (argc >= 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("orna %s\n", ORNA_VERSION);
        return 0;
    }
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::printf("usage: orna [FILE.orn ...]\n"
                    "  Opens the main window, with each assessment named opened in turn.\n"
                    "  orna --version    the version\n");
        return 0;
    }
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("org.orna.Orna"));
    orna::SetupApplication();
    orna::InitScreenMetrics();
    orna::InitFormatSettingsFromLocale();

    // QApplication has taken its own options out of the list by now. What remains after the
    // program's name goes to the form: "orna a.orn b.orn" leaves a.orn and b.orn.
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    orna::TMainForm form(arguments);
    form.show();
    // The form is a local declared after the application object, so it is destroyed first, while
    // the toolkit it needs still exists.
    return QApplication::exec();
}
