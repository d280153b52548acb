/*
 * Opens report documents in browse windows, either as MDI children or as windows of their own, and
 * keeps weak pointers to them so that the destructor can delete those still open. Around this,
 * free functions forward window-list calls to a replaceable set of hooks, share one printer
 * between the dialog and the readiness checks, and work out sizes and places for MDI children.
 * ShowDocument asks the hooks for the MDI area before it searches the owner, so hooks have to be
 * installed before the first document is shown.
 */
#include "browse/browser.h"

#include "browse/bform.h"
#include "browse/contents.h"

#include <QDialogButtonBox>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace orna
{

namespace
{
TWindowListHooks gDefaultHooks;
// Never null, so the forwarding functions call through it unchecked.
TWindowListHooks* gHooks = &gDefaultHooks;
} // namespace

TWindowListHooks* SetWindowListHooks(TWindowListHooks* Hooks)
{
    // Null stands for the default hooks in both directions, so a caller can hand the result back
    // later to restore what was there. The hooks are not owned and must outlive their time in use.
    TWindowListHooks* previous = gHooks == &gDefaultHooks ? nullptr : gHooks;
    gHooks = Hooks ? Hooks : &gDefaultHooks;
    return previous;
}

TWindowListHooks& WindowListHooks()
{
    return *gHooks;
}

void RegisterWindow(const QString& Caption, QWidget* Window)
{
    gHooks->RegisterWindow(Caption, Window);
}
void UnregisterWindow(QWidget* Window)
{
    gHooks->UnregisterWindow(Window);
}
void SelectWindow(QWidget* Window)
{
    gHooks->SelectWindow(Window);
}
void RegisterActiveChild(const QString& Caption)
{
    gHooks->RegisterActiveChild(Caption);
}

QPrinter& SystemPrinter()
{
    // Built on the first call, which must come after the application object exists, and shared
    // from then on, so what the user picks in the dialog holds for later print jobs.
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

bool PrinterReady(const QPrinter& Printer)
{
    // Without a printer Qt falls back to PDF output with no file: it would print nowhere.
    if (Printer.outputFormat() == QPrinter::PdfFormat) {
        return !Printer.outputFileName().isEmpty();
    }
    return Printer.isValid() && !Printer.printerName().isEmpty();
}

bool PrinterDialog(QWidget* Parent, bool Setup)
{
    QPrintDialog dialog(&SystemPrinter(), Parent);
    dialog.setWindowTitle(Setup ? QStringLiteral("Print Setup") : QStringLiteral("Print"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    if (Setup) {
        // Setting up prints nothing, so the dialog does not offer to.
        if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
            // A dialog without a Qt button box, such as a native one, simply keeps its own button
            // text.
            if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok)) {
                ok->setText(QStringLiteral("OK"));
            }
        }
    }
    return dialog.exec() == QDialog::Accepted;
}

bool ChoosePrinter(QWidget* Parent)
{
    // The dialog appears only when the printer is not ready. Accepting it is not enough, since the
    // choice may still be unusable, for instance PDF output without a file name, so readiness is
    // checked again.
    return PrinterReady(SystemPrinter()) ||
           (PrinterDialog(Parent, false) && PrinterReady(SystemPrinter()));
}

QMdiSubWindow* SubWindowOf(const QWidget* Window)
{
    // An MDI area makes the subwindow the parent of the widget it wraps; a window of its own, or
    // null, gives null here.
    return Window ? qobject_cast<QMdiSubWindow*>(Window->parentWidget()) : nullptr;
}

QSize ChildRoom(const QMdiArea& Area)
{
    const QStyle* style = Area.style();
    const int border = style->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, &Area);
    const int title = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &Area);
    // With a border of 4 and a title bar of 24, a viewport of 800 x 600 leaves 792 x 568 for the
    // content.
    return Area.viewport()->size() - QSize(2 * border, title + 2 * border);
}

