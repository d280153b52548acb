// The desktop program: one main window and the message loop.

#include "app/mainform.h"
#include "platform/formats.h"
#include "platform/metrics.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orna"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orna"));
    orna::InitScreenMetrics();
    orna::InitFormatSettingsFromLocale();

    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    orna::TMainForm form(arguments);
    form.show();
    return QApplication::exec();
}
