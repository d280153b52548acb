/*
 * Runs the window that shows the uncertainty pages of one assessment, alone or with a panel of
 * matched files. ShowFor, adding or removing a panel file and the Update button all end in
 * Rebuild, which reads the settings, builds a document from Panel() and passes it to ShowContents.
 * The form only borrows the open assessment through m_eia but owns the panel files. m_panel,
 * m_paths and the rows of PanelList run in parallel, so one index means the same file in all
 * three. Follow decides whether a change outside the window leaves it alone, rebuilds it or closes
 * it.
 */
#include "sensitivity/uncertaintywindow.h"

#include "browse/browser.h"
#include "browse/contents.h"
#include "model/eiadef.h"
#include "platform/prompt.h"
#include "sensitivity/panel.h"
#include "sensitivity/uncertaintyreport.h"

#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>

#include <charconv>
#include <functional>

namespace orna
{

namespace
{

/// The help topic "Uncertain scores and panels of assessors".
constexpr int UncertaintyHelpContext = 1400;

std::string ShownName(const std::string& FileName)
{
    return FileName.empty() ? std::string("Untitled")
                            : QFileInfo(QString::fromStdString(FileName)).fileName().toStdString();
}

/// Where the panel files are first looked for: beside the assessment.
QString FileFolder(const std::string& FileName)
{
    return FileName.empty() ? QString()
                            : QFileInfo(QString::fromStdString(FileName)).absolutePath();
}

} // namespace

std::unique_ptr<TEIA> ReadPanelFile(const TEIA& First, const std::string& FirstName,
                                    const QString& Path, std::string& Error)
{
    auto eia = std::make_unique<TEIA>();
    bool failed = false;
    std::string fault;
    eia->LoadFromFile(QFile::encodeName(Path).toStdString(), failed, &fault);
    if (failed) {
        // The reader has shown its own message unless the file could not be opened.
        Error = fault;
        return nullptr;
    }
    // Error is assigned on success too, as an empty string, so text left from an earlier call
    // cannot be taken for a refusal.
    Error =
        PanelMismatch(First, ShownName(FirstName), *eia, QFileInfo(Path).fileName().toStdString());
    return Error.empty() ? std::move(eia) : nullptr;
}

TUncertaintyForm::TUncertaintyForm(QWidget* Parent) : THuxBrowseForm(Parent)
{
    setObjectName(QStringLiteral("UncertaintyForm"));
    m_controls = new QWidget(this);
    auto* grid = new QGridLayout(m_controls);
    grid->setContentsMargins(8, 6, 8, 4);
    SpreadBox = new QSpinBox(m_controls);
    SpreadBox->setObjectName(QStringLiteral("SpreadBox"));
    SpreadBox->setRange(0, 10);
    SpreadBox->setValue(1);
    SpreadBox->setToolTip(
        QStringLiteral("Each score may be any whole value this far from the one entered"));
    RunsBox = new QSpinBox(m_controls);
    RunsBox->setObjectName(QStringLiteral("RunsBox"));
    RunsBox->setRange(1, 100000000);
    RunsBox->setValue(10000);
    RunsBox->setGroupSeparatorShown(false);
    SeedEdit = new QLineEdit(QStringLiteral("1"), m_controls);
    SeedEdit->setObjectName(QStringLiteral("SeedEdit"));
    // The pattern limits length, not value: 20 digits are enough for 18446744073709551615, but
    // 99999999999999999999 passes as well and is refused only in ReadSettings. An empty field is
    // acceptable here, so Return still reaches Rebuild and its message.
    SeedEdit->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,20}")), SeedEdit));
    UpdateButton = new QPushButton(QStringLiteral("&Update"), m_controls);
    UpdateButton->setObjectName(QStringLiteral("UpdateButton"));
    PanelList = new QListWidget(m_controls);
    PanelList->setObjectName(QStringLiteral("PanelList"));
    PanelList->setFixedHeight(PanelList->fontMetrics().height() * 3 + 8);
    AddButton = new QPushButton(QStringLiteral("&Add panel file..."), m_controls);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    RemoveButton = new QPushButton(QStringLiteral("&Remove"), m_controls);
    RemoveButton->setObjectName(QStringLiteral("RemoveButton"));
    RemoveButton->setEnabled(false);

