#pragma once

#include <QListWidget>
#include <QPixmap>

#include <cstdint>
#include <functional>

namespace orna
{

/// ctCheck: states 0 and 1 (a check mark); ctReadWrite: 0, 1 ("R") and 2 ("RW").
enum TCheckType { ctCheck, ctReadWrite };

/// The state of an item of a check list.
struct TState {
    std::uint8_t State = 0;
    std::int32_t Tag = 0;
};

/**
 * A list box whose items carry a mark state and a tag. A double click, or the space
 * bar, steps the selected item's state unless the list is read-only.
 */
class TCheckList : public QListWidget
{
    Q_OBJECT

public:
    explicit TCheckList(QWidget* Parent = nullptr);

    void ClearItems();
    void AddItem(const QString& Text, int State);
    void AddItemTag(const QString& Text, int State, std::int32_t Tag);
    int ItemState(int Index) const;
    std::int32_t ItemTag(int Index) const;
    void SetItemState(int Index, int State);

    /// Steps the selected item's state (unless ReadOnly), then OnChange.
    void ToggleItem();

    bool ReadOnly = false;
    TCheckType CheckType = ctCheck;
    /// After each toggle, also when read-only.
    std::function<void()> OnChange;
    /// After an item is drawn, with the rectangle's left edge 20 pixels to the right.
    std::function<void(QPainter& Painter, int Index, const QRect& Rect)> OnAfterDrawItem;

    /// Height of every item, in pixels.
    static constexpr int ItemHeight = 16;

    /// The marks, by their resource names "CHECK", "R" and "RW".
    static QPixmap Bitmap(const QString& Name);

protected:
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    friend class TCheckListDelegate;
    std::vector<TState> m_states;
};

} // namespace orna
