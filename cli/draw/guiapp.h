#pragma once

namespace orna::cli
{

/**
 * The Qt application the document and drawing layers need for fonts and painting.
 * The batch command never shows a window, so without a platform named it runs on the
 * offscreen one, and it measures at 96 pixels per inch whatever the screen, so its
 * output is the same on every machine.
 */
void EnsureGuiApplication();

/// Ends the application made by EnsureGuiApplication, if any, before the program exits.
void ReleaseGuiApplication();

} // namespace orna::cli