    const auto label = [this](const QString& Text, QWidget* Buddy) {
        auto* l = new QLabel(Text, m_controls);
        l->setBuddy(Buddy);
        return l;
    };
    grid->addWidget(label(QStringLiteral("&Spread:"), SpreadBox), 0, 0);
    grid->addWidget(SpreadBox, 0, 1);
    grid->addWidget(label(QStringLiteral("R&uns:"), RunsBox), 0, 2);
    grid->addWidget(RunsBox, 0, 3);
    grid->addWidget(label(QStringLiteral("S&eed:"), SeedEdit), 0, 4);
    grid->addWidget(SeedEdit, 0, 5);
    grid->addWidget(UpdateButton, 0, 6);
    grid->addWidget(label(QStringLiteral("&Panel files:"), PanelList), 1, 0, Qt::AlignTop);
    // The list covers two rows and columns 1 to 5, which leaves column 6 for the Add and Remove
    // buttons beside it. Column 5 takes the spare width, so the seed field and the list grow with
    // the window.
    grid->addWidget(PanelList, 1, 1, 2, 5);
    grid->addWidget(AddButton, 1, 6);
    grid->addWidget(RemoveButton, 2, 6, Qt::AlignTop);
    grid->setColumnStretch(5, 1);
    // Measured only after every control is in the grid; taken earlier, the hint would be too low
    // and resizeEvent would cut the strip off.
    TopMargin = m_controls->sizeHint().height();

    connect(UpdateButton, &QPushButton::clicked, this, [this] { Rebuild(); });
    connect(AddButton, &QPushButton::clicked, this, &TUncertaintyForm::AskForPanelFiles);
    connect(RemoveButton, &QPushButton::clicked, this,
            [this] { RemovePanelFile(PanelList->currentRow()); });
    connect(PanelList, &QListWidget::currentRowChanged, this,
            [this](int Row) { RemoveButton->setEnabled(Row >= 0); });
    connect(SeedEdit, &QLineEdit::returnPressed, this, [this] { Rebuild(); });
}

// Defined here because the header only declares TEIA, and destroying the unique_ptrs in m_panel
// needs the complete type.
TUncertaintyForm::~TUncertaintyForm() = default;

void TUncertaintyForm::resizeEvent(QResizeEvent* Event)
{
    m_controls->setGeometry(0, 0, width(), TopMargin);
    THuxBrowseForm::resizeEvent(Event);
}

// The pointers are borrowed: a panel file's pointer ends with RemovePanelFile or with the form,
// and the first one with the assessment the caller owns. Without an open assessment the result
// starts with the panel files.
std::vector<const TEIA*> TUncertaintyForm::Panel() const
{
    std::vector<const TEIA*> panel;
    if (m_eia) {
        panel.push_back(m_eia);
    }
    for (const auto& eia : m_panel) {
        panel.push_back(eia.get());
    }
    return panel;
}

// Takes m_settings rather than the controls, so values typed but not yet applied by a rebuild do
// not reach the export.
TAddPages TUncertaintyForm::PagesAfterReport() const
{
    return UncertaintyPagesAfterReport(Panel(), m_settings);
}

// Parses the seed before storing anything, so a refused seed leaves spread, runs and seed all as
// they were. from_chars reports 18446744073709551616 as out of range, and the check of end catches
// digits followed by other characters.
bool TUncertaintyForm::ReadSettings()
{
    const std::string seed = SeedEdit->text().toStdString();
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(seed.data(), seed.data() + seed.size(), value);
    if (seed.empty() || ec != std::errc() || end != seed.data() + seed.size()) {
        Prompts().Error(
            this, QStringLiteral("The seed is a whole number from 0 to 18446744073709551615."));
        SeedEdit->setFocus();
        return false;
    }
    m_settings.Spread = SpreadBox->value();
    m_settings.Rank.Runs = RunsBox->value();
    m_settings.Rank.Seed = value;
    return true;
}

bool TUncertaintyForm::Rebuild()
{
    if (!m_eia || !ReadSettings()) {
        return false;
    }
    // Many runs on a large assessment take a moment.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    std::unique_ptr<THuxContents> document;
    try {
        document = BuildUncertaintyDocument(Panel(), m_settings, m_fileName);
    } catch (...) {
        // Override cursors form a stack, so the one set above must be popped on this path too, or
        // the wait cursor would stay after the exception.
        QGuiApplication::restoreOverrideCursor();
        throw;
    }
    QGuiApplication::restoreOverrideCursor();
    ShowContents(std::move(document), false);
    return true;
}

void TUncertaintyForm::ShowFor(const TEIA& Eia, const std::string& FileName)
{
    // Only the address is kept, so Follow must be called before Eia goes away. Address, hash and
    // name are set before Rebuild, which reads the address and the name.
    m_eia = &Eia;
    m_bytesHash = std::hash<std::string>{}(Eia.SaveToBytes());
    m_fileName = FileName;
    Rebuild();
}

