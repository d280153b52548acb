/*
 * Creates the one Qt application on first demand and deletes it on request, with a file-level
 * pointer that is set only when this code made it.
 */
#include "cli/draw/guiapp.h"

#include "platform/metrics.h"

#include <QApplication>

#include <cstdlib>

namespace orna::cli
{

namespace
{
QApplication* gApplication = nullptr;
} // namespace

void EnsureGuiApplication()
{
    if (qApp) {
        return;
    }
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    // QApplication keeps references to argc and argv, so all three are static and live as long as
    // it does.
    static int argc = 1;
    static char name[] = "orna-cli";
    static char* argv[] = {name, nullptr};
    gApplication = new QApplication(argc, argv);
    SetScreenPixelsPerInch(96);
    SetScreenSize(1920, 1080);
}

void ReleaseGuiApplication()
{
    delete gApplication;
    gApplication = nullptr;
}

} // namespace orna::cli
