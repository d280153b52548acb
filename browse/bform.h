#pragma once

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

class QLabel;
class QPainter;
class QPushButton;
class QScrollBar;

namespace orna
{

class THuxBrowseObject;
class THuxContents;
class TCanvas;

/**
 * The window that shows a report document as one long scrolling column, prints it and
 * copies it to the clipboard. Object sizes are measured once, when the document is
 * shown; painting starts from the first visible object, which is kept between paints
 * so scrolling never walks the document from its start.
 */
class THuxBrowseForm : public QWidget
{
    Q_OBJECT

public:
    /// Scroll bar units; the position maps onto the document through HScale and VScale.
    static constexpr int ScrollRange = 30000;

    explicit THuxBrowseForm(QWidget* Parent = nullptr);
    ~THuxBrowseForm() override;

    /// Takes Document over, measures it and shows the window (modally when Modal).
    void ShowContents(std::unique_ptr<THuxContents> Document, bool Modal);
    /// The same as a click on Print.
    /// False when nothing was printed: cancelled, or an error that has been shown.
    bool PrintDocument();
    /// Plain text and RTF of the document on the clipboard together.
    void CopyDocument();

    bool PrintButtonClick();
    void PreviewButtonClick();
    void OkButtonClick();

    void MeasureDocument();
    void UpdateScrollBars();
    /// Whether Bar scrolls: off when the document fits in that direction.
    bool Scrolls(const QScrollBar& Bar) const;
    /// Paints the visible part of the document (the paint box's paint handler).
    void PaintBoxPaint(QPainter& Painter);

    THuxContents* Document() const { return m_document.get(); }
    /// Wide enough for the document (within reason) and of a comfortable height.
    QSize sizeHint() const override;

    struct TFormatNode {
        THuxBrowseObject* Object;
        int Position; ///< 1-based place in the document
    };

    int DocWidth = 0;
    int DocHeight = 0;
    double HScale = 1;
    double VScale = 1;
    THuxBrowseObject* FirstVisible = nullptr;
    int FirstVisibleIndex = 1;
    double FirstVisibleTop = 0;
    /// Every format record in document order; replayed before painting.
    std::vector<TFormatNode> FormatList;
    THuxBrowseObject* SavedCursor = nullptr;
    bool ShowPrint = true;
    bool ShowOk = true;
    QString OkCaption = QStringLiteral("Luk");
    QString PrintCaption = QStringLiteral("Udskriv");
    QString PreviewCaption = QStringLiteral("Vis udskrift");
    int HelpContext = 0;
    /// Room above the document for controls a window of its own kind places there.
    int TopMargin = 0;

    QLabel* Image1 = nullptr;
    QWidget* PaintBox = nullptr;
    QScrollBar* ScrollBarV = nullptr;
    QScrollBar* ScrollBarH = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* PreviewButton = nullptr;

signals:
    /// The window is closing; its document is gone after this.
    void Closed(THuxBrowseForm* Form);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

private:
    void FormResize();
    void ShowBackground();
    void PlaceBackground();
    void SaveCursor();
    void RestoreCursor();
    /// Disables the window while the adaptor runs and restores everything after.
    /// False when Job failed (its error has been shown).
    template <typename F> bool RunPrinting(F&& Job);

    /// Shows what stopped a paint, once, when the paint is over.
    void ReportPaintFailure(const QString& Text);

    /// Height of the object at a 1-based position, as measured when the document was shown.
    int HeightAt(int Position) const;

    std::unique_ptr<THuxContents> m_document;
    std::vector<int> m_heights;
    bool m_paintFailed = false;
};

} // namespace orna
