#pragma once

namespace orna
{

/**
 * Screen pixels per centimetre, set once at start-up from the screen's pixels per
 * inch. Sizes the document keeps in pixels are converted to centimetres with it,
 * so a printed report layout follows the resolution of the screen that made it.
 */
extern double ScreenPixelsPerCm;

/// Height in cm of the page-footer lines of the document being printed.
extern double FooterHeight;

/// Pixels per inch the value above was computed from.
double ScreenPixelsPerInch();

/// Sets ScreenPixelsPerCm from a pixels-per-inch figure (tests use 96).
void SetScreenPixelsPerInch(double Ppi);

/**
 * Reads the primary screen's logical pixels per inch and its size; needs a
 * QGuiApplication. Without a screen the values stay at 96 ppi and 1920 x 1080.
 */
void InitScreenMetrics();

/// Screen size in pixels, against which screen drawing is clipped.
int ScreenWidth();
int ScreenHeight();
void SetScreenSize(int Width, int Height);

/// Rounding to the nearest integer, halves to even.
int RoundHalfEven(double Value);

/// Centimetres to screen pixels (rounded) and back.
int CmToScreenPixels(double Cm);
double ScreenPixelsToCm(double Pixels);

} // namespace orna
