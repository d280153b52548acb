#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

class QPainter;
class QRectF;

namespace orna
{

/// The program's icon (window icons of the main window and of its report windows).
QIcon AppIcon();

/// A tool bar picture: "open", "save", "print", "printsetup", "copy", "help", "exit", "wizard".
QIcon ToolIcon(const QString& Name);

/// Paints the splash picture into Rect, filling it without distortion.
void PaintSplashPicture(QPainter& Painter, const QRectF& Rect);

/// The about box's logo on its silver (192, 192, 192) background.
QImage LogoImage();

/**
 * Fills the area of one colour that contains Seed with Color, as a paint program's
 * bucket does (four neighbours). Nothing happens when Seed is outside the image.
 */
void FloodFill(QImage& Image, QPoint Seed, QColor Color);

} // namespace orna
