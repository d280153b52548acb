#pragma once

#include "model/shell.h"
#include "platform/report.h"

#include <QBuffer>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>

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

/**
 * What a strict reading of HTML finds wrong with the nesting of its tags (Python's
 * parser with a tag stack): one line per end tag that does not close the innermost open
 * element and per element never closed; empty when the tags nest.
 */
inline std::string HtmlNestingProblems(const std::string& Html)
{
    static const char* script = R"(
import sys
from html.parser import HTMLParser
VOID = {"br", "img", "meta", "hr", "input", "link"}
class Page(HTMLParser):
    def __init__(self):
        super().__init__()
        self.stack, self.problems = [], []
    def handle_starttag(self, tag, attrs):
        if tag not in VOID:
            self.stack.append(tag)
    def handle_endtag(self, tag):
        if self.stack and self.stack[-1] == tag:
            self.stack.pop()
            return
        self.problems.append("</%s> inside <%s>" % (tag, self.stack[-1] if self.stack else ""))
        if tag in self.stack:
            while self.stack.pop() != tag:
                pass
page = Page()
page.feed(sys.stdin.buffer.read().decode("cp1252", "replace"))
page.close()
print("\n".join(page.problems + ["<%s> never closed" % t for t in page.stack]), end="")
)";
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromLatin1(script)});
    p.write(Html.data(), static_cast<qint64>(Html.size()));
    p.closeWriteChannel();
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        return "python3 failed: " + p.readAllStandardError().toStdString();
    }
    return p.readAllStandardOutput().toStdString();
}

} // namespace orna::test
