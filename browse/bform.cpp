/*
 * Shows a document of drawable objects in a scrolling window, with optional OK, Print and Preview
 * buttons and a background picture. ShowContents takes over the document, MeasureDocument records
 * the height of each object and lists the format objects, FormResize lays out the window and sets
 * the scroll scales, and painting then starts at the first object in view. The document has a
 * single cursor, shared by painting, copying and printing. Between paints it rests on
 * FirstVisible, so code that moves it must put it back, as SaveCursor and RestoreCursor do.
 * Closing frees the document and ends a modal ShowContents.
 */
#include "browse/bform.h"

#include "browse/browseobj.h"
#include "browse/browser.h"
#include "browse/contents.h"
#include "browse/huxprint.h"
#include "browse/writers.h"
#include "platform/canvas.h"
#include "platform/clipboard.h"
#include "platform/metrics.h"
#include "platform/prompt.h"
#include "platform/text.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>

namespace orna
{

namespace
{

/// The document area: paints through its form, lets the background picture show through.
class TPaintBox : public QWidget
{
public:
    explicit TPaintBox(THuxBrowseForm* Form) : QWidget(Form), m_form(Form)
    {
        // Qt must first draw what lies behind this widget, or the picture in Image1 would not show
        // between the objects.
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        setAutoFillBackground(false);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_form->PaintBoxPaint(painter);
    }
    void wheelEvent(QWheelEvent* Event) override
    {
        // The wheel scrolls the column as the vertical bar would.
        QScrollBar* bar = m_form->ScrollBarV;
        if (bar->isEnabled()) {
            // Qt reports 120 units for a usual wheel notch: 240 upwards gives 2 notches, which
            // moves the bar back by 6 single steps.
            const int notches = Event->angleDelta().y() / 120;
            bar->setValue(bar->value() - notches * 3 * bar->singleStep());
        }
        // Accepted even when the bar cannot scroll, so that the event does not travel on to the
        // parent widgets.
        Event->accept();
    }

private:
    THuxBrowseForm* m_form;
};

// Rounds a step and caps it at the bar's whole range. For a document of 500 pixels in a box of 400
// the scale is ScrollRange / 100, so a page would be 4 x ScrollRange and is cut to ScrollRange.
int LimitedStep(double Value)
{
    const int step = RoundHalfEven(Value);
    return step >= THuxBrowseForm::ScrollRange ? THuxBrowseForm::ScrollRange : step;
}

} // namespace

THuxBrowseForm::THuxBrowseForm(QWidget* Parent) : QWidget(Parent)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    QFont f = font();
    f.setPixelSize(13);
    setFont(f);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(80, 40);

    Image1 = new QLabel(this);
    Image1->hide();
    // Created after Image1 and therefore stacked above it; ShowBackground also lowers the picture
    // explicitly.
    PaintBox = new TPaintBox(this);

    const int extent = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    ScrollBarV = new QScrollBar(Qt::Vertical, this);
    ScrollBarH = new QScrollBar(Qt::Horizontal, this);
    for (QScrollBar* bar : {ScrollBarV, ScrollBarH}) {
        // The bars run over a fixed range whatever the document's size; VScale and HScale convert
        // between bar units and pixels.
        bar->setRange(0, ScrollRange);
        // The keyboard focus stays with the form, whose keyPressEvent hands the scrolling keys to
        // the vertical bar.
        bar->setFocusPolicy(Qt::NoFocus);
        connect(bar, &QScrollBar::valueChanged, PaintBox, qOverload<>(&QWidget::update));
    }
    ScrollBarV->resize(extent, 100);
    ScrollBarH->resize(100, extent);

    OkButton = new QPushButton(this);
    OkButton->resize(82, 28);
    PrintButton = new QPushButton(QStringLiteral("Print"), this);
    PreviewButton = new QPushButton(QStringLiteral("Preview"), this);
    for (QPushButton* button : {PrintButton, PreviewButton}) {
        button->resize(std::max(82, button->sizeHint().width()), 28);
    }
    connect(OkButton, &QPushButton::clicked, this, &THuxBrowseForm::OkButtonClick);
    connect(PrintButton, &QPushButton::clicked, this, &THuxBrowseForm::PrintButtonClick);
    connect(PreviewButton, &QPushButton::clicked, this, &THuxBrowseForm::PreviewButtonClick);
}

