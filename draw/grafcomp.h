#pragma once

#include "draw/drawcomp.h"

#include <QString>

#include <memory>

namespace orna
{

enum TLegendPosition {
    lpOutsideRight = 0,
    lpFarOutsideRight = 1,
    lpInsideRight = 2,
    lpBottom = 3,
    lpAboveAxis = 4
};
enum TDateDisplay { ddAutomatic = 0, ddAutomaticWithYear = 1, ddUser = 2 };

/**
 * The draw window of a graph child window: a draw window with the settings of a chart.
 * The histograms are drawn into it with the draw window's add operations.
 */
class TGraphWindow : public TDrawWindow
{
    Q_OBJECT

public:
    explicit TGraphWindow(QWidget* Parent = nullptr);
    ~TGraphWindow() override;

    float TickLength() const { return m_tickLength; }
    void SetTickLength(float Value);
    float XaxisLength() const { return m_xAxisLength; }
    void SetXaxisLength(float Value);
    float YAxisLength() const { return m_yAxisLength; }
    void SetYAxisLength(float Value);
    float MarkerSize() const { return m_markerSize; }
    void SetMarkerSize(float Value);
    bool LegendOn() const { return m_legendOn; }
    void SetLegendOn(bool Value) { m_legendOn = Value; }
    TLegendPosition LegendPosition() const { return m_legendPosition; }
    void SetLegendPosition(TLegendPosition Value) { m_legendPosition = Value; }
    bool IgnoreMissing() const { return m_ignoreMissing; }
    void SetIgnoreMissing(bool Value);
    int XaxisLabelAngle() const { return m_xAxisLabelAngle; }
    void SetXaxisLabelAngle(int Value) { m_xAxisLabelAngle = Value; }
    TDateDisplay DateDisplay() const { return m_dateDisplay; }
    void SetDateDisplay(TDateDisplay Value) { m_dateDisplay = Value; }
    const QString& DateFormat() const { return m_dateFormat; }
    void SetDateFormat(const QString& Value) { m_dateFormat = Value; }

    /// The lower left corner of the chart builder's axis frame, in cm.
    double AxisOriginX() const { return m_axisOriginX; }
    double AxisOriginY() const { return m_axisOriginY; }
    TFontDescriptor& ChartFont() { return m_chartFont; }
    /// The optional fonts of the chart builder: none until set; the window owns them.
    TFontDescriptor* OptionalFont(int Index) const;
    void SetOptionalFont(int Index, const TFontDescriptor& Font);

    void Paint(QPainter& Canvas) override;
    void ClearObjects() override;
    /// The general chart builder; no command of this program uses it.
    virtual void BuildGraph();

private:
    /// Carries out a pending repaint at once.
    void UpdateControl();

    float m_tickLength = 0.2f;
    float m_xAxisLength = 11;
    float m_yAxisLength = 11;
    float m_markerSize = 0.25f;
    bool m_legendOn = true;
    TLegendPosition m_legendPosition = lpOutsideRight;
    bool m_ignoreMissing = false;
    int m_xAxisLabelAngle = 0;
    TDateDisplay m_dateDisplay = ddAutomatic;
    QString m_dateFormat = QStringLiteral("yy-mm-dd");
    double m_axisOriginX = 2;
    double m_axisOriginY = 13;
    TFontDescriptor m_chartFont;
    std::unique_ptr<TFontDescriptor> m_optionalFonts[3];
};

} // namespace orna
