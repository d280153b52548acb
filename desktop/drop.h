#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMimeData;
class QWidget;

namespace orna
{

/**
 * The assessment file a drag carries: one local file whose name ends in ".orn" (in any
 * case). Anything else gives an empty string: several files (the program holds one
 * assessment, so all but the last would only be opened to be closed), another kind of
 * file, a folder, text, or a URL that is not a local file.
 */
QString DroppedAssessment(const QMimeData* Data);

/**
 * Lets Window take assessment files dropped on it. A drop that DroppedAssessment accepts
 * is handed to Open once the drop is over, so its questions do not hold up the program
 * the file came from; any other drag is refused and changes nothing, as is every drag
 * while a modal dialog is up.
 */
class TDropOpener : public QObject
{
    Q_OBJECT

public:
    TDropOpener(QWidget* Window, std::function<void(const QString&)> Open);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* m_window;
    std::function<void(const QString&)> m_open;
};

} // namespace orna
