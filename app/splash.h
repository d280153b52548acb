#pragma once

#include <QDialog>

class QLabel;
class QTimer;

namespace orna
{

/**
 * The full-screen start picture. When its timer fires it shows the credits and the
 * acknowledgements, one after the other, and closes.
 */
class TSplashForm : public QDialog
{
    Q_OBJECT

public:
    static constexpr int Delay = 2500;

    explicit TSplashForm(QWidget* Parent = nullptr);

    QWidget* Picture = nullptr;
    QLabel* VersionLabel = nullptr;
    QTimer* Timer = nullptr;

    /// Escape and closing the window do nothing: the splash goes only when its timer
    /// has run the credits and the acknowledgements.
    void reject() override;

protected:
    void resizeEvent(QResizeEvent* Event) override;

private:
    void TimerFired();
    void Layout();
};

/// The start-up sequence: the splash, then credits and acknowledgements, all modal.
void RunStartupSequence(QWidget* Parent);

} // namespace orna