THuxBrowseForm::~THuxBrowseForm() = default;

QSize THuxBrowseForm::sizeHint() const
{
    // The document's whole width, with the margin on its left repeated on its right, and
    // its whole height, as far as the client area, or the screen, has room.
    const int below = ShowPrint || ShowOk ? OkButton->height() + 20 : 1;
    // DocWidth and DocHeight already include the bars and a 5 pixel margin. A small document still
    // gets 320 x 160: a height of 50 with buttons needs 50 + 48 plus TopMargin, which is raised to
    // 160 if it is less.
    const QSize content(std::max(DocWidth + 6, 320), std::max(DocHeight + below + TopMargin, 160));
    const QMdiSubWindow* sub = SubWindowOf(this);
    if (sub && sub->mdiArea()) {
        return content.boundedTo(ChildRoom(*sub->mdiArea()));
    }
    if (const QScreen* shown = screen()) {
        return content.boundedTo(shown->availableSize() * 9 / 10);
    }
    return content;
}

// Replaces the document and shows the window. A modal call returns when the form is closed or
// destroyed, any other call at once. The document is measured before the layout, because the
// scroll scales depend on DocWidth and DocHeight.
void THuxBrowseForm::ShowContents(std::unique_ptr<THuxContents> NewDocument, bool Modal)
{
    OkButton->setText(OkCaption);
    PrintButton->setText(PrintCaption);
    PreviewButton->setText(PreviewCaption);
    for (QPushButton* button : {OkButton, PrintButton, PreviewButton}) {
        button->resize(std::max(82, button->sizeHint().width()), 28);
    }
    ScrollBarV->setValue(0);
    ScrollBarH->setValue(0);
    m_document = std::move(NewDocument);
    // The nodes point into the document just replaced, and MeasureDocument only appends to this
    // list, so it must be emptied between the two.
    FormatList.clear();
    MeasureDocument();
    FormResize();
    // First also sets the cursor, so the cursor, index 1 and top 0 all describe the same object,
    // which is where the first paint starts its walk.
    FirstVisible = m_document ? m_document->First() : nullptr;
    FirstVisibleIndex = 1;
    FirstVisibleTop = 0;
    ShowBackground();

    QMdiSubWindow* sub = SubWindowOf(this);
    // Measured now, the window can open at a size that shows the document.
    if (sub && !sub->isVisible() && !sub->isMaximized()) {
        PlaceNewChild(*sub);
    }
    QWidget* window = sub ? static_cast<QWidget*>(sub) : this;
    if (!Modal) {
        window->show();
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window); sub && sub->mdiArea()) {
            sub->mdiArea()->setActiveSubWindow(sub);
        }
        setFocus();
        return;
    }
    // Set before show, because Qt does not apply a change of modality to a window that is already
    // visible.
    window->setWindowModality(Qt::ApplicationModal);
    QPointer<THuxBrowseForm> guard(this);
    QEventLoop loop;
    connect(this, &THuxBrowseForm::Closed, &loop, &QEventLoop::quit);
    // A form deleted without being closed would otherwise leave the loop running for good. The
    // form may be gone once the loop ends, so no member is used after it.
    connect(this, &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    loop.exec();
}

// Finds the document's size and the height of each object, in one pass with the document's default
// font at the start. FormatList must be empty on entry. The cursor ends on the first object.
void THuxBrowseForm::MeasureDocument()
{
    DocWidth = 0;
    DocHeight = 0;
    m_heights.clear();
    if (!m_document) {
        return;
    }
    TCanvas canvas;
    canvas.SetFont(m_document->DefaultFont);
    // Room for the vertical bar and for the 5 pixels by which painting indents each object.
    const int extraWidth = ScrollBarV->width() + 5;
    m_heights.clear();
    m_heights.reserve(m_document->Count());
    int position = 1;
    for (THuxBrowseObject* object = m_document->First(); object;
         object = m_document->Next(), ++position) {
        DocWidth = std::max(DocWidth, object->GetWidth(canvas) + extraWidth);
        m_heights.push_back(object->GetHeight(canvas));
        DocHeight += m_heights.back();
        if (object->IsFormat()) {
            // Drawing a format object changes the font of the canvas, so the objects after it are
            // measured in the font they will be painted in.
            object->Draw(0, 0, canvas);
            FormatList.push_back({object, position});
        }
    }
    // The extra 5 matches the top margin that painting adds, so the last object can be scrolled
    // fully into view.
    DocHeight += ScrollBarH->height() + 5;
    m_document->First();
}

