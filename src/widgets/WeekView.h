#pragma once

#include <QDate>
#include <QStyledItemDelegate>
#include <QTableView>

class WeekModel;

// Draws a cell of the week overview: each shift a line on its position's
// colour; an employee over the weekly limit gets a red name.
class WeekDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The week at a glance beside the day timeline: one row per employee, one
// column per day. A double click on a day's cell asks for that day. The
// sales row under the totals takes typed figures, a pasted column (or row)
// of a spreadsheet from the chosen day on, and Delete to clear a figure.
class TWeekView : public QTableView {
    Q_OBJECT
public:
    explicit TWeekView(QWidget* parent = nullptr);

    WeekModel* weekModel() const { return m_model; }
    // Rows and columns sized to what the model now holds.
    void fitToContents();

signals:
    void dayActivated(QDate day);
    // The day's note is to be edited: a double click on its heading, or
    // its context menu.
    void dayNoteRequested(QDate day);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    WeekModel* m_model;
};
