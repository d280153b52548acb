#pragma once
// What the widget tests share: files in and out, the next modal dialog, PDF pages.

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <functional>

inline QByteArray ReadAll(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void WriteAll(const QString& Path, const QByteArray& Bytes)
{
    QFile file(Path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(Bytes);
}

/// Runs Act once on the first modal dialog of type TDialog when it is up and shown.
template <class TDialog> void OnDialog(std::function<void(TDialog&)> Act)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, Act] {
        auto* dialog = qobject_cast<TDialog*>(QApplication::activeModalWidget());
        if (!dialog || !QTest::qWaitForWindowExposed(dialog)) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        Act(*dialog);
    });
    timer->start();
}

/// Shows a main window and waits until it is on the screen and its first activation has run.
template <class TForm> TForm& ShowActivated(TForm& Form)
{
    Form.show();
    if (!QTest::qWaitForWindowExposed(&Form)) {
        qWarning("main window not exposed");
    }
    for (int i = 0; i < 500 && Form.FirstActivation; ++i) {
        QTest::qWait(10);
    }
    if (Form.FirstActivation) {
        qWarning("main window never activated");
    }
    return Form;
}

/// The text of a PDF file, or of its page Page (from 1) alone.
inline QString PdfText(const QString& Path, int Page = 0)
{
    QStringList arguments;
    if (Page > 0) {
        arguments << QStringLiteral("-f") << QString::number(Page) << QStringLiteral("-l")
                  << QString::number(Page);
    }
    QProcess process;
    process.start(QStringLiteral("pdftotext"), arguments << Path << QStringLiteral("-"));
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

/// What pdfinfo tells of a PDF file.
inline QString PdfInfo(const QString& Path)
{
    QProcess process;
    process.start(QStringLiteral("pdfinfo"), {Path});
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPages(const QString& Path)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(PdfInfo(Path));
    return pages.hasMatch() ? pages.captured(1).toInt() : 0;
}
