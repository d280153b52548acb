#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace orna {

/**
 * The full-screen start picture. When its timer fires it shows the credits and the
 * acknowledgements, one after the other, and closes.
 */
class TSplashForm : public QDialog {
    Q_OBJECT

public:
    static constexpr int Delay = 2500;

    explicit TSplashForm(QWidget* Parent = nullptr);

    QWidget* Picture = nullptr;
    QLabel* VersionLabel = nullptr;
    QTimer* Timer = nullptr;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void TimerFired();
    void Layout();
};

/// The start-up sequence: the splash, then credits and acknowledgements, all modal.
void RunStartupSequence(QWidget* Parent);

} // namespace orna
