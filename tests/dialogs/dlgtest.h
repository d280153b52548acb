#pragma once

// Helpers for driving the real dialogs: modal steps answered from a timer, small
// assessments built through the model, and typing into widgets.

#include "browse/browser.h"
#include "dialogs/matrix.h"
#include "model/eiadef.h"
#include "platform/prompt.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orna::test
{

/**
 * Steps for modal dialogs the code under test opens: each step waits until the active
 * modal widget is of its type, then runs once. A dialog left open with no step for it
 * is rejected after a while and counted, so a test never hangs.
 */
class TModalScript : public QObject
{
public:
    TModalScript()
    {
        m_timer.setInterval(15);
        connect(&m_timer, &QTimer::timeout, this, &TModalScript::Tick);
        m_timer.start();
    }

    template <class T> TModalScript& On(std::function<void(T&)> Action)
    {
        m_steps.push_back({[](QWidget* W) { return qobject_cast<T*>(W) != nullptr; },
                           [Action](QWidget* W) { Action(*qobject_cast<T*>(W)); },
                           T::staticMetaObject.className()});
        return *this;
    }

    bool Done() const { return m_steps.empty(); }
    /// Class names of the dialogs the steps ran on, in order.
    QStringList Seen;
    /// Dialogs that stayed open with no step for them.
    QStringList Stuck;
    QString Pending() const
    {
        return m_steps.empty() ? QString() : QString::fromLatin1(m_steps.front().Name);
    }

private:
    struct TStep {
        std::function<bool(QWidget*)> Matches;
        std::function<void(QWidget*)> Run;
        const char* Name;
    };

    void Tick()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible()) {
            m_idle.invalidate();
            return;
        }
        // A dialog whose step is still running (waiting, say) gets no further step yet.
        for (const QPointer<QWidget>& busy : m_busy) {
            if (busy == modal) {
                return;
            }
        }
        if (!m_steps.empty() && m_steps.front().Matches(modal)) {
            // Give queued start-up work (the dialog's activation) its turn first.
            if (modal != m_lastSeen) {
                m_lastSeen = modal;
                return;
            }
            TStep step = m_steps.front();
            m_steps.pop_front();
            m_lastSeen = nullptr;
            m_idle.invalidate();
            Seen << QString::fromLatin1(modal->metaObject()->className());
            // Run from the event queue, not from this timer's slot: a timer does not fire
            // again while its slot runs, and the step may open a modal dialog itself.
            QPointer<QWidget> target(modal);
            QMetaObject::invokeMethod(
                this,
                [this, step, target] {
                    if (target) {
                        m_busy.push_back(target);
                        step.Run(target);
                        m_busy.pop_back();
                    }
                },
                Qt::QueuedConnection);
            return;
        }
        if (!m_idle.isValid() || m_idleWidget != modal) {
            m_idle.start();
            m_idleWidget = modal;
        } else if (m_idle.elapsed() > 3000) {
            Stuck << QString::fromLatin1(modal->metaObject()->className());
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                // Not reject(): a dialog holding changes would ask before it goes.
                dialog->done(QDialog::Rejected);
            } else {
                modal->close();
            }
            m_idle.invalidate();
        }
    }

    std::deque<TStep> m_steps;
    QTimer m_timer;
    QElapsedTimer m_idle;
    QPointer<QWidget> m_idleWidget;
    QPointer<QWidget> m_lastSeen;
    std::vector<QPointer<QWidget>> m_busy;
};

/// Help topics asked for.
class THelpRecorder : public TWindowListHooks
{
public:
    THelpRecorder() : m_previous(SetWindowListHooks(this)) {}
    ~THelpRecorder() override { SetWindowListHooks(m_previous); }
    void ShowHelp(int Context) override { Contexts.push_back(Context); }
    void RegisterActiveChild(const QString& Caption) override { Registered << Caption; }
    std::vector<int> Contexts;
    QStringList Registered;

private:
    TWindowListHooks* m_previous;
};

inline TComponent* AddComponent(TOption& Option, TCompType Type, const std::string& Code,
                                const std::string& Title, std::vector<int> Scores = {})
{
    auto* component = new TComponent(Type);
    component->Code = Code;
    component->Title = Title;
    for (std::size_t i = 0; i < Scores.size() && i < 5; ++i) {
        component->Scores[static_cast<int>(i) + 1] = Scores[i];
    }
    Option.Components.AddSorted(component);
    return component;
}

inline TOption* AddOption(TEIA& EIA, const std::string& Code, const std::string& Title)
{
    auto* option = new TOption;
    option->Code = Code;
    option->Title = Title;
    EIA.Options.Add(option);
    return option;
}

/// Types any characters, one key event each (QTest's own typing takes Latin-1 only).
inline void TypeText(QWidget* Widget, const QString& Text)
{
    for (QChar c : Text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Widget, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(Widget, &release);
    }
}

/// Replaces a field's text as typing would.
inline void TypeInto(QLineEdit* Edit, const QString& Text)
{
    Edit->setFocus();
    Edit->selectAll();
    if (Text.isEmpty()) {
        QTest::keyClick(Edit, Qt::Key_Delete);
    } else {
        QTest::keyClicks(Edit, Text);
    }
}

inline void TypeInto(QPlainTextEdit* Memo, const QString& Text)
{
    Memo->setFocus();
    Memo->selectAll();
    Memo->insertPlainText(Text);
}

inline void Click(QPushButton* Button)
{
    QVERIFY2(Button->isVisible() && Button->isEnabled(), qPrintable(Button->text()));
    QTest::mouseClick(Button, Qt::LeftButton);
}

/// A double click as the window system delivers it: press, release, double click, release.
inline void DoubleClick(QWidget* Widget, QPoint Pos)
{
    QTest::mousePress(Widget, Qt::LeftButton, {}, Pos);
    QTest::mouseRelease(Widget, Qt::LeftButton, {}, Pos);
    QTest::mouseDClick(Widget, Qt::LeftButton, {}, Pos);
    QTest::mouseRelease(Widget, Qt::LeftButton, {}, Pos);
}

/// Runs the event loop until Done or the time is up.
inline bool WaitFor(const std::function<bool()>& Done, int Ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!Done() && timer.elapsed() < Ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QTest::qWait(5);
    }
    return Done();
}

/// The open cell editor of the matrix, once it is there.
inline QLineEdit* OpenEditor(TMatrixDlg& Dialog)
{
    QLineEdit* editor = nullptr;
    WaitFor([&] {
        editor = nullptr;
        for (QLineEdit* e :
             Dialog.sgMatrix->findChildren<QLineEdit*>(QStringLiteral("ScoreEditor"))) {
            if (e->isVisible()) {
                editor = e;
            }
        }
        return editor != nullptr;
    });
    return editor;
}

/// Puts the matrix cursor on a cell and returns its editor.
inline QLineEdit* EditAt(TMatrixDlg& Dialog, int Row, int Column)
{
    Dialog.sgMatrix->setCurrentCell(Row, Column);
    QLineEdit* editor = OpenEditor(Dialog);
    if (editor) {
        WaitFor([&] { return editor->hasFocus(); }, 500);
    }
    return editor;
}

} // namespace orna::test