void TUncertaintyForm::Follow(const TEIA* Eia, const std::string& FileName)
{
    // The pointer alone does not show an edit made in place, hence the hash of the saved bytes. A
    // null Eia never returns here, even when m_eia is null as well.
    if (Eia == m_eia && FileName == m_fileName && Eia &&
        std::hash<std::string>{}(Eia->SaveToBytes()) == m_bytesHash) {
        return;
    }
    // Never the pages of an assessment other than the open one.
    bool fits = Eia && Eia->MatrixFilled();
    // A null Eia makes fits false from the start, and the short circuit then keeps *Eia from being
    // evaluated.
    for (const auto& other : m_panel) {
        fits = fits && PanelMismatch(*Eia, "", *other, "").empty();
    }
    if (!fits) {
        // Cleared before closing, so that a Rebuild or AddPanelFile arriving while the window
        // still exists returns early instead of using the old assessment.
        m_eia = nullptr;
        QMdiSubWindow* sub = SubWindowOf(this);
        sub ? static_cast<void>(sub->close()) : static_cast<void>(close());
        return;
    }
    ShowFor(*Eia, FileName);
}

bool TUncertaintyForm::AddPanelFile(const QString& Path)
{
    if (!m_eia) {
        return false;
    }
    std::string error;
    std::unique_ptr<TEIA> eia = ReadPanelFile(*m_eia, m_fileName, Path, error);
    if (!eia) {
        // An empty error means that the reader has already shown its own message, and a second box
        // would repeat it.
        if (!error.empty()) {
            Prompts().Error(this, QString::fromStdString(error));
        }
        return false;
    }
    // A panel's values are the judgements; the spread widens them only when asked.
    if (m_panel.empty() && SpreadBox->value() == 1) {
        SpreadBox->setValue(0);
    }
    m_panel.push_back(std::move(eia));
    m_paths << QFileInfo(Path).absoluteFilePath();
    PanelList->addItem(QFileInfo(Path).fileName());
    PanelList->item(PanelList->count() - 1)->setToolTip(m_paths.back());
    Rebuild();
    return true;
}

void TUncertaintyForm::RemovePanelFile(int Row)
{
    if (Row < 0 || Row >= static_cast<int>(m_panel.size())) {
        return;
    }
    // All three parallel lists lose the same row before Rebuild. takeItem hands the item over to
    // the caller, hence the delete.
    m_panel.erase(m_panel.begin() + Row);
    m_paths.removeAt(Row);
    delete PanelList->takeItem(Row);
    Rebuild();
}

void TUncertaintyForm::AskForPanelFiles()
{
    const QStringList files = Prompts().OpenFileNames(
        this, QStringLiteral("Add panel files"),
        QStringLiteral("ORNA files (*.orn);;All files (*)"),
        m_paths.isEmpty() ? FileFolder(m_fileName) : QFileInfo(m_paths.back()).absolutePath());
    // Stops at the first refused file, while those accepted before it stay in the panel. A
    // cancelled choice gives no files and changes nothing.
    for (const QString& file : files) {
        if (!AddPanelFile(file)) {
            return;
        }
    }
}

TUncertaintyForm* ShowUncertainty(const TEIA& Eia, const std::string& FileName, QWidget* Owner,
                                  const QIcon& Icon)
{
    QMdiArea* area = WindowListHooks().ClientArea();
    if (!area && Owner) {
        area = Owner->findChild<QMdiArea*>();
    }
    // Created without a parent, since either branch below gives it one: the sub-window of the
    // area, or Owner as a separate window. Both delete it on close, so the returned pointer is
    // valid only until then.
    auto* form = new TUncertaintyForm;
    form->setWindowTitle(QString::fromLatin1(UncertaintyCaption));
    if (!Icon.isNull()) {
        form->setWindowIcon(Icon);
    }
    form->HelpContext = UncertaintyHelpContext;
    form->ShowPrint = false;
    form->ShowOk = false;
    if (area) {
        QMdiSubWindow* sub = area->addSubWindow(form);
        sub->setAttribute(Qt::WA_DeleteOnClose);
    } else {
        form->setParent(Owner, Qt::Window);
        form->setAttribute(Qt::WA_DeleteOnClose);
    }
    form->ShowFor(Eia, FileName);
    RegisterActiveChild(QString::fromLatin1(UncertaintyCaption));
    return form;
}

} // namespace orna