bool THuxBrowseForm::Scrolls(const QScrollBar& Bar) const
{
    // The bar's own state: while printing or previewing the whole window is disabled,
    // which says nothing of whether the document fits.
    return Bar.isEnabledTo(this);
}

// Sets which bars can scroll and how bar units map to pixels. It reads the size of PaintBox, so
// the box must have its new geometry first.
void THuxBrowseForm::UpdateScrollBars()
{
    const int boxWidth = PaintBox->width();
    const int boxHeight = PaintBox->height();
    ScrollBarH->setEnabled(boxWidth < DocWidth);
    ScrollBarV->setEnabled(boxHeight < DocHeight);
    // A bar that cannot scroll shows its start (painting ignores its position then).
    for (QScrollBar* bar : {ScrollBarH, ScrollBarV}) {
        if (!Scrolls(*bar)) {
            // Without the block, setting the value would signal a change and ask for another
            // repaint.
            const QSignalBlocker block(bar);
            bar->setValue(0);
        }
    }
    // Bar units per pixel. With a document of 2000 pixels in a box of 500 the scale is ScrollRange
    // / 1500, so the bar's end stands for an offset of 1500 and shows the last 500 pixels. A
    // document that fits gets 1.0, which avoids dividing by zero or by a negative number.
    VScale = DocHeight > boxHeight ? ScrollRange / double(DocHeight - boxHeight) : 1.0;
    HScale = DocWidth > boxWidth ? ScrollRange / double(DocWidth - boxWidth) : 1.0;
    // About 20 pixels a step, but at least 20 bar units: a scale of 0.25 rounds to 0, is raised to
    // 1 and gives 20 units, which is 80 pixels. The cap keeps a step within the range.
    ScrollBarV->setSingleStep(std::min(std::max(RoundHalfEven(VScale), 1) * 20, ScrollRange));
    ScrollBarH->setSingleStep(std::min(std::max(RoundHalfEven(HScale), 1) * 20, ScrollRange));
    ScrollBarV->setPageStep(LimitedStep(VScale * boxHeight));
    ScrollBarH->setPageStep(LimitedStep(HScale * boxWidth));
}

