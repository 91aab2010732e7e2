// Editing the timeline from the keyboard. Every change ends in the same
// signals a mouse drag or stretch emits, so the workspace writes it back
// and checks it the same way.

#include "Planner.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

// Bars in reading order: by row, then by start.
std::vector<TPlannerItem*> TPlanner::readingOrder(const std::vector<std::unique_ptr<TPlannerItem>>& items)
{
    std::vector<TPlannerItem*> order;
    order.reserve(items.size());
    for (const auto& i : items)
        order.push_back(i.get());
    std::stable_sort(order.begin(), order.end(), [](const TPlannerItem* a, const TPlannerItem* b) {
        return a->ItemPos != b->ItemPos ? a->ItemPos < b->ItemPos : a->ItemStartTime < b->ItemStartTime;
    });
    return order;
}

bool TPlanner::editingKey(QKeyEvent* event)
{
    if (m_drag.state != DragState::Idle)
        return false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    switch (event->key()) {
    case Qt::Key_Escape:
        if (m_selection.isEmpty())
            return false;
        setSelectedItem(nullptr);
        return true;
    case Qt::Key_Up:
        return selectNeighbour(-1);
    case Qt::Key_Down:
        return selectNeighbour(1);
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (!m_selected)
            return selectNeighbour(1);
        if (m_selection.size() > 1 && !shift) {
            moveSelectionBySlots(event->key() == Qt::Key_Left ? -1 : 1);
            return true;
        }
        moveSelectedBySlots(event->key() == Qt::Key_Left ? -1 : 1, shift);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_selected)
            return false;
        // The dialog, as a double-click opens it. The handler may reload.
        emit itemDblClicked(m_selected);
        return true;
    case Qt::Key_Delete:
        if (m_selection.size() > 1) {
            emit selectionDeleteRequested();
            return true;
        }
        if (!m_selected)
            return false;
        emit itemDeleteRequested(m_selected);
        return true;
    default:
        return false;
    }
}

bool TPlanner::focusNextPrevChild(bool next)
{
    // Tab walks the bars; past the last (or before the first) it leaves.
    if (hasFocus() && selectNeighbour(next ? 1 : -1))
        return true;
    if (hasFocus() && m_selected)
        setSelectedItem(nullptr);
    return QWidget::focusNextPrevChild(next);
}

bool TPlanner::selectNeighbour(int step)
{
    const auto order = readingOrder(m_items);
    if (order.empty())
        return false;
    const auto at = std::find(order.begin(), order.end(), m_selected);
    TPlannerItem* target = nullptr;
    if (at == order.end())
        target = step > 0 ? order.front() : order.back();
    else {
        const auto index = (at - order.begin()) + step;
        if (index < 0 || index >= qsizetype(order.size()))
            return false;
        target = order[index];
    }
    setSelectedItem(target);
    scrollToItem(target);
    return true;
}

void TPlanner::moveSelectedBySlots(int steps, bool endOnly)
{
    TPlannerItem* item = m_selected;
    // The limits of a mouse drag of as many slots: within the day, one slot
    // at least kept, never a whole day (stored as no hours at all).
    const PlannerGeometry::DragDelta delta =
        PlannerGeometry::dragDelta(timeScale(), endOnly ? PlannerGeometry::Hit::ExtendRight : PlannerGeometry::Hit::Move,
                                   item->ItemStartTime, item->ItemEndTime, double(steps) * PlannerGeometry::SlotWidth);
    if (delta.start == 0 && delta.end == 0)
        return;
    item->ItemStartTime = item->ItemStartTime.addSecs(delta.start);
    item->ItemEndTime = item->ItemEndTime.addSecs(delta.end);
    update();
    scrollToItem(item);
    // The handler may reload the timeline and free the item: nothing after this.
    if (endOnly)
        emit itemSized(item);
    else
        emit itemMoved(item);
}

void TPlanner::scrollToItem(const TPlannerItem* item)
{
    ensureLayout();
    const PlannerGeometry::ItemBar bar = PlannerGeometry::itemBar(timeScale(), item->ItemStartTime, item->ItemEndTime, item->ItemPos, RowHeight);
    const int top = item->ItemPos * RowHeight;
    if (top < m_vbar->value())
        m_vbar->setValue(top);
    else if (top + RowHeight > m_vbar->value() + m_bodyRect.height())
        m_vbar->setValue(top + RowHeight - m_bodyRect.height());
    if (!bar.visible())
        return;
    if (bar.rect.left() < m_hbar->value())
        m_hbar->setValue(int(bar.rect.left()));
    else if (bar.rect.right() > m_hbar->value() + m_bodyRect.width())
        m_hbar->setValue(int(bar.rect.right()) - m_bodyRect.width());
}

void TPlanner::moveSelectionBySlots(int steps)
{
    const QList<TPlannerItem*> items = selectedItems();
    const qint64 wanted = qint64(steps) * m_displayUnit * 60;
    const qint64 shift = groupShift(items, wanted);
    if (shift == 0)
        return;
    for (TPlannerItem* i : items) {
        i->ItemStartTime = i->ItemStartTime.addSecs(shift);
        i->ItemEndTime = i->ItemEndTime.addSecs(shift);
    }
    update();
    scrollToItem(m_selected);
    // The handler may reload the timeline and free the items: nothing after this.
    emit selectionMoved(items);
}
