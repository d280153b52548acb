/*
 * Holds the screen's resolution and size and converts between centimetres and pixels with them.
 * The values start at 96 pixels per inch and 1920 x 1080, so conversions work before
 * InitScreenMetrics runs.
 */
#include "platform/metrics.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace orna
{

namespace
{
constexpr double kCmPerInchInverse = 0.39370078740157480316;
double gPpi = 96.0;
int gScreenWidth = 1920;
int gScreenHeight = 1080;
} // namespace

double ScreenPixelsPerCm = 96.0 * kCmPerInchInverse;
double FooterHeight = 0.0;

double ScreenPixelsPerInch()
{
    return gPpi;
}

void SetScreenPixelsPerInch(double Ppi)
{
    gPpi = Ppi;
    // Changes together with gPpi, as both describe the same resolution.
    ScreenPixelsPerCm = Ppi * kCmPerInchInverse;
}

void InitScreenMetrics()
{
    if (!qGuiApp) {
        return;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        SetScreenPixelsPerInch(std::round(screen->logicalDotsPerInchY()));
        SetScreenSize(screen->size().width(), screen->size().height());
    }
}

int ScreenWidth()
{
    return gScreenWidth;
}
int ScreenHeight()
{
    return gScreenHeight;
}

void SetScreenSize(int Width, int Height)
{
    gScreenWidth = Width;
    gScreenHeight = Height;
}

int RoundHalfEven(double Value)
{
    // Follows the current floating-point rounding mode, by default halves to even: 2.5 gives 2 and
    // 3.5 gives 4.
    const double r = std::nearbyint(Value);
    // Written as a negation so that NaN enters the branch too and gives 0; other values here clamp
    // to the smallest int.
    if (!(r > -2147483648.0)) {
        return r != r ? 0 : -2147483647 - 1;
    }
    if (r > 2147483647.0) {
        return 2147483647;
    }
    return static_cast<int>(r);
}

int CmToScreenPixels(double Cm)
{
    return RoundHalfEven(Cm * ScreenPixelsPerCm);
}

double ScreenPixelsToCm(double Pixels)
{
    return Pixels / ScreenPixelsPerCm;
}

} // namespace orna
