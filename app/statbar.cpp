#include "app/statbar.h"

#include "platform/prompt.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QStatusTipEvent>

#include <algorithm>

namespace orna
{

THuxStatusBar::THuxStatusBar(QWidget* Parent) : QStatusBar(Parent)
{
    setFixedHeight(25);
    setSizeGripEnabled(false);
    for (QLabel*& panel : m_panels) {
        panel = new QLabel(this);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFixedHeight(19);
        panel->setIndent(2);
        panel->setTextFormat(Qt::PlainText);
    }
    m_panels[0]->setMinimumWidth(1);
    m_panels[0]->installEventFilter(this);
    // Hints of controls in dialogs, which are windows of their own, come here too.
    qApp->installEventFilter(this);
    // Panel 1 takes the room that is left; 2 and 3 stay at the right.
    addWidget(m_panels[0], 1);
    addPermanentWidget(m_panels[1]);
    addPermanentWidget(m_panels[2]);
    SetMiddleWidth(m_middleWidth);
    SetLastWidth(m_lastWidth);
}

THuxStatusBar::~THuxStatusBar() = default;

QLabel* THuxStatusBar::Panel(int Number) const
{
    return Number >= 1 && Number <= 3 ? m_panels[Number - 1] : nullptr;
}

void THuxStatusBar::SetPanelText(int Panel, const QString& Text)
{
    if (QLabel* label = this->Panel(Panel)) {
        label->setText(Text);
    }
}

QString THuxStatusBar::PanelText(int Panel) const
{
    const QLabel* label = this->Panel(Panel);
    return label ? label->text() : QString();
}

void THuxStatusBar::SetLastWidth(int Width)
{
    m_lastWidth = Width;
    m_panels[2]->setFixedWidth(Width);
    SetMiddleWidth(m_middleWidth);
}

void THuxStatusBar::SetMiddleWidth(int Width)
{
    m_middleWidth = Width;
    m_panels[1]->setFixedWidth(Width);
}

void THuxStatusBar::StartProgress(int Min, int Max)
{
    EndProgress();
    if (Max < Min) {
        Prompts().Error(window(),
                        QStringLiteral("Value must be between %1 and %2").arg(Min).arg(Max));
        return;
    }
    m_gauge = new QProgressBar(m_panels[0]);
    m_gauge->setTextVisible(false);
    m_gauge->setRange(Min, Max);
    m_gauge->setValue(Min);
    m_gaugeValue = Min;
    QPalette pal = m_gauge->palette();
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::Base, pal.color(QPalette::Button));
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    m_gauge->setPalette(pal);
    PlaceGauge();
    m_gauge->show();
    m_gauge->repaint();
    m_gaugeShown.start();
}

void THuxStatusBar::StepProgress(int Delta)
{
    if (!m_gauge) {
        return;
    }
    const qint64 value = qint64(m_gaugeValue) + Delta;
    m_gaugeValue = int(std::clamp<qint64>(value, m_gauge->minimum(), m_gauge->maximum()));
    if (m_gaugeValue == m_gauge->maximum() || m_gaugeShown.elapsed() >= kGaugeFrameMs) {
        ShowGaugeValue();
    }
}

void THuxStatusBar::ShowGaugeValue()
{
    if (m_gaugeValue == m_gauge->value()) {
        return;
    }
    // One paint a frame: the bar would otherwise paint on its own as its value
    // changes, and again when asked to.
    m_gauge->setUpdatesEnabled(false);
    m_gauge->setValue(m_gaugeValue);
    m_gauge->setUpdatesEnabled(true);
    m_gauge->repaint();
    m_gaugeShown.start();
}

void THuxStatusBar::EndProgress()
{
    delete m_gauge;
    m_gauge = nullptr;
}

void THuxStatusBar::ShowHint(const QString& Hint)
{
    SetPanelText(1, Hint);
}

void THuxStatusBar::PlaceGauge()
{
    if (m_gauge) {
        m_gauge->setGeometry(m_panels[0]->contentsRect());
    }
}

bool THuxStatusBar::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == m_panels[0] && Event->type() == QEvent::Resize) {
        PlaceGauge();
    }
    if (Event->type() == QEvent::StatusTip && Watched->isWidgetType()) {
        // A hint goes up from its control to the control's window and no further. The
        // main window shows its own; at any other window without a status bar it would
        // be lost.
        const auto* target = static_cast<QWidget*>(Watched);
        if (target->isWindow() && target != window() && !qobject_cast<const QMainWindow*>(target)) {
            ShowHint(static_cast<QStatusTipEvent*>(Event)->tip());
        }
    }
    return QStatusBar::eventFilter(Watched, Event);
}

} // namespace orna
