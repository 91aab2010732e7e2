#pragma once

#include "data/AvailabilityStore.h"

#include <QWidget>
#include <array>
#include <optional>

class FbTransaction;
class QCheckBox;
class QDateEdit;
class QDateTimeEdit;
class QDoubleSpinBox;
class QLineEdit;
class QRadioButton;
class QTreeWidget;
class TLinkLabel;

// A week painted in half-hour slots: each slot free, unavailable or
// preferred. The mouse paints with the chosen brush (a press on a slot that
// has it already clears); the keyboard moves a cursor with the arrows, and
// Space paints the cursor's slot, as does an arrow with Shift held.
class TAvailabilityGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int Slots = 48;
    static constexpr int SlotMinutes = 24 * 60 / Slots;
    enum Cell { Free = 0, Unavailable = 1, Prefers = 2 };

    explicit TAvailabilityGrid(QWidget* parent = nullptr);

    void setBrush(Cell c) { m_brush = c; }
    Cell brush() const { return m_brush; }
    Cell cell(int weekdayIndex, int slot) const { return m_cells[weekdayIndex][slot]; }
    // The painted slots as weekly stretches, one per run of equal slots.
    QList<Planning::Availability> spans(int serverId, QDate validFrom) const;
    // Slots touched by a stretch take its kind.
    void setSpans(const QList<Planning::Availability>& spans);
    QPoint cursorCell() const { return m_cursor; } // x: day 0 Monday, y: slot

    // Where a slot is drawn, for the mouse.
    QRect cellRect(int weekdayIndex, int slot) const;
    QSize sizeHint() const override;

signals:
    // After a stroke of the mouse or a painting key.
    void edited();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::optional<QPoint> cellAt(const QPoint& pos) const;
    void paintCell(const QPoint& c, Cell value);

    std::array<std::array<Cell, Slots>, 7> m_cells{};
    Cell m_brush = Unavailable;
    Cell m_stroke = Unavailable; // what the stroke in progress paints
    bool m_painting = false;
    bool m_changed = false;
    QPoint m_cursor{0, 0};
};

// The employee editor's "Availability" page: the week grid, the valid-from
// date, an own weekly limit and the time-off list. Every change is written
// at once in the editor's transaction, so that it is committed, retried or
// discarded with the rest of the window's changes.
class TAvailabilityPage : public QWidget {
    Q_OBJECT
public:
    TAvailabilityPage(FbTransaction& trans, QWidget* parent = nullptr);

    // The employee shown; none greys the page.
    void setEmployee(std::optional<qint64> serverId);

    QRadioButton* rbUnavailable;
    QRadioButton* rbPrefers;
    QRadioButton* rbClear;
    TAvailabilityGrid* grdWeek;
    QCheckBox* ckValidFrom;
    QDateEdit* dpValidFrom;
    QCheckBox* ckWeeklyLimit;
    QDoubleSpinBox* seWeeklyLimit;
    QTreeWidget* lvTimeOff; // each line carries its index in records().timeOff
    QDateTimeEdit* dtOffFrom;
    QDateTimeEdit* dtOffTo;
    QLineEdit* eOffReason;
    TLinkLabel* lblOffAdd;
    TLinkLabel* lblOffApprove;
    TLinkLabel* lblOffRefuse;
    TLinkLabel* lblOffRemove;

    const Planning::StaffRecords& records() const { return m_records; }

    void lblOffAddClick();
    void setSelectedState(Planning::TimeOff::State state);
    void lblOffRemoveClick();

private:
    void store();
    void show(const Planning::StaffRecords& r);
    void fillTimeOff();

    FbTransaction& m_trans;
    std::optional<qint64> m_serverId;
    Planning::StaffRecords m_records;
    bool m_showing = false;
};