// Draws the objects in view. It turns the bar positions into pixel offsets, walks from the last
// paint's first object to the one at the new offset, replays the formats above it, and draws
// downwards until the box is full.
void THuxBrowseForm::PaintBoxPaint(QPainter& Painter)
{
    if (!m_document) {
        return;
    }
    TCanvas canvas(Painter);
    canvas.SetFont(m_document->DefaultFont);
    // A clear brush keeps the objects from filling their background over the picture.
    TBrush clear = canvas.Brush();
    clear.Style = bsClear;
    canvas.SetBrush(clear);

    double xOffset = ScrollBarH->value() / HScale;
    double yOffset = ScrollBarV->value() / VScale;

    if (!Scrolls(*ScrollBarV)) {
        FirstVisible = m_document->First();
        FirstVisibleIndex = 1;
        FirstVisibleTop = 0;
        yOffset = 0;
        // A change signal here would request a new paint from inside this one.
        const QSignalBlocker block(ScrollBarV);
        ScrollBarV->setValue(0);
    }
    if (!Scrolls(*ScrollBarH)) {
        xOffset = 0;
    }

    // Walk from where the last paint started; the cursor rests on FirstVisible.
    while (FirstVisibleTop < yOffset && FirstVisible) {
        // Goes on to the first object at or below the offset; the loop further down then steps
        // back to the one that spans it. With heights of 30 and an offset of 40, the top goes 0,
        // 30, 60 and back to 30, so object 2 is drawn first, partly above the box.
        FirstVisibleTop += HeightAt(FirstVisibleIndex);
        FirstVisible = m_document->Next();
        ++FirstVisibleIndex;
    }
    if (!FirstVisible) {
        // The walk ran past the end, so the index is one too high and the top is the height of the
        // whole document; both step back to the last object. An empty document has no last object
        // and leaves through the check below.
        FirstVisible = m_document->Last();
        if (FirstVisible) {
            --FirstVisibleIndex;
            FirstVisibleTop -= HeightAt(FirstVisibleIndex);
        }
    }
    while (FirstVisibleTop > yOffset) {
        FirstVisible = m_document->Prior();
        if (!FirstVisible) {
            // Starting afresh at top 0 also ends the loop, since the offset is not negative.
            FirstVisible = m_document->First();
            FirstVisibleIndex = 1;
            FirstVisibleTop = 0;
        } else {
            --FirstVisibleIndex;
            FirstVisibleTop -= HeightAt(FirstVisibleIndex);
        }
    }
    if (!FirstVisible) {
        return;
    }

    // An exception must not leave a paint handler: Qt cannot pass it on and aborts.
    try {
        // The font in force at the first visible object is the one the formats above set.
        for (const TFormatNode& node : FormatList) {
            // The nodes are in document order, so the first one at or after FirstVisible ends the
            // replay. Formats from there on take effect as the main loop draws them.
            if (node.Position >= FirstVisibleIndex) {
                break;
            }
            node.Object->Draw(0, 0, canvas);
        }

        const int boxHeight = PaintBox->height();
        double y = FirstVisibleTop;
        THuxBrowseObject* object = FirstVisible;
        for (int index = FirstVisibleIndex; object; ++index) {
            object->Draw(RoundHalfEven(5 - xOffset), RoundHalfEven(y - yOffset + 5), canvas);
            y += HeightAt(index);
            // The next object would start below the box. The cursor stays on the object just
            // drawn.
            if (y - yOffset > boxHeight) {
                break;
            }
            object = m_document->Next();
        }
    } catch (const std::exception& Error) {
        ReportPaintFailure(QString::fromLocal8Bit(Error.what()));
    }

    // Drawing moved the cursor down, so it is walked back to FirstVisible, where the next paint
    // expects it. This stands outside the try block so that it also happens after a failed draw.
    THuxBrowseObject* cursor = m_document->Current();
    while (cursor && cursor != FirstVisible) {
        cursor = m_document->Prior();
    }
    if (!cursor) {
        m_document->First();
    }
}

void THuxBrowseForm::ReportPaintFailure(const QString& Text)
{
    // Once per window, and after the paint: every repaint would fail the same way, and a
    // message box cannot open inside a paint event.
    if (m_paintFailed) {
        return;
    }
    m_paintFailed = true;
    // With this form as its context, Qt drops the call if the form is destroyed before the timer
    // fires.
    QTimer::singleShot(0, this, [this, Text] { Prompts().Error(this, Text); });
}

// Positions count from 1, so position 1 reads the first entry. A position outside the document
// gives 0 and leaves a running top unchanged.
int THuxBrowseForm::HeightAt(int Position) const
{
    // The heights of the measuring pass: drawing may leave other values in an object.
    return Position >= 1 && Position <= static_cast<int>(m_heights.size())
               ? m_heights[static_cast<std::size_t>(Position - 1)]
               : 0;
}

