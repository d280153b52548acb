/*
 * Runs the start pictures as nested modal loops. RunStartupSequence blocks in the splash's exec(),
 * the single-shot timer started by the constructor fires inside that loop, and TimerFired runs the
 * two further dialogs before accept() lets the outer exec() return. Picture and label are placed
 * by hand from resizeEvent, not by a Qt layout.
 */
#include "app/splash.h"

#include "app/acknowl.h"
#include "app/credits.h"
#include "app/icons.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace orna
{

namespace
{

class TSplashPicture : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PaintSplashPicture(painter, rect());
    }
};

} // namespace

TSplashForm::TSplashForm(QWidget* Parent) : QDialog(Parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("SplashForm"));
    QPalette pal = palette();
    // Black shows as the six-pixel border that Layout leaves around the picture and the label.
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);

    Picture = new TSplashPicture(this);
    VersionLabel = new QLabel(QStringLiteral("Version Basic"), this);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(19);
    VersionLabel->setFont(f);
    VersionLabel->setAlignment(Qt::AlignCenter);
    VersionLabel->setAutoFillBackground(true);
    QPalette labelPal = VersionLabel->palette();
    labelPal.setColor(QPalette::Window, Qt::white);
    labelPal.setColor(QPalette::WindowText, Qt::black);
    VersionLabel->setPalette(labelPal);
    // The height is taken after the font is set, since the size hint depends on it, and Layout
    // subtracts it from the picture's room.
    VersionLabel->setFixedHeight(VersionLabel->sizeHint().height() + 8);

    Timer = new QTimer(this);
    Timer->setSingleShot(true);
    Timer->setTimerType(Qt::PreciseTimer);
    Timer->setInterval(Delay);
    connect(Timer, &QTimer::timeout, this, &TSplashForm::TimerFired);
    Timer->start();

    // The whole screen even where no window manager maximises windows.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->availableGeometry());
    }
    setWindowState(Qt::WindowMaximized);
}

// In a window of 800 x 600 with a label 30 high, the picture gets 788 x 558 at (6, 6) and the
// label starts at y = 564, which leaves 6 below it. The lower bound of 1 keeps sizes positive in a
// tiny window.
void TSplashForm::Layout()
{
    const int width = std::max(this->width() - 12, 1);
    const int height = std::max(this->height() - VersionLabel->height() - 12, 1);
    Picture->setGeometry(6, 6, width, height);
    VersionLabel->setGeometry(6, 6 + height, width, VersionLabel->height());
}

void TSplashForm::resizeEvent(QResizeEvent* Event)
{
    QDialog::resizeEvent(Event);
    Layout();
}

void TSplashForm::reject() {}

void TSplashForm::TimerFired()
{
    Timer->stop();
    // The splash is the parent of both dialogs, so they stay above it while it is still on the
    // screen.
    TCreditsForm credits(this);
    credits.exec();
    TAcknowForm acknowledgements(this);
    acknowledgements.exec();
    accept();
}

void RunStartupSequence(QWidget* Parent)
{
    TSplashForm splash(Parent);
    splash.exec();
}

} // namespace orna
