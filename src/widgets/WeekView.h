#pragma once

#include <QDate>
#include <QList>
#include <QStyledItemDelegate>
#include <QTableView>

class QLabel;
class WeekModel;

// Draws a cell of the week grid, all in one place: the day's marks (time
// off, unavailability) behind, then each shift as a block on its position's
// colour with its compact times and position, wrapped to the column's
// width; a broken rule or a double booking marks its block; an open shift
// is hatched and outlined, dashed when proposed; an employee's empty day
// reads "off". An employee over the weekly limit gets a red name.
class WeekDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The block of each shift of the cell, line by line, within rect.
    static QList<QRect> blocks(const QFont& font, const QRect& rect, const QModelIndex& index);

    // What the legend shows, drawn as the cells draw it.
    enum class Swatch { Shift, Off, ApprovedOff, RequestedOff, Unavailable, RuleBreak, DoubleBooked, OpenShift, Proposal, Locked };
    static void paintSwatch(QPainter& p, const QRect& r, Swatch s);
};

// The week as a place to work beside the day timeline: one row per active
// employee, one column per day. A double click on an empty day of an
// employee asks for a new shift there; on a shift, a total or a day's
// header it opens that day. A shift dragged to another day or employee,
// Delete, Enter, Ctrl+C and Ctrl+V are asked of the workspace, which does
// the writing. The sales row under the totals takes typed figures, a pasted
// column (or row) of a spreadsheet from the chosen day on, and Delete to
// clear a figure. Under the grid: the notice after a change and a legend.
class TWeekView : public QTableView {
    Q_OBJECT
public:
    explicit TWeekView(QWidget* parent = nullptr);

    WeekModel* weekModel() const { return m_model; }
    // Rows and columns sized to what the model now holds.
    void fitToContents();
    // The shift of the current cell that keys act on: the one last clicked,
    // else the first; 0 when the cell has none.
    qint64 chosenShift() const;
    // The notice under the grid; empty hides it.
    void setNotice(const QString& text);
    QString notice() const;
    QWidget* legend() const { return m_legend; }
    // The shift at a point of the viewport; 0 when none.
    qint64 shiftAtPoint(const QPoint& pos) const { return shiftAt(indexAt(pos), pos); }

signals:
    void dayActivated(QDate day);
    // A double click on an empty cell of the open row.
    void openCellActivated(QDate day);
    // A position from the positions list dropped on the open row's day.
    void positionDropped(int positionId, QDate day);
    void newShiftAsked(int serverId, QDate day);
    void editShiftAsked(qint64 shiftId);
    void deleteShiftAsked(qint64 shiftId);
    void moveShiftAsked(qint64 shiftId, int serverId, QDate day);
    // The shifts last copied, to go to serverId from day on.
    void pasteAsked(int serverId, QDate day);
    // The day's note is to be edited: a double click on its heading, or
    // its context menu.
    void dayNoteRequested(QDate day);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void updateGeometries() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The shift under pos in index's cell; 0 when none.
    qint64 shiftAt(const QModelIndex& index, const QPoint& pos) const;
    bool isEmployeeDay(const QModelIndex& index) const;
    // The open row's day cell a position dragged over pos would land on.
    QModelIndex openDayAt(const QPoint& pos) const;
    void copyCell();
    void pasteIntoCell();
    void placeFooter();
    void endDrag();

    WeekModel* m_model;
    QWidget* m_footer = nullptr;
    QLabel* m_notice = nullptr;
    QWidget* m_legend = nullptr;
    // A shift pressed: dragged once the mouse has gone far enough.
    qint64 m_pressedShift = 0;
    QPoint m_pressAt;
    bool m_dragging = false;
    QModelIndex m_dropOn;
    qint64 m_chosen = 0;
    bool m_fitQueued = false;
};
