#pragma once

#include "model/barcolors.h"

#include <QScrollArea>

#include <memory>
#include <vector>

namespace orna
{

class TEIA;
class TGraphWindow;
class TOptionReport;

/**
 * A child window holding one graph. The drawing keeps the width of the window and is
 * at least 1.4 times as high as wide (a portrait page), so a wide window scrolls.
 * Whether it scrolls follows from the window's size alone, so the layout settles in one
 * pass at every size.
 */
class TGraphForm : public QScrollArea
{
    Q_OBJECT

public:
    static constexpr int HelpContext = 1100;

    explicit TGraphForm(QWidget* Parent = nullptr);
    ~TGraphForm() override;

    TGraphWindow* GraphWnd = nullptr;

    /// A portrait window, as the drawing is a portrait page, as high as the client area
    /// has room for (within reason).
    QSize sizeHint() const override;

    /// Puts the form in the main window's client area (or on its own without one) and shows it.
    void ShowChild(QObject* Owner);

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    void FormResize();
    void FormActivate();
};

/// Opens the graph window of one option (Report's option) and draws its histograms.
TGraphForm* ShowHistogram(TOptionReport& Report, TGraphType GraphType, QObject* Owner = nullptr);

/**
 * Opens the option summary windows of EIA (six options each) and draws them in the
 * graph type the reports carry; the reports are destroyed after drawing.
 */
std::vector<TGraphForm*> ShowOptionSummaries(const TEIA& EIA,
                                             std::vector<std::unique_ptr<TOptionReport>>& Reports,
                                             QObject* Owner = nullptr);

} // namespace orna
