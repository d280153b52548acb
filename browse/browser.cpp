#include "browse/browser.h"

#include "browse/bform.h"
#include "browse/contents.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>
#include <QWidget>

namespace orna {

namespace {
TWindowListHooks gDefaultHooks;
TWindowListHooks* gHooks = &gDefaultHooks;
} // namespace

TWindowListHooks* SetWindowListHooks(TWindowListHooks* Hooks)
{
    TWindowListHooks* previous = gHooks == &gDefaultHooks ? nullptr : gHooks;
    gHooks = Hooks ? Hooks : &gDefaultHooks;
    return previous;
}

TWindowListHooks& WindowListHooks() { return *gHooks; }

void RegisterWindow(const QString& Caption, QWidget* Window) { gHooks->RegisterWindow(Caption, Window); }
void UnregisterWindow(QWidget* Window) { gHooks->UnregisterWindow(Window); }
void SelectWindow(QWidget* Window) { gHooks->SelectWindow(Window); }
void RegisterActiveChild(const QString& Caption) { gHooks->RegisterActiveChild(Caption); }

QPrinter& SystemPrinter()
{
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

QMdiSubWindow* SubWindowOf(const QWidget* Window)
{
    return Window ? qobject_cast<QMdiSubWindow*>(Window->parentWidget()) : nullptr;
}

THuxBrowser::THuxBrowser(QObject* Owner) : QObject(Owner) {}

THuxBrowser::~THuxBrowser()
{
    for (const QPointer<THuxBrowseForm>& form : m_forms) {
        if (!form) {
            continue;
        }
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
    m_forms.removeAll(nullptr);
    m_forms << form;

    QWidget* window = form;
    if (FormStyle == fsMDIChild && area) {
        QMdiSubWindow* sub = area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        window = sub;
    } else {
        form->setParent(ownerWidget, Qt::Window);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (Modal || Maximized) {
        window->setWindowState(Maximized ? Qt::WindowMaximized : Qt::WindowNoState);
    }

    QPointer<THuxBrowseForm> guard(form);
    form->ShowContents(std::move(Document), Modal);
    if (!guard) {
        return nullptr;
    }
    if (!Modal) {
        if (Maximized) {
            window->showMaximized();
        } else if (window->isMaximized()) {
            window->showNormal();
        }
    }
    return form;
}

} // namespace orna
