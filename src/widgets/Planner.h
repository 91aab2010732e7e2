#pragma once

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <QFont>
#include <QHash>
#include <QList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "PlannerGeometry.h"

class QFontMetrics;
class QMenu;
class QRubberBand;
class QScrollBar;
class QTimer;
class TPlanner;

// One bar on the timeline. Loading sets these fields directly, between
// TPlanner::beginUpdate() and endUpdate(); a change made outside such a pair
// is shown after TPlanner::itemChanged().
class TPlannerItem {
public:
    int Tag = 0;     // the shift's ScheduleID
    int ItemPos = 0; // row, from 0
    QDateTime ItemStartTime; // wall clock, Qt::UTC
    QDateTime ItemEndTime;
    QColor Color = QColor(0xFF, 0xFF, 0xFF);
    QColor ColorTo = QColor(0x7C, 0xA4, 0xE4);
    QColor CaptionFontColor = QColor(0x80, 0x00, 0x00); // maroon
    QColor FontColor = QColor(0, 0, 0);
    QString CaptionText;
    // The shift is double booked: the bar carries a red mark.
    bool Marked = false;
    // The shift breaks a rule (time off, availability, rest, days in a
    // row, a limit): an amber block at the top left.
    bool RuleMarked = false;
    // An open shift (nobody on it yet): outlined and hatched in its colour.
    bool Open = false;
    // Proposed by a fill, not written yet: a dashed outline and a mark.
    bool Proposed = false;
    // Locked against a re-plan: a small padlock at the top right.
    bool Locked = false;
    bool FixedPosition = true; // moves along the time axis only, never to another row
    bool ReadOnly = true;      // no editing of the text in place

    TPlanner* planner() const { return m_planner; }

private:
    friend class TPlanner;
    TPlanner* m_planner = nullptr;
};

// The one-day timeline: time axis on top in slots of DisplayUnit minutes,
// one row per position, items as rounded bars.
class TPlanner : public QWidget {
    Q_OBJECT
public:
    static constexpr int DisplayScale = PlannerGeometry::SlotWidth; // pixels per slot
    static constexpr int TitleHeight = 24;
    static constexpr int AxisHeight = 36;
    static constexpr int RowHeight = 26;

    explicit TPlanner(QWidget* parent = nullptr);
    ~TPlanner() override;

    // Display: slots of the day shown and drawn active, both ends included.
    void setDisplayUnit(int minutes);
    int displayUnit() const { return m_displayUnit; }
    void setDisplayStart(int slot);
    int displayStart() const { return m_displayStart; }
    void setDisplayEnd(int slot);
    int displayEnd() const { return m_displayEnd; }
    void setActiveStart(int slot);
    int activeStart() const { return m_activeStart; }
    void setActiveEnd(int slot);
    int activeEnd() const { return m_activeEnd; }

    // Mode.TimeLineStart: the day shown.
    void setTimeLineStart(QDate day);
    QDate timeLineStart() const { return m_day; }

    // Rows: at least 1.
    void setPositions(int rows);
    int positions() const { return m_positions; }

    // Header.Captions: entry 0 is the corner, entry r + 1 captions row r. The
    // list holds at least positions() + 1 entries; it grows with positions()
    // and never shrinks.
    const QStringList& headerCaptions() const { return m_captions; }
    void setHeaderCaption(int index, const QString& text);

    // Caption.Title, in the title bar.
    void setTitle(const QString& title);
    QString title() const { return m_title; }

    // DefaultItem: what every new item starts from.
    TPlannerItem& defaultItem() { return m_defaultItem; }
    TPlannerItem* createItem();
    const std::vector<std::unique_ptr<TPlannerItem>>& items() const { return m_items; }
    // Removes every item, and the selection with them.
    void removeAllItems();
    void itemChanged(TPlannerItem* item);

    // Suspends repainting while items are made; nests.
    void beginUpdate();
    void endUpdate();
    bool isUpdating() const { return m_updateDepth > 0; }

    // The current item: the last one clicked or reached with the keys; one
    // of the selected items, or none.
    TPlannerItem* selectedItem() const { return m_selected; }
    // Selects item alone (none: nothing selected).
    void setSelectedItem(TPlannerItem* item);
    // Every selected item, in reading order (by row, then start). Ctrl+click
    // toggles an item, Shift+click extends from the current item in that
    // order, a rubber band over empty space selects what it touches, Escape
    // clears.
    QList<TPlannerItem*> selectedItems() const;
    void setSelectedItems(const QList<TPlannerItem*>& items);
    bool isSelected(const TPlannerItem* item) const { return m_selection.contains(const_cast<TPlannerItem*>(item)); }

    // A row and a time of day on it, snapped to the slot: where a paste
    // lands.
    struct Spot {
        int row = 0;
        QDateTime time; // wall clock, Qt::UTC, on the day shown
    };
    // The spot under pos (widget coordinates); none outside the rows.
    std::optional<Spot> spotAt(const QPoint& pos) const;
    // Where the menu acted on was opened, up to the end of what its choice
    // does; otherwise the spot under the mouse; none when the mouse is
    // elsewhere.
    std::optional<Spot> pasteSpot() const;

