/*
 * Lets a window open an assessment dropped on it. The event filter runs the same test on entering,
 * moving and dropping, so the cursor shows beforehand whether the drop will be taken.
 */
#include "desktop/drop.h"

#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace orna
{

QString DroppedAssessment(const QMimeData* Data)
{
    if (!Data || !Data->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = Data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) {
        return {};
    }
    const QFileInfo file(urls.first().toLocalFile());
    if (file.suffix().compare(QLatin1String("orn"), Qt::CaseInsensitive) != 0 || file.isDir()) {
        return {};
    }
    return file.absoluteFilePath();
}

// The window is also the parent, so the opener is deleted with it.
TDropOpener::TDropOpener(QWidget* Window, std::function<void(const QString&)> Open)
    : QObject(Window), m_window(Window), m_open(std::move(Open))
{
    m_window->setAcceptDrops(true);
    m_window->installEventFilter(this);
}

bool TDropOpener::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched != m_window) {
        return false;
    }
    switch (Event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Drag enter and move events derive from QDropEvent, so one cast serves all three.
        auto* drop = static_cast<QDropEvent*>(Event);
        const QString path =
            QApplication::activeModalWidget() ? QString() : DroppedAssessment(drop->mimeData());
        // Opening reads the file: the drop is a copy whatever was proposed, so a file
        // manager never takes a moved file away.
        if (path.isEmpty() || !(drop->possibleActions() & Qt::CopyAction)) {
            drop->ignore();
            // True ends the handling here, so the window's own handlers do not see the event.
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (Event->type() == QEvent::Drop) {
            // Runs from the event loop after this handler returns, and not at all if the opener is
            // destroyed first.
            QTimer::singleShot(0, this, [this, path] { m_open(path); });
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace orna
