// GoogleTest main for tests that paint or measure text: fonts need a QGuiApplication.
#include "platform/metrics.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    // Layouts depend on the screen; tests measure against a fixed 96 pixels per inch.
    orna::SetScreenPixelsPerInch(96);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
