// GoogleTest main for the export tests: drawings are widgets, so they need a QApplication.
#include "platform/metrics.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Sizes follow the screen; the tests measure against a fixed 96 pixels per inch.
    orna::SetScreenPixelsPerInch(96);
    orna::SetScreenSize(1920, 1080);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
