#pragma once

#include <QDialog>

namespace orna
{

/// Who made the method and the program.
class TCreditsForm : public QDialog
{
    Q_OBJECT

public:
    explicit TCreditsForm(QWidget* Parent = nullptr);
};

/// A fixed, centred dialog of a heading, text and one OK button (credits, acknowledgements).
void BuildTextDialog(QDialog& Dialog, const QString& Heading, const QString& Html);

} // namespace orna