    // Stretches of a row shaded for its employee: hours unavailable (grey)
    // or time off (hatched). Drawn under the bars.
    struct RowShade {
        int row = 0;
        QDateTime start; // wall clock, Qt::UTC
        QDateTime end;
        bool timeOff = false;
    };
    void setRowShades(QList<RowShade> shades);
    const QList<RowShade>& rowShades() const { return m_shades; }

    // The pop-up menu of items (tmsPopTimeLine); shown on a right click on an
    // item, after that item is selected.
    void setItemPopupMenu(QMenu* menu)
    {
        m_itemMenu = menu;
        forgetSpotWhenClosed(menu);
    }
    QMenu* itemPopupMenu() const { return m_itemMenu; }
    // The pop-up menu of empty space in the rows.
    void setEmptyPopupMenu(QMenu* menu);

    // A stretch of one row where no bar is, wall clock.
    struct Stretch {
        int row = -1;
        QDateTime start;
        QDateTime end;
        bool isValid() const { return row >= 0 && start.isValid() && start < end; }
    };
    // The stretch the menu of empty space was opened for: on a right click
    // where a row has no bar, the free stretch around the click; after a
    // drag with the right button held, the slots dragged over; by the menu
    // key while no bar is selected, the longest free stretch of the row last
    // selected. Invalid when the row has none there.
    const Stretch& menuStretch() const { return m_menuStretch; }
    // The free stretch of row around t, invalid when a bar covers t; the
    // longest of the row without t.
    Stretch freeStretch(int row, const std::optional<QDateTime>& t = std::nullopt) const;

    // Whether a drag over the timeline may be dropped (PlannerDragOver).
    void setDragOverHandler(std::function<bool()> handler) { m_dragOver = std::move(handler); }
    // The body text of an item's hover balloon (PlannerItemBalloon); its
    // title is the item's CaptionText.
    void setBalloonTextProvider(std::function<QString(TPlannerItem*)> provider) { m_balloonText = std::move(provider); }

    // Where an item's bar is drawn, in widget coordinates (scrolling
    // included; the part cut off by the visible time range left out); empty
    // when the item lies wholly outside the range or its row does not exist.
    QRect itemRect(const TPlannerItem* item) const;
    // What a press at pos (widget coordinates) would do, and to which item.
    // Used both for presses and for the hover cursor.
    struct HitResult {
        TPlannerItem* item = nullptr;
        PlannerGeometry::Hit hit = PlannerGeometry::Hit::None;
    };
    HitResult hitTest(const QPoint& pos) const;
    // The scrolled part of the timeline below the title bar and the axis, right
    // of the row captions.
    QRect bodyRect() const;
    // The start of the slot under the last drop; invalid when it fell
    // outside the slots.
    QDateTime dropTime() const { return m_dropTime; }
    QScrollBar* horizontalScrollBar() const { return m_hbar; }
    QScrollBar* verticalScrollBar() const { return m_vbar; }
    bool isDragging() const { return m_drag.state == DragState::Dragging; }

    // While a bar or an employee is dragged near an edge of the rows (or past
    // it), the timeline scrolls that way, faster the nearer the mouse is to
    // the edge or the further past it.
    static constexpr int AutoScrollZone = 24;  // pixels inside the edge
    static constexpr int AutoScrollMs = 30;
    bool isAutoScrolling() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Emitted once, on release, after the item's times were changed by a
    // drag (moved) or by a stretch at either edge (sized).
    void itemMoved(TPlannerItem* item);
    void itemSized(TPlannerItem* item);
    // Several selected items were moved together, by a drag or the arrow
    // keys; their times are the new ones. Emitted once, on release.
    void selectionMoved(const QList<TPlannerItem*>& items);
    // Delete pressed while several items are selected.
    void selectionDeleteRequested();
    void itemDblClicked(TPlannerItem* item);
    // Something accepted by the drag-over handler was dropped (PlannerDragDrop).
    void dropped();
    // A position from the positions list was dropped; at is the start of
    // the slot under the mouse, on the day shown.
    void positionDropped(int positionId, const QDateTime& at);
    // Delete pressed on the selected item; the handler asks first.
    void itemDeleteRequested(TPlannerItem* item);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool focusNextPrevChild(bool next) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;

private:
    // Press records the hit; past the drag distance the drag begins; every
    // move is worked out from the press point and the snapshot taken then.
    enum class DragState { Idle, Pressed, Dragging, Banding };
    struct DragSession {
        DragState state = DragState::Idle;
        TPlannerItem* item = nullptr;
        PlannerGeometry::Hit hit = PlannerGeometry::Hit::None;
        QPoint origin;
        QPoint originScroll; // scrolling at the press: the drag is measured on the content
        QDateTime start;
        QDateTime end;
        int row = 0;
        // The other selected items moved along, as they were at the press.
        struct Along {
            TPlannerItem* item;
            QDateTime start, end;
        };
        QList<Along> along;
        bool clickedInSelection = false; // a plain press on one of several selected
        QList<TPlannerItem*> bandBase;   // the selection a Ctrl+band adds to
    };

