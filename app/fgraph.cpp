/*
 * Shows graphs in scrolling windows, either inside the main window's client area or on their own.
 * The two Show functions create a form, show it, register it in the window list and have the graph
 * drawn on its GraphWnd. From then on the form follows its own events: a resize refits the
 * drawing, an activation selects the form in the list, and closing takes it out again.
 */
#include "app/fgraph.h"

#include "browse/browser.h"
#include "draw/grafcomp.h"
#include "model/eiadef.h"
#include "platform/metrics.h"
#include "report/graphs.h"
#include "report/report.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScrollBar>
#include <QStyle>

#include <algorithm>

namespace orna
{

namespace
{

// The area given by the hooks comes first, then one found below Owner. Null, as for a null Owner
// without a hook, means that the form stands alone.
QMdiArea* ClientAreaFor(QObject* Owner)
{
    if (QMdiArea* area = WindowListHooks().ClientArea()) {
        return area;
    }
    if (auto* widget = qobject_cast<QWidget*>(Owner)) {
        return widget->findChild<QMdiArea*>();
    }
    return nullptr;
}

} // namespace

TGraphForm::TGraphForm(QWidget* Parent) : QScrollArea(Parent)
{
    setWindowTitle(QStringLiteral("Graph"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    setFont(f);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // FormResize alone sets the size of the drawing; the scroll area must not stretch it.
    setWidgetResizable(false);
    setBackgroundRole(QPalette::Base);

    GraphWnd = new TGraphWindow;
    GraphWnd->setObjectName(QStringLiteral("GraphWnd"));
    const int border = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // Only a starting size, kept to at least one pixel; FormResize replaces it when the form is
    // shown.
    GraphWnd->setGeometry(0, 0, std::max(width() - 6 * border, 1),
                          std::max(height() - 6 * border, 1));
    GraphWnd->SetXinCm(26);
    GraphWnd->SetYinCm(25);
    setWidget(GraphWnd);
}

TGraphForm::~TGraphForm() = default;

void TGraphForm::ShowChild(QObject* Owner)
{
    QWidget* window = this;
    if (QMdiArea* area = ClientAreaFor(Owner)) {
        QMdiSubWindow* sub = area->addSubWindow(this);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        connect(sub, &QMdiSubWindow::windowStateChanged, this,
                [this](Qt::WindowStates Old, Qt::WindowStates New) {
                    // Only the change from inactive to active counts, so maximising a window that
                    // is already active does not select it again.
                    if ((New & Qt::WindowActive) && !(Old & Qt::WindowActive)) {
                        FormActivate();
                    }
                });
        PlaceNewChild(*sub);
        window = sub;
    } else {
        setParent(qobject_cast<QWidget*>(Owner), Qt::Window);
        setAttribute(Qt::WA_DeleteOnClose);
        resize(480, 640);
    }
    window->show();
}

// Nine tenths of the room, held between 200 and 640, at three to four. A room 600 high gives 540
// by 405 wide; one 800 high would give 720, is held to 640 and gives 480 wide.
QSize TGraphForm::sizeHint() const
{
    int height = 640;
    if (const QMdiSubWindow* sub = SubWindowOf(this); sub && sub->mdiArea()) {
        height = std::clamp(ChildRoom(*sub->mdiArea()).height() * 9 / 10, 200, 640);
    }
    return {height * 3 / 4, height};
}

void TGraphForm::FormResize()
{
    // The scroll bar is shown exactly when the drawing, as wide as the whole window, would
    // be higher than it. Deciding from the viewport instead, which the bar narrows, made a
    // shown bar let the drawing fit, the hidden bar widen it again, and so on without end.
    const QSize outer = contentsRect().size();
    // A window 480 by 640 would need a drawing 672 high, so the bar is shown; one 400 by 600 needs
    // only 560, so the bar stays hidden and the drawing fills the 600.
    const bool scrolls = RoundHalfEven(outer.width() * 1.4) > outer.height();
    const Qt::ScrollBarPolicy policy = scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != policy) {
        // This can resize the viewport and so call FormResize again from within; the nested call
        // finds the policy already set and stops there.
        setVerticalScrollBarPolicy(policy);
    }
    const int clientWidth = viewport()->width();
    const int clientHeight = viewport()->height();
    GraphWnd->resize(clientWidth, std::max(clientHeight, RoundHalfEven(clientWidth * 1.4)));
    GraphWnd->update();
}

void TGraphForm::showEvent(QShowEvent* Event)
{
    QScrollArea::showEvent(Event);
    FormResize();
}

bool TGraphForm::viewportEvent(QEvent* Event)
{
    if (Event->type() == QEvent::Resize) {
        // Done before the base class handles the event, so that it works out the scroll range from
        // the new drawing size.
        FormResize();
    }
    return QScrollArea::viewportEvent(Event);
}

bool TGraphForm::event(QEvent* Event)
{
    // On its own (without a client area) the form is a window and is activated as one.
    if (Event->type() == QEvent::WindowActivate && isWindow()) {
        FormActivate();
    }
    if (Event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(Event)->key() == Qt::Key_F1 &&
        static_cast<QKeyEvent*>(Event)->modifiers() == Qt::NoModifier) {
        WindowListHooks().ShowHelp(HelpContext);
        return true;
    }
    return QScrollArea::event(Event);
}

void TGraphForm::FormActivate()
{
    SelectWindow(this);
}

void TGraphForm::closeEvent(QCloseEvent* Event)
{
    // The list must drop the pointer here, as the form is deleted on closing.
    UnregisterWindow(this);
    Event->accept();
}

TGraphForm* ShowHistogram(TOptionReport& Report, TGraphType GraphType, QObject* Owner)
{
    auto* form = new TGraphForm;
    form->setWindowTitle(HistogramCaption(Report.Option));
    form->ShowChild(Owner);
    RegisterWindow(HistogramWindowName(Report.Option), form);
    // Kept in the report because ShowOptionSummaries takes its graph type from the first report.
    Report.GraphType = GraphType;
    DrawHistogram(Report.Option, GraphType, *form->GraphWnd);
    return form;
}

std::vector<TGraphForm*> ShowOptionSummaries(const TEIA& EIA,
                                             std::vector<std::unique_ptr<TOptionReport>>& Reports,
                                             QObject* Owner)
{
    std::vector<TGraphForm*> forms;
    const TGraphType graphType = Reports.empty() ? gtColor : Reports.front()->GraphType;
    // DrawOptionSummaries calls this for each window it needs and draws on the surface returned.
    // The forms are deleted when their windows close, so the pointers handed back last only until
    // then.
    DrawOptionSummaries(EIA, graphType, [&](int, const QString& Caption) -> TDrawWindow& {
        auto* form = new TGraphForm;
        form->setWindowTitle(Caption);
        form->ShowChild(Owner);
        RegisterWindow(Caption, form);
        forms.push_back(form);
        return *form->GraphWnd;
    });
    // The summaries were the last use of the option reports.
    while (!Reports.empty()) {
        Reports.pop_back();
    }
    return forms;
}

} // namespace orna
