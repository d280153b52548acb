#pragma once

#include "model/shell.h"
#include "platform/report.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>

#include <memory>
#include <string>
#include <vector>

namespace orna::test
{

/// Catches the message boxes the code under test would show.
class TMessageCapture : public TShellHooks
{
public:
    TMessageCapture() { m_previous = SetShellHooks(this); }
    ~TMessageCapture() override { SetShellHooks(m_previous); }
    void ShowError(const std::string& Text) override { Errors.push_back(Text); }
    void ShowInfo(const std::string& Text) override { Infos.push_back(Text); }
    std::vector<std::string> Errors;
    std::vector<std::string> Infos;

private:
    TShellHooks* m_previous = nullptr;
};

/// A report on an A4 PDF kept in memory.
struct TPdfReport {
    TPdfReport()
    {
        Buffer.open(QIODevice::WriteOnly);
        Pdf = std::make_unique<QPdfWriter>(&Buffer);
        Pdf->setPageSize(QPageSize(QPageSize::A4));
        Report = std::make_unique<TReport>(*Pdf);
        Report->EnableTrace();
    }
    QBuffer Buffer;
    std::unique_ptr<QPdfWriter> Pdf;
    std::unique_ptr<TReport> Report;
};

inline QImage WhiteImage(int W, int H, int Dpi = 96)
{
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(Qt::white);
    const int dpm = static_cast<int>(Dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    return image;
}

} // namespace orna::test