// Places the box, bars and buttons for the current size, and is safe to repeat. The box comes
// first, as the scroll scales and the background are both worked out from it.
void THuxBrowseForm::FormResize()
{
    const int clientWidth = std::max(width(), 80);
    const int clientHeight = std::max(height(), 40);
    const int barWidth = ScrollBarV->width();
    const int barHeight = ScrollBarH->height();
    const bool buttons = ShowPrint || ShowOk;

    const int boxWidth = clientWidth - barWidth - 1;
    const int top = TopMargin;
    // With a height of 400, bars of 16, buttons of 28 and no top margin, the box gets 336 pixels
    // with buttons and 383 without.
    const int boxHeight = (buttons ? clientHeight - OkButton->height() - barHeight - 20
                                   : clientHeight - barHeight - 1) -
                          top;
    // In a very low window the buttons and the bar need more than the whole height, so the box
    // height can come out negative and is held at 0.
    PaintBox->setGeometry(0, top, std::max(boxWidth, 0), std::max(boxHeight, 0));
    ScrollBarV->setGeometry(clientWidth - barWidth, top, barWidth, std::max(boxHeight, 0));
    ScrollBarH->setGeometry(0, top + boxHeight + 1, std::max(clientWidth - barWidth, 0), barHeight);

    UpdateScrollBars();

    // Centres a button on a fraction of the width: at 0.25 of 400, a button 82 wide starts at 100
    // - 41 = 59.
    auto place = [&](QPushButton* Button, double Fraction) {
        Button->move(RoundHalfEven(clientWidth * Fraction - Button->width() / 2.0),
                     clientHeight - Button->height() - 10);
        Button->show();
    };
    if (ShowPrint && ShowOk) {
        place(OkButton, 0.25);
        place(PrintButton, 0.5);
        place(PreviewButton, 0.75);
    } else if (ShowPrint) {
        OkButton->hide();
        place(PrintButton, 1.0 / 3.0);
        place(PreviewButton, 2.0 / 3.0);
    } else {
        PrintButton->hide();
        PreviewButton->hide();
        if (ShowOk) {
            place(OkButton, 0.5);
        } else {
            OkButton->hide();
        }
    }
    PlaceBackground();
}

void THuxBrowseForm::ShowBackground()
{
    if (!m_document || m_document->BackGround.isNull()) {
        Image1->hide();
        return;
    }
    Image1->setPixmap(QPixmap::fromImage(m_document->BackGround));
    Image1->setScaledContents(m_document->BackGroundStretch);
    Image1->resize(m_document->BackGround.size());
    // Behind the box, which paints over the picture without erasing it.
    Image1->lower();
    Image1->show();
    PlaceBackground();
}

// Stretching takes precedence over centring; with neither, the picture sits at the box's top left
// corner in its own size.
void THuxBrowseForm::PlaceBackground()
{
    if (!m_document || m_document->BackGround.isNull()) {
        return;
    }
    const QRect box = PaintBox->geometry();
    if (m_document->BackGroundStretch) {
        Image1->setGeometry(box);
    } else if (m_document->BackGroundCenter) {
        const QSize size = m_document->BackGround.size();
        // A picture larger than the box gets a negative offset, so it is cut evenly on both sides:
        // 700 in a box of 500 starts 100 to the left.
        Image1->setGeometry(box.x() + (box.width() - size.width()) / 2,
                            box.y() + (box.height() - size.height()) / 2, size.width(),
                            size.height());
    } else {
        Image1->setGeometry(QRect(box.topLeft(), m_document->BackGround.size()));
    }
}

void THuxBrowseForm::resizeEvent(QResizeEvent* Event)
{
    QWidget::resizeEvent(Event);
    FormResize();
}

void THuxBrowseForm::showEvent(QShowEvent* Event)
{
    QWidget::showEvent(Event);
    FormResize();
}

void THuxBrowseForm::keyPressEvent(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_End:
    case Qt::Key_Home:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // The copy carries no modifiers, so the bar scrolls the same way whether or not Shift or
        // Ctrl is held.
        QKeyEvent copy(Event->type(), Event->key(), Qt::NoModifier);
        QApplication::sendEvent(ScrollBarV, &copy);
        Event->accept();
        return;
    }
    default:
        QWidget::keyPressEvent(Event);
    }
}

// The pointers into the document are dropped along with it, and a paint that still arrives finds
// no document and returns. Closed is emitted last, since it ends the loop of a modal ShowContents.
void THuxBrowseForm::closeEvent(QCloseEvent* Event)
{
    Event->accept();
    FormatList.clear();
    FirstVisible = nullptr;
    SavedCursor = nullptr;
    m_document.reset();
    emit Closed(this);
}