void PlaceNewChild(QMdiSubWindow& Window)
{
    QMdiArea* area = Window.mdiArea();
    QWidget* content = Window.widget();
    if (!area || !content) {
        return;
    }
    // The difference between the two hints is what the frame adds around the content.
    const QSize frame = Window.sizeHint() - content->sizeHint();
    const QSize room = area->viewport()->size();
    const QSize wanted = (content->sizeHint() + frame).expandedTo(Window.minimumSizeHint());
    const QMdiSubWindow* before = nullptr;
    for (const QMdiSubWindow* other : area->subWindowList(QMdiArea::CreationOrder)) {
        if (other != &Window && other->isVisible() && !other->isMinimized() &&
            !other->isMaximized()) {
            // The list runs in creation order, so the last match is the most recently created
            // child that is visible in normal state.
            before = other;
        }
    }
    // Beside the child opened before when there is room, else one title bar down and
    // right of it (back at the top after a third of the area), so that a fresh set of
    // windows shows every title bar.
    QPoint place(0, 0);
    // QRect's right() is the last column inside the rectangle, hence the + 1: a child at x = 0
    // with width 400 has right() 399, and a new one of width 400 just fits at x = 400 in a room of
    // 800.
    if (before && before->geometry().right() + 1 + wanted.width() <= room.width()) {
        place = QPoint(before->geometry().right() + 1, before->y());
    } else if (before) {
        // The frame's height less one border is the title bar plus the top border: a frame of 8 x
        // 32 gives 32 - 4 = 28. The floor of 8 keeps the windows apart when the style reports a
        // tiny frame.
        const int step = std::max(frame.height() - frame.width() / 2, 8);
        place = before->pos() + QPoint(step, step);
        if (place.y() > room.height() / 3) {
            place.setY(0);
        }
        // Pulls the window back from the right edge; when it is wider than the room, the outer max
        // keeps its left side at 0.
        place.setX(std::max(std::min(place.x(), room.width() - wanted.width()), 0));
    }
    // Shrinks the window to what is left of the room, but the minimum size is applied last and
    // wins.
    const QSize size =
        wanted.boundedTo(room - QSize(place.x(), place.y())).expandedTo(Window.minimumSizeHint());
    Window.setGeometry(QRect(place, size));
}

THuxBrowser::THuxBrowser(QObject* Owner) : QObject(Owner) {}

THuxBrowser::~THuxBrowser()
{
    for (const QPointer<THuxBrowseForm>& form : m_forms) {
        if (!form) {
            continue;
        }
        // The subwindow owns its form, so deleting it takes both; deleting only the form would
        // leave an empty frame in the area.
        if (QMdiSubWindow* sub = SubWindowOf(form)) {
            delete sub;
        } else {
            delete form.data();
        }
    }
}

QList<THuxBrowseForm*> THuxBrowser::Forms() const
{
    QList<THuxBrowseForm*> forms;
    for (const QPointer<THuxBrowseForm>& form : m_forms) {
        if (form) {
            forms << form.data();
        }
    }
    return forms;
}

THuxBrowseForm* THuxBrowser::ShowDocument(std::unique_ptr<THuxContents> Document)
{
    QMdiArea* area = WindowListHooks().ClientArea();
    auto* ownerWidget = qobject_cast<QWidget*>(parent());
    if (!area && ownerWidget) {
        area = ownerWidget->findChild<QMdiArea*>();
    }

    auto* form = new THuxBrowseForm;
    form->setWindowTitle(Caption);
    if (!Icon.isNull()) {
        form->setWindowIcon(Icon);
    }
    form->HelpContext = HelpContext;
    form->ShowPrint = PrintButton;
    form->ShowOk = OkButton;
    form->PrintCaption = PrintText;
    form->PreviewCaption = PreviewText;
    form->OkCaption = OkText;
    // Forms closed since the last call have turned into null pointers, which are dropped here so
    // the list does not keep growing.
    m_forms.removeAll(nullptr);
    m_forms << form;

    QWidget* window = form;
    // An MDI child without an area to live in falls through to a window of its own.
    if (FormStyle == fsMDIChild && area) {
        QMdiSubWindow* sub = area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        window = sub;
    } else {
        // The Qt::Window flag keeps the form a top-level window even though it gets a parent.
        form->setParent(ownerWidget, Qt::Window);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    // A modal ShowContents may not return until the window is closed, so the state has to be set
    // before it.
    if (Modal || Maximized) {
        window->setWindowState(Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    }

    // The form deletes itself on close, which can happen inside ShowContents; the guard then reads
    // null and the raw pointer must not be used.
    QPointer<THuxBrowseForm> guard(form);
    form->ShowContents(std::move(Document), Modal);
    if (!guard) {
        return nullptr;
    }
    if (!Modal) {
        if (Maximized) {
            // An MDI area may maximize a new child because the active one was maximized, so the
            // requested state is applied again once the window is showing.
            window->showMaximized();
        } else if (window->isMaximized()) {
            window->showNormal();
        }
    }
    return form;
}

} // namespace orna
