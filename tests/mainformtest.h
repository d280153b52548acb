#pragma once
// What the tests of the main window share: a settings file of their own in a temporary
// folder, scripted answers to every question, the window, and a clean state after each.

#include "app/mainform.h"
#include "app/ornaglob.h"
#include "browse/browser.h"
#include "dialogs/selbarty.h"
#include "platform/prompt.h"
#include "tests/guitest.h"

#include <QApplication>
#include <QObject>
#include <QPageLayout>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

/// Takes the first item of the graph-type question once it is up.
inline void AnswerGraphType()
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer] {
        if (auto* dialog =
                qobject_cast<orna::TSelectGraphTypeDlg*>(QApplication::activeModalWidget())) {
            dialog->accept();
            timer->deleteLater();
        }
    });
    timer->start();
}

class TMainFormTest : public QObject
{
protected:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<orna::TScriptedPrompts> m_prompts;
    std::unique_ptr<orna::TPromptGuard> m_guard;
    std::unique_ptr<orna::TMainForm> m_form;

    QString Ini() const { return m_dir->filePath(QStringLiteral("ORNA.INI")); }

    orna::TMainForm& Open(const QStringList& Arguments = {})
    {
        m_form = std::make_unique<orna::TMainForm>(Arguments, false);
        return ShowActivated(*m_form);
    }

    /// For a test's init(): a window placed on the screen, with the wizard off.
    void StartSession()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        orna::SetSettingsFilePath(Ini());
        WriteAll(Ini(), "[Settings]\nMainLeft=10\nMainTop=20\nMainWidth=1000\nMainHeight=720\n"
                        "Maximized=0\nUseWizard=0\n");
        m_prompts = std::make_unique<orna::TScriptedPrompts>();
        m_guard = std::make_unique<orna::TPromptGuard>(m_prompts.get());
    }

    /// For a test's cleanup(): closes the window without a question and forgets the rest.
    void EndSession()
    {
        orna::EIASaved = true;
        m_form.reset();
        orna::CurrentEIA.reset();
        orna::EIASaved = true;
        orna::CurrentFileName.clear();
        m_guard.reset();
        m_prompts.reset();
        orna::SetSettingsFilePath({});
        orna::SystemPrinter().setOutputFileName(QString());
        orna::SystemPrinter().setPageOrientation(QPageLayout::Portrait);
    }
};
