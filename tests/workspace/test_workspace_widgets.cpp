// The workspace's own widgets, driven with mouse and keys.

#include "support/TestMain.h"
#include "widgets/AdvToolPanelTab.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "widgets/StringGrid.h"

#include <QCalendarWidget>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

// Each slot builds its own widget, so no state carries from one test to the next.
class TestWorkspaceWidgets : public QObject {
    Q_OBJECT
private slots:
    void columnComboRows();
    void columnComboUserAndCodeChanges();
    void columnComboDropDownShowsBothColumns();
    void toolPanelTabsOpenAndClose();
    void toolPanelLock();
    void dateEditPickGoesThroughHandler();
    void gridCellTooNarrowShowsItsTextAsToolTip();
};

// "(position no longer on file)" does not fit a 125-pixel name column.
void TestWorkspaceWidgets::gridCellTooNarrowShowsItsTextAsToolTip()
{
    // setCell and cellRect take the column first and then the row: the long name sits in the
    // 125-pixel column 0, row 1.
    TStringGrid grid;
    grid.resize(400, 200);
    grid.setColCount(2);
    grid.setColWidth(0, 125);
    grid.setColWidth(1, 75);
    grid.setRowCount(3);
    const QString longName = QStringLiteral("(position no longer on file)");
    grid.setCell(0, 1, longName);
    grid.setCell(1, 1, QStringLiteral("3.00"));
    grid.setCell(0, 2, QStringLiteral("Host"));
    grid.show();
    QVERIFY(QTest::qWaitForWindowExposed(&grid));
    // Sends the viewport the tooltip help event that hovering over the cell's centre would send,
    // without moving the mouse.
    const auto hover = [&](int col, int row) {
        const QPoint at = grid.cellRect(col, row).center();
        QHelpEvent help(QEvent::ToolTip, at, grid.viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid.viewport(), &help);
    };
    hover(0, 1);
    // QTRY keeps processing events until the tip shows, or fails after its timeout.
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), longName);
    hover(0, 2); // fits: no tip
    QTRY_VERIFY(!QToolTip::isVisible());
    // "3.00" fits its 75-pixel column, so it shows no tip either.
    hover(1, 1);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestWorkspaceWidgets::columnComboRows()
{
    // An empty box has index -1 and current tag 0.
    TColumnComboBox c;
    QCOMPARE(c.count(), 0);
    QCOMPARE(c.currentIndex(), -1);
    QCOMPARE(c.currentTag(), 0);
    c.addRow(QStringLiteral("Week 1"), QStringLiteral("3/2/2026 --> 3/8/2026"), 7);
    c.addRow(QStringLiteral("Week 2"), QStringLiteral("3/9/2026 --> 3/15/2026"), 9);
    // Duplicate first-column text is allowed; findColumnText returns the first match, index 0, and
    // is case-sensitive, so "week 1" finds -1.
    c.addRow(QStringLiteral("Week 1"), QStringLiteral("later"), 11);
    // filling chooses nothing
    QCOMPARE(c.currentIndex(), -1);
    QCOMPARE(c.count(), 3);
    QCOMPARE(c.text(1, 0), QStringLiteral("Week 2"));
    QCOMPARE(c.text(1, 1), QStringLiteral("3/9/2026 --> 3/15/2026"));
    QCOMPARE(c.tag(2), 11);
    QCOMPARE(c.findColumnText(0, QStringLiteral("Week 1")), 0);
    QCOMPARE(c.findColumnText(0, QStringLiteral("week 1")), -1);
    c.setCurrentIndex(1);
    QCOMPARE(c.currentTag(), 9);
    QCOMPARE(c.currentColumnText(1), QStringLiteral("3/9/2026 --> 3/15/2026"));
    // With no current row, column text comes back as an empty QString.
    c.setCurrentIndex(-1);
    QCOMPARE(c.currentColumnText(0), QString());
    c.setCurrentIndex(2);
    // clear also resets the current index to -1, even after a row was chosen.
    c.clear();
    QCOMPARE(c.count(), 0);
    QCOMPARE(c.currentIndex(), -1);
}