    // A stretch dragged out with the right button on a row with no bar there.
    struct StretchDrag {
        bool active = false;
        bool dragged = false;
        int row = 0;
        QPoint origin;
        double from = 0; // minutes from midnight of the day
        double to = 0;
    };

    void layoutChanged();
    void itemsChanged();
    // Minutes from midnight of the day and row under pos (widget coordinates).
    double minutesAt(const QPoint& pos) const;
    int rowAt(const QPoint& pos) const;
    Stretch stretchOf(int row, const PlannerGeometry::MinuteRange& r) const;
    void showStretchMenu(const Stretch& stretch, const QPoint& globalPos);
    void paintStretch(QPainter& p) const;
    void ensureLayout() const;
    PlannerGeometry::TimeScale timeScale() const;
    QPoint scrollOffset() const;
    int firstVisibleRow() const;
    int lastVisibleRow() const;
    void dragTo(const QPoint& pos);
    void finishDrag();
    void cancelDrag();
    // The menu hides before its action runs: the spot is forgotten only
    // once that is done.
    void forgetSpotWhenClosed(QMenu* menu);
    void pressItem(QMouseEvent* event, TPlannerItem* item, PlannerGeometry::Hit hit);
    void bandTo(const QPoint& pos);
    // The largest shift of seconds, no more than wanted, that keeps every
    // given item within its drag limits.
    qint64 groupShift(const QList<TPlannerItem*>& items, qint64 wanted) const;
    static std::vector<TPlannerItem*> readingOrder(const std::vector<std::unique_ptr<TPlannerItem>>& items);
    void updateHoverCursor(const QPoint& pos);
    bool dropAllowed() const;
    void showBalloon(const QPoint& pos, const QPoint& globalPos);
    // Edge scrolling during drags.
    QPoint autoScrollStep(const QPoint& pos) const;
    void autoScrollAt(const QPoint& pos);
    void autoScrollTick();
    void stopAutoScroll();

    void paintTitle(QPainter& p) const;
    void paintCorner(QPainter& p) const;
    void paintAxis(QPainter& p) const;
    void paintHeader(QPainter& p) const;
    void paintBody(QPainter& p) const;
    void paintBar(QPainter& p, const TPlannerItem& item, const PlannerGeometry::ItemBar& bar, const QRect& visible) const;
    void paintOutsideMark(QPainter& p, const TPlannerItem& item, PlannerGeometry::Visibility where) const;
    void paintDragReadout(QPainter& p, const QRect& visible) const;
    void paintOverlapMark(QPainter& p, const QRectF& bar) const;
    void paintProposedMark(QPainter& p, const QRectF& bar) const;

    // Keyboard editing (PlannerKeyboard.cpp): the same signals as the mouse.
    bool editingKey(QKeyEvent* event);
    bool selectNeighbour(int step);
    void moveSelectedBySlots(int steps, bool endOnly);
    void moveSelectionBySlots(int steps);
    void scrollToItem(const TPlannerItem* item);

    QStringList m_captions;
    int m_displayUnit = 60;
    int m_displayStart = 0;
    int m_displayEnd = 23;
    int m_activeStart = 0;
    int m_activeEnd = 23;
    QDate m_day;
    int m_positions = 1;
    QString m_title = QStringLiteral("Schedule");
    TPlannerItem m_defaultItem;
    std::vector<std::unique_ptr<TPlannerItem>> m_items;
    QList<RowShade> m_shades;
    TPlannerItem* m_selected = nullptr;
    QList<TPlannerItem*> m_selection;
    QRubberBand* m_band = nullptr;
    QMenu* m_emptyMenu = nullptr;
    std::optional<Spot> m_menuSpot;
    int m_updateDepth = 0;
    QMenu* m_itemMenu = nullptr;
    Stretch m_menuStretch;
    bool m_stretchShown = false; // while its menu is open
    StretchDrag m_stretchDrag;
    int m_lastRow = 0; // of the bar selected last
    std::function<bool()> m_dragOver;
    std::function<QString(TPlannerItem*)> m_balloonText;

    QScrollBar* m_hbar = nullptr;
    QScrollBar* m_vbar = nullptr;
    DragSession m_drag;
    QTimer* m_autoScroll = nullptr;
    QPoint m_autoScrollPos; // the mouse, in widget coordinates

    // Worked out again only after something that moves them changed.
    mutable bool m_layoutDirty = true;
    mutable int m_headerWidth = 0;
    // Row captions' widths in the header font: a day's load names the same
    // employees again, and measuring text is slow.
    mutable QHash<QString, int> m_captionWidths;
    int captionWidth(const QFontMetrics& fm, const QString& text) const;
    QDateTime m_dropTime;
    mutable QRect m_titleRect, m_cornerRect, m_axisRect, m_headerRect, m_bodyRect;

    QFont m_titleFont, m_axisFont, m_axisSmallFont, m_headerFont, m_captionFont;
};
