/*
 * Paints a list box whose rows each carry a state mark, and steps that state on user input. States
 * and tags live in m_states, parallel to the rows, so rows must be added through AddItem or
 * AddItemTag and emptied through ClearItems, or the indices drift apart. Double clicks and the
 * space bar both end in ToggleItem, which stores the new state through SetItemState and then calls
 * OnChange. On the repaint, the delegate reads the state back by row number and draws the matching
 * cached pixmap.
 */
#include "dialogs/chklist.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

#include <map>

namespace orna
{

namespace
{

// The background stays transparent, so the row's own fill shows through and the mark can be
// recoloured by its alpha. Any name but CHECK is drawn as text; a longer one such as RW gets an 8
// pixel font instead of 11 to fit the 16 pixel square.
QPixmap DrawMark(const QString& Name)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 2));
    if (Name == QLatin1String("CHECK")) {
        p.setRenderHint(QPainter::Antialiasing);
        p.drawPolyline(QPolygon({{3, 8}, {6, 12}, {13, 3}}));
    } else {
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(Name.size() > 1 ? 8 : 11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, Name);
    }
    return pixmap;
}

} // namespace

QPixmap TCheckList::Bitmap(const QString& Name)
{
    // Each mark is drawn once, on first request, and then kept for the rest of the run.
    static std::map<QString, QPixmap> bitmaps;
    auto found = bitmaps.find(Name);
    if (found == bitmaps.end()) {
        found = bitmaps.emplace(Name, DrawMark(Name)).first;
    }
    return found->second;
}

/// Text 20 pixels in, then the mark at the item's top left.
class TCheckListDelegate : public QStyledItemDelegate
{
public:
    explicit TCheckListDelegate(TCheckList* List) : QStyledItemDelegate(List), m_list(List) {}

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(Option, Index);
        // The width comes from the base class, but the height is fixed, which is what lets the
        // list treat its rows as uniform.
        size.setHeight(TCheckList::ItemHeight);
        return size;
    }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option,
               const QModelIndex& Index) const override
    {
        const int row = Index.row();
        const QRect rect = Option.rect;
        const bool selected = Option.state & QStyle::State_Selected;
        Painter->save();
        const QPalette& palette = Option.palette;
        Painter->fillRect(rect, selected ? palette.highlight() : palette.base());
        if (Option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.rect = rect;
            focus.state = Option.state;
            focus.backgroundColor = palette.highlight().color();
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, Painter, m_list);
        }
        // The clip keeps long text and the mark from spilling over the neighbouring rows.
        Painter->setClipRect(rect);
        Painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        Painter->setFont(Option.font);
        const QRect textRect = rect.adjusted(20, 0, 0, 0);
        Painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          Index.data(Qt::DisplayRole).toString());
        const int state = m_list->ItemState(row);
        QString mark;
        if (m_list->CheckType == ctCheck) {
            // State 2 has no mark in a ctCheck list, and state 0 has none in either type.
            mark = state == 1 ? QStringLiteral("CHECK") : QString();
        } else if (state == 1) {
            mark = QStringLiteral("R");
        } else if (state == 2) {
            mark = QStringLiteral("RW");
        }
        if (!mark.isEmpty()) {
            QPixmap pixmap = TCheckList::Bitmap(mark);
            // QPixmap shares its data until written to, so painting here changes only this copy
            // and the cached mark stays black. SourceIn replaces the colour but keeps the mark's
            // alpha.
            if (selected) {
                // On the highlight the mark is drawn in the highlighted text colour.
                QPainter tint(&pixmap);
                tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
                tint.fillRect(pixmap.rect(), palette.highlightedText());
            }
            Painter->drawPixmap(rect.topLeft(), pixmap);
        }
        // Restoring first hands the callback a painter without this row's clip, pen and font.
        Painter->restore();
        if (m_list->OnAfterDrawItem) {
            m_list->OnAfterDrawItem(*Painter, row, rect.adjusted(20, 0, 0, 0));
        }
    }

private:
    TCheckList* m_list;
};

TCheckList::TCheckList(QWidget* Parent) : QListWidget(Parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new TCheckListDelegate(this));
}

void TCheckList::ClearItems()
{
    clear();
    m_states.clear();
}

void TCheckList::AddItem(const QString& Text, int State)
{
    AddItemTag(Text, State, 0);
}

void TCheckList::AddItemTag(const QString& Text, int State, std::int32_t Tag)
{
    addItem(Text);
    m_states.push_back({static_cast<std::uint8_t>(State), Tag});
}

int TCheckList::ItemState(int Index) const
{
    // An index outside the list reads as state 0, so the delegate simply draws no mark.
    return Index >= 0 && Index < static_cast<int>(m_states.size())
               ? m_states[static_cast<std::size_t>(Index)].State
               : 0;
}

std::int32_t TCheckList::ItemTag(int Index) const
{
    return Index >= 0 && Index < static_cast<int>(m_states.size())
               ? m_states[static_cast<std::size_t>(Index)].Tag
               : 0;
}

void TCheckList::SetItemState(int Index, int State)
{
    if (Index >= 0 && Index < static_cast<int>(m_states.size())) {
        m_states[static_cast<std::size_t>(Index)].State = static_cast<std::uint8_t>(State);
        if (QListWidgetItem* entry = item(Index)) {
            // Only the changed row is repainted.
            viewport()->update(visualItemRect(entry));
        }
    }
}

void TCheckList::ToggleItem()
{
    const int index = currentRow();
    if (!ReadOnly && index >= 0 && currentItem() && currentItem()->isSelected()) {
        const int wrap = CheckType == ctCheck ? 2 : 3;
        // The state wraps round: in a ctReadWrite list 2 becomes (2 + 1) % 3 = 0, in a ctCheck
        // list 1 becomes (1 + 1) % 2 = 0.
        SetItemState(index, (ItemState(index) + 1) % wrap);
    }
    if (OnChange) {
        OnChange();
    }
}

void TCheckList::mouseDoubleClickEvent(QMouseEvent* Event)
{
    // The base class goes first, so its selection handling and signals are done before the state
    // steps.
    QListWidget::mouseDoubleClickEvent(Event);
    if (Event->button() == Qt::LeftButton) {
        ToggleItem();
    }
}

void TCheckList::keyPressEvent(QKeyEvent* Event)
{
    if (Event->key() == Qt::Key_Space && Event->modifiers() == Qt::NoModifier) {
        // An item can be current without being selected, and ToggleItem steps only a selected one,
        // so it is selected first. The key is then not passed on, which keeps the base class from
        // acting on it too.
        if (currentItem() && !currentItem()->isSelected()) {
            currentItem()->setSelected(true);
        }
        ToggleItem();
        Event->accept();
        return;
    }
    QListWidget::keyPressEvent(Event);
}

} // namespace orna