void TestWorkspaceWidgets::columnComboUserAndCodeChanges()
{
    // Index changes made by code and refilling raise no userChanged; one Down key does, carrying
    // the new index 1, and the current tag becomes 2.
    TColumnComboBox c;
    for (int i = 0; i < 3; ++i)
        c.addRow(QStringLiteral("S%1").arg(i), QString(), i + 1);
    c.show();
    QSignalSpy user(&c, &TColumnComboBox::userChanged);
    c.setCurrentIndex(0);
    c.setCurrentIndex(2);
    c.clear();
    for (int i = 0; i < 3; ++i)
        c.addRow(QStringLiteral("S%1").arg(i), QString(), i + 1);
    QCOMPARE(user.count(), 0);
    c.setCurrentIndex(0);
    c.setFocus();
    QTest::keyClick(&c, Qt::Key_Down);
    QCOMPARE(user.count(), 1);
    QCOMPARE(user.at(0).at(0).toInt(), 1);
    QCOMPARE(c.currentTag(), 2);
}

void TestWorkspaceWidgets::columnComboDropDownShowsBothColumns()
{
    // The font and colour set for column 0 apply to the name column only; setDropWidth(75) must
    // not hide the second column.
    TColumnComboBox c;
    QFont bold = c.font();
    bold.setBold(true);
    c.setColumnFont(0, bold);
    c.setColumnColor(0, Qt::blue);
    c.setDropWidth(75);
    c.addRow(QStringLiteral("Demo Week"), QStringLiteral("3/2/2026 --> 3/8/2026"), 1);
    c.addRow(QStringLiteral("Next"), QStringLiteral("3/9/2026 --> 3/15/2026"), 2);
    c.show();
    c.showPopup();
    QTableView* v = c.dropDownView();
    QVERIFY(v->isVisible());
    QVERIFY(v->showGrid());
    QCOMPARE(v->model()->columnCount(), 2);
    QVERIFY(!v->isColumnHidden(1));
    QVERIFY(v->columnWidth(1) > 0);
    // The drop view is at least as wide as both columns together, so the second column is not cut
    // off.
    QVERIFY(v->width() >= v->columnWidth(0) + v->columnWidth(1));
    const QModelIndex name = v->model()->index(1, 0);
    QVERIFY(name.data(Qt::FontRole).value<QFont>().bold());
    QCOMPARE(name.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
    QVERIFY(!v->model()->index(1, 1).data(Qt::FontRole).isValid());
    // the user clicks the second row
    QSignalSpy user(&c, &TColumnComboBox::userChanged);
    // The click lands on row 1's second column, and choosing through that column must still count
    // as a user choice.
    const QRect r = v->visualRect(v->model()->index(1, 1));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QCOMPARE(user.count(), 1);
    QCOMPARE(c.currentTag(), 2);
}

// A closed bar is TabHeight tall; an opened panel slides over the area above it, leaving the bar's
// height and the layout unchanged.
void TestWorkspaceWidgets::toolPanelTabsOpenAndClose()
{
    QWidget host;
    host.resize(600, 400);
    auto* box = new QVBoxLayout(&host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    auto* area = new QWidget(&host);
    box->addWidget(area, 1);
    auto* bar = new TAdvToolPanelTab(&host);
    box->addWidget(bar);
    TAdvToolPanel* a = bar->addPanel(QStringLiteral("Scheduling"));
    TAdvToolPanel* b = bar->addPanel(QStringLiteral("Employees"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(bar->height(), TAdvToolPanelTab::TabHeight);
    QCOMPARE(bar->openedPanel(), nullptr);

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(bar->openedPanel(), a);
    // The panel slides out up to PanelHeight; QTRY waits for the slide to finish.
    QTRY_COMPARE(bar->slide(), int(TAdvToolPanelTab::PanelHeight));
    // it slides out over the area above the bar, the bar keeps its height
    QVERIFY(a->isVisible());
    QCOMPARE(a->height(), int(TAdvToolPanelTab::PanelHeight));
    const QPoint panelBottom = a->mapTo(&host, QPoint(0, a->height()));
    // The panel's bottom edge meets the bar's top edge.
    QCOMPARE(panelBottom.y(), bar->geometry().top());
    QCOMPARE(bar->height(), TAdvToolPanelTab::TabHeight);
    QCOMPARE(area->height(), host.height() - bar->height());

    // Clicking another tab swaps panels at once: the first hides and the second shows.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    QCOMPARE(bar->openedPanel(), b);
    QVERIFY(!a->isVisible());
    QVERIFY(b->isVisible());

    // its own tab again slides it back
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(1).center());
    // Closing slides the panel back before openedPanel becomes null, so QTRY waits for it.
    QTRY_COMPARE(bar->openedPanel(), nullptr);
    QVERIFY(!b->isVisible());
}

// Locking puts the panel inside the bar and grows the bar by PanelHeight, so the layout shrinks
// the area above; unlocking shrinks the bar back and keeps the panel open.
void TestWorkspaceWidgets::toolPanelLock()
{
    QWidget host;
    host.resize(600, 400);
    auto* box = new QVBoxLayout(&host);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(new QWidget(&host), 1);
    auto* bar = new TAdvToolPanelTab(&host);
    box->addWidget(bar);
    TAdvToolPanel* a = bar->addPanel(QStringLiteral("Scheduling"));
    bar->addPanel(QStringLiteral("Employees"));
    host.show();
    QVERIFY(QTest::qWaitForWindowExposed(&host));
    QCOMPARE(bar->lockButton()->toolTip(), QStringLiteral("Lock panel"));
    bar->openPanel(a, false);
    QTest::mouseClick(bar->lockButton(), Qt::LeftButton);
    QVERIFY(bar->isLocked());
    QCOMPARE(bar->lockButton()->toolTip(), QStringLiteral("Unlock panel"));
    // locked, the panel lies in the bar and the area above gives way
    QTRY_COMPARE(bar->height(), TAdvToolPanelTab::TabHeight + TAdvToolPanelTab::PanelHeight);
    // The locked panel's top-left corner is the bar's own origin.
    QCOMPARE(a->mapTo(bar, QPoint(0, 0)), QPoint(0, 0));
    QCOMPARE(a->height(), int(TAdvToolPanelTab::PanelHeight));
    // a locked panel does not close from its tab
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(0).center());
    QCOMPARE(bar->openedPanel(), a);
    QTest::mouseClick(bar->lockButton(), Qt::LeftButton);
    QVERIFY(!bar->isLocked());
    QCOMPARE(bar->lockButton()->toolTip(), QStringLiteral("Lock panel"));
    QTRY_COMPARE(bar->height(), TAdvToolPanelTab::TabHeight);
    QCOMPARE(bar->openedPanel(), a);
}

// A date picked in the calendar passes through the accept handler, which may change it; a typed
// date does not.
void TestWorkspaceWidgets::dateEditPickGoesThroughHandler()
{
    TDateEdit e;
    QCOMPARE(e.displayFormat(), QStringLiteral("M/d/yyyy"));
    e.setDate(QDate(2026, 3, 4));
    QCOMPARE(e.text(), QStringLiteral("3/4/2026"));
    QList<QDate> seen;
    e.setAcceptDateHandler([&](QDate& d) {
        seen << d;
        if (d > QDate(2026, 3, 8))
            d = QDate(2026, 3, 8);
    });
    e.show();
    QTest::mouseClick(e.calendarButton(), Qt::LeftButton);
    QVERIFY(e.isCalendarVisible());
    QCOMPARE(e.calendar()->selectedDate(), QDate(2026, 3, 4));
    // a click on the 20th in the month shown
    auto* table = e.calendar()->findChild<QTableView*>();
    QVERIFY(table);
    QModelIndex day20;
    // Looks for the cell reading "20"; r > 0 skips the first row of the calendar's model.
    for (int r = 0; r < table->model()->rowCount() && !day20.isValid(); ++r)
        for (int c = 0; c < table->model()->columnCount(); ++c) {
            const QModelIndex i = table->model()->index(r, c);
            if (i.data().toString() == QLatin1String("20") && r > 0) {
                day20 = i;
                break;
            }
        }
    QVERIFY(day20.isValid());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(day20).center());
    // The handler saw 3/20, clamped it to 3/8, the edit now holds 3/8, and the calendar closed.
    QCOMPARE(seen, QList<QDate>{QDate(2026, 3, 20)});
    QCOMPARE(e.date(), QDate(2026, 3, 8));
    QVERIFY(!e.isCalendarVisible());
    // a typed date passes no handler
    e.setFocus();
    // Typing 25 in the day section gives 3/25/2026, past the handler's limit, and seen still holds
    // one date.
    e.setSelectedSection(QDateTimeEdit::DaySection);
    QTest::keyClicks(&e, QStringLiteral("25"));
    QCOMPARE(e.date(), QDate(2026, 3, 25));
    QCOMPARE(seen.size(), 1);
    // disabled, the calendar does not open
    e.setEnabled(false);
    e.showCalendar();
    QVERIFY(!e.isCalendarVisible());
}

QUENDAL_TEST_MAIN(TestWorkspaceWidgets)
#include "test_workspace_widgets.moc"
