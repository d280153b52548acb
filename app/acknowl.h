#pragma once

#include <QDialog>

namespace orna
{

/// What users are asked to acknowledge and cite.
class TAcknowForm : public QDialog
{
    Q_OBJECT

public:
    explicit TAcknowForm(QWidget* Parent = nullptr);
};

} // namespace orna