void THuxBrowseForm::OkButtonClick()
{
    if (QMdiSubWindow* sub = SubWindowOf(this)) {
        // Qt passes the closing of the frame on to this form, so closeEvent runs here as well.
        sub->close();
    } else {
        close();
    }
}

void THuxBrowseForm::SaveCursor()
{
    SavedCursor = m_document ? m_document->Current() : nullptr;
}

// Looks for the saved object from the start, as the cursor moves one object at a time. The saved
// pointer is compared but not followed. With nothing saved, the walk runs through to the end.
void THuxBrowseForm::RestoreCursor()
{
    if (!m_document) {
        return;
    }
    THuxBrowseObject* object = m_document->First();
    while (object && object != SavedCursor) {
        object = m_document->Next();
    }
}

// Puts the document on the clipboard as plain text and as RTF. Each writer may move the shared
// cursor, so it is put back after each; otherwise the next paint would step on from the wrong
// object.
void THuxBrowseForm::CopyDocument()
{
    if (!m_document) {
        return;
    }
    SaveCursor();
    const TStringList text = DocumentText(*m_document);
    RestoreCursor();
    SaveCursor();
    const TStringList rtf = DocumentRTF(*m_document);
    RestoreCursor();
    SetClipboardTextAndRTF(ToQString(PlainClipboardText(text)),
                           QByteArray::fromStdString(RTFClipboardText(rtf)));
}

// Runs a job on the document with the window disabled and a wait cursor shown. Returns false
// without a document, or when the job throws a standard exception, whose message it shows itself.
template <typename F> bool THuxBrowseForm::RunPrinting(F&& Job)
{
    if (!m_document) {
        return false;
    }
    // Whatever the adaptor does, the window comes back enabled with its view unchanged.
    struct TRestore {
        THuxBrowseForm* Form;
        ~TRestore()
        {
            Form->RestoreCursor();
            // The scroll bars are not listed: they are disabled through the form and keep their
            // own state, which Scrolls reads.
            for (QWidget* w : {static_cast<QWidget*>(Form), static_cast<QWidget*>(Form->OkButton),
                               static_cast<QWidget*>(Form->PrintButton),
                               static_cast<QWidget*>(Form->PreviewButton)}) {
                w->setEnabled(true);
            }
            QApplication::restoreOverrideCursor();
        }
    };
    for (QWidget* w : {static_cast<QWidget*>(this), static_cast<QWidget*>(OkButton),
                       static_cast<QWidget*>(PrintButton), static_cast<QWidget*>(PreviewButton)}) {
        w->setEnabled(false);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    SaveCursor();
    QString failure;
    {
        // The inner block ends this object's life, and so restores the window, before the failure
        // is shown. Its destructor also runs if something other than a standard exception escapes.
        const TRestore restore{this};
        try {
            Job(*m_document);
        } catch (const std::exception& Error) {
            failure = QString::fromLocal8Bit(Error.what());
        }
    }
    // Shown once the window is back, not under the wait cursor.
    if (!failure.isEmpty()) {
        Prompts().Error(this, failure);
    }
    return failure.isEmpty();
}

// Returns false at once, with no message, when there is no document or no printer is chosen. An
// exception is reported by RunPrinting; the printer's own error text is carried out of the job and
// shown here, once the window is enabled again.
bool THuxBrowseForm::PrintButtonClick()
{
    if (!m_document || !ChoosePrinter(this)) {
        return false;
    }
    QString error;
    const bool ran = RunPrinting([&error](THuxContents& Document) {
        THuxPrinter printer;
        printer.Document = &Document;
        if (!printer.PrintContents()) {
            error = printer.ErrorString;
        }
    });
    if (!error.isEmpty()) {
        Prompts().Error(this, error);
    }
    return ran && error.isEmpty();
}

void THuxBrowseForm::PreviewButtonClick()
{
    RunPrinting([this](THuxContents& Document) {
        THuxPrinter printer;
        printer.Document = &Document;
        printer.PreviewContents(this);
    });
}

bool THuxBrowseForm::PrintDocument()
{
    // The same path as the button, including the choice of printer, so cancelling that choice
    // gives false.
    return PrintButtonClick();
}

} // namespace orna
