/*
 * Turns command-line arguments into a list of file names to open, converting local file URLs and
 * keeping the order.
 */
#include "desktop/cmdline.h"

#include <QUrl>

namespace orna
{

QStringList FilesToOpen(const QStringList& Arguments)
{
    QStringList files;
    for (const QString& argument : Arguments) {
        if (argument.isEmpty()) {
            continue;
        }
        if (argument.startsWith(QLatin1String("file:"), Qt::CaseInsensitive)) {
            const QUrl url(argument, QUrl::StrictMode);
            // A malformed URL falls through and is kept as typed.
            if (url.isValid() && url.isLocalFile()) {
                files << url.toLocalFile();
                continue;
            }
        }
        files << argument;
    }
    return files;
}

} // namespace orna
