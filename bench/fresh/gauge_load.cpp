// Loads one assessment file as the desktop program does, through ReadAssessment with
// the main window's gauge in its status bar, and prints how long the load took in
// milliseconds.

#include "app/ornaglob.h"
#include "app/statbar.h"
#include "model/eiadef.h"
#include "model/shell.h"

#include <QApplication>
#include <QMainWindow>

#include <chrono>
#include <cstdio>

namespace
{

/// What the main window passes on to its status bar.
class TGaugeHooks : public orna::TShellHooks
{
public:
    explicit TGaugeHooks(orna::THuxStatusBar& Bar) : m_bar(Bar) {}
    void ProgressStart(int Max) override { m_bar.StartProgress(0, Max); }
    void ProgressStep() override { m_bar.StepProgress(1); }
    void ProgressEnd() override { m_bar.EndProgress(); }

private:
    orna::THuxStatusBar& m_bar;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_gauge_load FILE.orn\n");
        return 2;
    }
    QMainWindow window;
    auto* bar = new orna::THuxStatusBar(&window);
    window.setStatusBar(bar);
    window.resize(800, 600);
    window.show();
    QApplication::processEvents();
    TGaugeHooks hooks(*bar);
    orna::SetShellHooks(&hooks);
    const auto start = std::chrono::steady_clock::now();
    const auto eia = orna::ReadAssessment(&window, QString::fromLocal8Bit(argv[1]));
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    const bool loaded = eia != nullptr;
    orna::SetShellHooks(nullptr);
    std::printf("%.3f\n", took.count());
    return loaded ? 0 : 1;
}
