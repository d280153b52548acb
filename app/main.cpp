// The desktop program: one main window and the message loop.

#include "app/mainform.h"
#include "app/ornaglob.h"
#include "platform/formats.h"
#include "platform/metrics.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    orna::SetupApplication();
    orna::InitScreenMetrics();
    orna::InitFormatSettingsFromLocale();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    orna::TMainForm form(arguments);
    form.show();
    return QApplication::exec();
}
