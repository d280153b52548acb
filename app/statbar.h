#pragma once

#include <QElapsedTimer>
#include <QStatusBar>

class QLabel;
class QProgressBar;

namespace orna
{

/**
 * The three-panel status bar: hints, printing messages and the progress gauge on the
 * left, an unused middle panel, and the file name of the open assessment on the right.
 */
class THuxStatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit THuxStatusBar(QWidget* Parent = nullptr);
    ~THuxStatusBar() override;

    /// Panel 1, 2 or 3; other numbers do nothing.
    void SetPanelText(int Panel, const QString& Text);
    QString PanelText(int Panel) const;

    /// A gauge over panel 1 with the range Min..Max at Min. A maximum below the minimum
    /// is refused with an error message and no gauge.
    void StartProgress(int Min, int Max);
    /// Moves the gauge by Delta, staying within its range. The bar is redrawn at most
    /// kGaugeFrameMs apart, and at once when it reaches its end, so that a load stepping
    /// thousands of times a second does not spend its time painting.
    void StepProgress(int Delta);
    static constexpr int kGaugeFrameMs = 33;
    void EndProgress();
    /// The gauge, while there is one.
    QProgressBar* Gauge() const { return m_gauge; }

    /// Shows a hint in panel 1.
    void ShowHint(const QString& Hint);

    int LastWidth() const { return m_lastWidth; }
    void SetLastWidth(int Width);
    int MiddleWidth() const { return m_middleWidth; }
    void SetMiddleWidth(int Width);

    QLabel* Panel(int Number) const;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void PlaceGauge();

    QLabel* m_panels[3];
    void ShowGaugeValue();

    QProgressBar* m_gauge = nullptr;
    // The value stepped to, which the bar shows by its next frame.
    int m_gaugeValue = 0;
    QElapsedTimer m_gaugeShown;
    int m_lastWidth = 40;
    int m_middleWidth = 40;
};

} // namespace orna
