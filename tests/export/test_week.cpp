// The week overview: its rows and totals, its table model, the view in the
// workspace with its tabs, double click, printing and the export link.

#include "ExportFixture.h"
#include "data/SqlText.h"
#include "dialogs/UfrmLookup.h"
#include "export/ScheduleExport.h"
#include "planning/Preferences.h"
#include "planning/WeekModel.h"
#include "report/WeekReport.h"
#include "report/ReportViewer.h"
#include "report/UfrmRBPreview.h"
#include "support/ReadBack.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "widgets/WeekView.h"
#include "workspace/UfrmSchedule.h"

#include <QClipboard>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>

namespace {

// The sample schedule written into the shop database, plus a shift whose
// employee is gone and one whose position is gone: Monday, 8.00 h at 12.50
// and 4.50 h at 15.00.
void storeSchedule(TestDatabase& db, const ScheduleShifts& s)
{
    // Each employee and position is inserted only once, however many shifts share it, so a second
    // shift of the same employee adds no second SERVERS row. SERVERNUMBER reuses the id through
    // the repeated %1.
    QSet<int> servers, positions;
    for (const ShiftRecord& r : s.shifts) {
        if (!servers.contains(r.serverId)) {
            servers.insert(r.serverId);
            db.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) "
                                   "VALUES (%1, %2, %3, 1, %1)")
                        .arg(r.serverId)
                        .arg(SqlText::quoted(r.firstName), SqlText::quoted(r.lastName)));
        }
        if (!positions.contains(r.positionId)) {
            positions.insert(r.positionId);
            db.exec(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (%1, %2, %3)")
                        .arg(r.positionId)
                        .arg(SqlText::quoted(r.position))
                        .arg(r.positionColor));
        }
    }
    // The schedule's own row comes before its shifts and spans the sample's start and end dates.
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                           "VALUES (%1, %2, %3, %4)")
                .arg(s.scheduleId)
                .arg(SqlText::quoted(s.name), SqlText::quotedDate(s.start), SqlText::quotedDate(s.end)));
    // The employee id is passed apart from the record so that the extra shift below can point at
    // an id that was never written to SERVERS.
    auto insert = [&](const ShiftRecord& r, int server) {
        db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULEID, SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, "
                               "SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (%1, %2, %3, %4, %5, "
                               "%6, %7, %8, %9, %10)")
                    .arg(r.shiftId)
                    .arg(s.scheduleId)
                    .arg(server)
                    .arg(r.positionId)
                    .arg(SqlText::quotedDateTime(r.start), SqlText::quotedDateTime(r.end), SqlText::quotedDate(r.date))
                    .arg(r.closing ? 1 : 0)
                    .arg(r.rate.formatPlain(), r.hours.formatPlain()));
    };
    for (const ShiftRecord& r : s.shifts)
        insert(r, r.serverId);
    // A copy of the first shift under id 99, pointing at employee 404, which is not among the ids
    // inserted above; it reads back as the employee no longer on file.
    ShiftRecord orphan = s.shifts.front();
    orphan.shiftId = 99;
    insert(orphan, 404);
    // A copy of the second shift under id 98 that keeps its employee but points at position 404,
    // which is not in POSITIONS.
    ShiftRecord noPosition = s.shifts[1];
    noPosition.shiftId = 98;
    noPosition.positionId = 404;
    insert(noPosition, noPosition.serverId);
}

// What the database holds in all: the sample and the two shifts above.
const QString kAllHours = QStringLiteral("43.00");
const QString kAllCost = QStringLiteral("557.00");
// The labels that the loader, the overview and every export are expected to show for a shift whose
// employee or position row is gone.
const QString kEmployeeGone = QStringLiteral("(employee no longer on file)");
const QString kPositionGone = QStringLiteral("(position no longer on file)");

// The sample schedule in a fresh database and the workspace over it.
struct Workspace {
    TestDatabase db;
    RecordingMessages boxes;
    // Members are built in declaration order, so the comma expression stores the sample after db
    // exists and before window is built. Moving this member below window would build the window
    // over an empty database.
    bool stored = (storeSchedule(db, sampleSchedule()), true); // before the window lists the schedules
    TfrmSchedule window;
    // Picks the first listed schedule and then runs the change handler directly. The cases expect
    // schedule 7 to be current after this call.
    void open()
    {
        window.ccboSchedules->setCurrentIndex(0);
        window.ccboSchedulesChange();
    }
};

void clickLink(TLinkLabel* l)
{
    // A left click with no modifiers at the label's centre, as a user clicking the link.
    QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
}


// The sample week with Monday's sales at 1000.00, Wednesday's at 0 and two
// of Zoë's Monday hours as overtime at time and a half.
ScheduleShifts pricedSample()
{
    // Decimal4 raw values carry four decimal places, so 1000 * 10000 is 1000.0000. Wednesday gets
    // the default Decimal4, which the labour rows treat as sales of 0.
    ScheduleShifts s = sampleSchedule();
    s.sales = {{QDate(2026, 3, 9), Decimal4::fromRaw(1000 * 10000)}, {QDate(2026, 3, 11), Decimal4()}};
    s.shifts[0].overtimeHours = Decimal4::fromRaw(2 * 10000);
    // 375000 raw is 37.50, that is 2 h × 12.50 × 1.5.
    s.shifts[0].overtimeCost = Decimal4::fromRaw(375000);
    return s;
}

Planning::LabourSettings targetAndBudget()
{
    // A target band of 15 % to 20 % of sales and a weekly budget of 500.00, all as raw four-place
    // values.
    Planning::LabourSettings l;
    l.targetLow = Decimal4::fromRaw(15 * 10000);
    l.targetHigh = Decimal4::fromRaw(20 * 10000);
    l.weeklyBudget = Decimal4::fromRaw(500 * 10000);
    return l;
}

} // namespace

// Qt Test cases for the week overview, its model and the workspace views built on it. Each case
// builds its own database, so no case depends on another's data. Preferences persist across cases,
// so the cases that set them reset them at the end.
class TestWeek : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rowsAndTotals();
    void modelCells_data();
    void modelCells();
    void overWeeklyLimitHook();
    void marksEmployeesOverTheWeeklyLimit_data();
    void marksEmployeesOverTheWeeklyLimit();
    void loadsWhatTheDatabaseHolds();
    void handOutsCountShiftsNoLongerOnFile();
    void weekViewFollowsUndoRedoAndReload();
    void weekTabAndDoubleClick();
    void printsLandscapeThroughThePreview();
    void exportLinkWritesTheChosenType();

    void labourRowsUnderTheTotals();
    void salesTypedOrPasted_data();
    void salesTypedOrPasted();
    void salesKeptCopiedAndDeletedWithTheSchedule();
    void printedWeekShowsTheLabourShare();
    void calendarOfOneChosenEmployee();
    void exportTypedSuffixFolderAndMessages();
    void calendarsAskBeforeReplacing();

private:
    // Holds the run's settings files and is removed when the test object is destroyed, after the
    // last case.
    QTemporaryDir m_settings;
};

// Runs once before the first case, so the path is set before any case writes preferences.
void TestWeek::initTestCase()
{
    // The preferences the cases set stay in a folder of this run's own.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TestWeek::rowsAndTotals()
{
    // The sample spans Monday 9 to Sunday 15 March 2026, giving seven day columns.
    const WeekOverview w(sampleSchedule());
    QCOMPARE(w.days().size(), size_t(7));
    QCOMPARE(w.days().front(), QDate(2026, 3, 9));
    QStringList names;
    for (const auto& r : w.rows())
        names << r.name;
    // by last name
    QCOMPARE(names, (QStringList{QStringLiteral("Ann Adams"), kZoe + u' ' + kOBrien, kLukaszName}));
    // Row 1 is Zoë, sorted between Adams and Nowak.
    QCOMPARE(w.rows()[1].hours.format2(), QStringLiteral("18.00"));
    QCOMPARE(w.rows()[1].cost.format2(), QStringLiteral("240.00"));
    QCOMPARE(w.rows()[2].cost.format2(), QStringLiteral("67.50"));
    // Monday: 8.00 h + 4.50 h = 12.50 h.
    QCOMPARE(w.dayHours(0).format2(), QStringLiteral("12.50"));
    QCOMPARE(w.dayCost(6).format2(), QStringLiteral("132.00"));
    // Wednesday has no shifts and yields 0.00 rather than an empty value.
    QCOMPARE(w.dayHours(2).format2(), QStringLiteral("0.00"));
    QCOMPARE(w.totalHours().format2(), QStringLiteral("30.50"));
    QCOMPARE(w.totalCost().format2(), QStringLiteral("389.50"));
    // the overnight shift stays on the day it starts
    QCOMPARE(w.rows()[0].cells[6].size(), size_t(1));
    // The Monday after the week has no column, so the lookup gives -1.
    QCOMPARE(w.dayIndex(QDate(2026, 3, 16)), -1);

    // a shift outside the schedule's days widens the columns
    ScheduleShifts s = sampleSchedule();
    // One hour on Tuesday 17 March, after the schedule's last day. The columns then run from 9 to
    // 17 March, which is nine days.
    s.shifts.push_back(shift(20, 3, QStringLiteral("Ann"), QStringLiteral("Adams"), QStringLiteral("Host"),
                             QDate(2026, 3, 17), QTime(9, 0), QTime(10, 0), "10", "1"));
    QCOMPARE(WeekOverview(s).days().size(), size_t(9));
}

void TestWeek::modelCells_data()
{
    // Columns run: 0 employee name, 1 to 7 the days, 8 hours, 9 cost. Rows 0 to 2 are employees
    // and row 3 the totals.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("display");
    QTest::newRow("name") << 1 << 0 << kZoe + u' ' + kOBrien;
    QTest::newRow("two shifts on Sunday") << 1 << 7 << QStringLiteral("8:00 AM - 12:00 PM Host");
    QTest::newRow("overnight") << 0 << 7 << QStringLiteral("10:00 PM - 6:00 AM Host");
    QTest::newRow("empty day") << 0 << 1 << QString();
    QTest::newRow("row hours") << 1 << 8 << QStringLiteral("18.00");
    QTest::newRow("row cost") << 2 << 9 << QStringLiteral("67.50");
    QTest::newRow("total label") << 3 << 0 << QStringLiteral("Total");
    // A day total cell holds hours and cost on two lines: 12.50 hrs and 8 × 12.50 + 4.50 × 15.00 =
    // 167.50.
    QTest::newRow("day total") << 3 << 1 << QStringLiteral("12.50 hrs\n167.50");
    QTest::newRow("grand total") << 3 << 9 << QStringLiteral("389.50");
}

void TestWeek::modelCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, display);
    WeekModel m;
    m.setOverview(WeekOverview(sampleSchedule()));
    // Three employee rows plus the total row.
    QCOMPARE(m.rowCount(), 4);
    QCOMPARE(m.columnCount(), 10);
    // The section header for column 7 is the last day, Sunday.
    QCOMPARE(m.headerData(7, Qt::Horizontal).toString(), QStringLiteral("Sun 3/15/2026"));
    const QModelIndex i = m.index(row, column);
    QCOMPARE(m.data(i).toString(), display);
    const QStringList lines = m.data(i, WeekModel::ShiftLinesRole).toStringList();
    // Shift lines exist only in day cells of employee rows, and joined with newlines they equal
    // the shown text. Name, total and sum cells have none.
    QCOMPARE(lines.join(u'\n'), column >= 1 && column <= 7 && row < 3 ? display : QString());
    // One colour per shift line, so a view can pair each line with its position's colour.
    QCOMPARE(m.data(i, WeekModel::ShiftColorsRole).toList().size(), lines.size());
    // Day columns map to dates as 8 + column in March: column 1 is 9 March, column 7 is 15 March.
    // Other columns have no date.
    QCOMPARE(m.dateAt(i), column >= 1 && column <= 7 ? QDate(2026, 3, 8 + column) : QDate());
    QCOMPARE(m.data(i, WeekModel::TotalRowRole).toBool(), row == 3);
}

void TestWeek::overWeeklyLimitHook()
{
    WeekModel m;
    m.setOverview(WeekOverview(sampleSchedule()));
    QVERIFY(!m.data(m.index(1, 0), WeekModel::OverWeeklyLimitRole).toBool());
    QSignalSpy changed(&m, &QAbstractItemModel::dataChanged);
    // The set holds employee ids, not row numbers. Id 1 is Zoë's, as the ServerIdRole check below
    // shows, so only row 1 is marked. The whole change arrives as a single dataChanged.
    m.setOverWeeklyLimit({1});
    QCOMPARE(changed.size(), 1);
    QVERIFY(m.data(m.index(1, 0), WeekModel::OverWeeklyLimitRole).toBool());
    QVERIFY(!m.data(m.index(0, 0), WeekModel::OverWeeklyLimitRole).toBool());
    QCOMPARE(m.data(m.index(1, 0), WeekModel::ServerIdRole).toInt(), 1);
}

void TestWeek::marksEmployeesOverTheWeeklyLimit_data()
{
    QTest::addColumn<int>("limit");
    QTest::addColumn<QStringList>("marked");
    // The demo week: Dev Patel 52 hours, Ben Carter 34, the rest 32 or less.
    QTest::newRow("40 hours") << 40 << QStringList{QStringLiteral("Dev Patel")};
    QTest::newRow("33 hours") << 33 << QStringList{QStringLiteral("Ben Carter"), QStringLiteral("Dev Patel")};
    // Ben Carter has exactly 34 hours, so a limit of 34 leaves him unmarked: only hours above the
    // limit count.
    QTest::newRow("34 hours is not over") << 34 << QStringList{QStringLiteral("Dev Patel")};
}

void TestWeek::marksEmployeesOverTheWeeklyLimit()
{
    QFETCH(int, limit);
    QFETCH(QStringList, marked);
    Planning::Limits limits;
    // Whole hours to a raw four-place value: 40 becomes 400000.
    limits.weekly = Decimal4::fromRaw(qint64(limit) * 10000);
    // Set before the window is built, so the week it loads sees this limit.
    Preferences::setLimits(limits);
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    TfrmSchedule w;
    w.ccboSchedules->setCurrentIndex(0);
    w.ccboSchedulesChange();
    // Tab 1 is the week; switching to it starts the load.
    w.tabDayWeek->setCurrentIndex(1);
    QCoreApplication::processEvents(); // the week loads queued
    const WeekModel* m = w.WeekView->weekModel();
    QStringList found;
    for (int r = 0; r < m->rowCount(); ++r)
        if (m->data(m->index(r, 0), WeekModel::OverWeeklyLimitRole).toBool())
            found << m->data(m->index(r, 0)).toString();
    QCOMPARE(found, marked);
    // Clears the limit for the cases that follow, since preferences outlive this case.
    Preferences::setLimits(Planning::Limits());
}

void TestWeek::loadsWhatTheDatabaseHolds()
{
    TestDatabase db;
    const ScheduleShifts want = sampleSchedule();
    storeSchedule(db, want);
    // Reads schedule 7 back through the loader rather than the sample in memory.
    const ScheduleShifts got(ScheduleData::shiftsOf(want.scheduleId));
    QCOMPARE(got.name, want.name);
    QCOMPARE(got.start, want.start);
    QCOMPARE(got.end, want.end);
    // by day, start and id: the gone employee's after its twin, the gone
    // position's after its own
    QList<qint64> ids;
    for (const ShiftRecord& r : got.shifts)
        ids << r.shiftId;
    // Each copy sorts straight after its source shift: 99 shares shift 11's day and start, and 98
    // shares shift 12's day and start.
    QCOMPARE(ids, (QList<qint64>{11, 99, 12, 98, 13, 15, 14}));
    QCOMPARE(got.shifts[1].employeeName(), kEmployeeGone);
    // The missing employee has no number and only the placeholder name; the position still
    // resolves to Host.
    QCOMPARE(got.shifts[1].employeeNumber, QString());
    QCOMPARE(got.shifts[1].positionName(), QStringLiteral("Host"));
    QCOMPARE(got.shifts[3].employeeName(), kLukaszName);
    QCOMPARE(got.shifts[3].positionName(), kPositionGone);
    // The shift with the missing position keeps its hours, 4.50.
    QCOMPARE(got.shifts[3].hours.format2(), QStringLiteral("4.50"));
    // Ids below 98 are the sample's own shifts. Those shifts must read back in the sample's order,
    // field by field.
    std::vector<ShiftRecord> onFile;
    for (const ShiftRecord& r : got.shifts)
        if (r.shiftId < 98)
            onFile.push_back(r);
    QCOMPARE(onFile.size(), want.shifts.size());
    for (size_t i = 0; i < want.shifts.size(); ++i) {
        const ShiftRecord& a = onFile[i];
        const ShiftRecord& b = want.shifts[i];
        QCOMPARE(a.employeeNumber, b.employeeNumber);
        QCOMPARE(a.shiftId, b.shiftId);
        QCOMPARE(a.employeeName(), b.employeeName());
        QCOMPARE(a.position, b.position);
        QCOMPARE(a.positionColor, b.positionColor);
        QCOMPARE(a.start, b.start);
        QCOMPARE(a.end, b.end);
        QCOMPARE(a.date, b.date);
        QCOMPARE(a.rate, b.rate);
        QCOMPARE(a.hours, b.hours);
        QCOMPARE(a.closing, b.closing);
    }
}

void TestWeek::handOutsCountShiftsNoLongerOnFile()
{
    TestDatabase db;
    storeSchedule(db, sampleSchedule());
    // The SQL sums are checked against the shared constants first, so the later checks compare the
    // code with what the database holds.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(TOTALHOURS) FROM SCHEDULE")).asMoney().format2(), kAllHours);
    QCOMPARE(db.scalar(QStringLiteral("SELECT SUM(RATE * TOTALHOURS) FROM SCHEDULE")).asMoney().format2(), kAllCost);
    // Schedule 7 is the id stored for the sample, as weekTabAndDoubleClick confirms through
    // CurrentScheduleID.
    const ScheduleShifts s(ScheduleData::shiftsOf(7));
    const WeekOverview week(s);
    QCOMPARE(week.totalHours().format2(), kAllHours);
    QCOMPARE(week.totalCost().format2(), kAllCost);
    // Monday now counts both extra shifts: 12.50 + 8.00 + 4.50 = 25.00.
    QCOMPARE(week.dayHours(0).format2(), QStringLiteral("25.00"));
    // the gone employee's own row, under the others
    QCOMPARE(week.rows().size(), size_t(4));
    QCOMPARE(week.rows().back().name, kEmployeeGone);
    QCOMPARE(week.rows().back().hours.format2(), QStringLiteral("8.00"));
    WeekModel m;
    m.setOverview(week);
    // Row 2, Monday: Łukasz's own shift and its copy under the missing position, one per line. The
    // quotes and comma in the position name must pass through unchanged.
    QCOMPARE(m.data(m.index(2, 1)).toString(),
             QStringLiteral("10:30 AM - 3:00 PM Cook, \"Line\"\n10:30 AM - 3:00 PM ") + kPositionGone);

    // every hand-out, read back, has them and the database's totals
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    const QString xlsx = dir.filePath(QStringLiteral("s.xlsx"));
    const QString html = dir.filePath(QStringLiteral("s.html"));
    const QString pdf = dir.filePath(QStringLiteral("s.pdf"));
    // CSV and workbook are written from the shift list; HTML and PDF from the overview.
    ScheduleExport::writeCsv(s, csv);
    ScheduleExport::writeXlsx(s, xlsx);
    ScheduleExport::writeWeekHtml(week, html);
    ScheduleExport::writeWeekPdf(week, pdf);
    QString error;
    // The script prints the CSV's row count, hour and cost sums, and the counts of both
    // placeholders. It then prints the Shifts sheet's data rows (max_row less the header), the sum
    // of its column 7, and the placeholder count in its column 3.
    const QString sums = ReadBack::python(
        QStringLiteral("import csv, sys, openpyxl\n"
                       "from decimal import Decimal\n"
                       "rows = list(csv.DictReader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
                       "sh = openpyxl.load_workbook(sys.argv[2])['Shifts']\n"
                       "names = [r['Employee'] for r in rows]\n"
                       "print(len(rows), sum(Decimal(r['Hours']) for r in rows), sum(Decimal(r['Cost']) for r in rows),\n"
                       "      names.count('(employee no longer on file)'),\n"
                       "      [r['Position'] for r in rows].count('(position no longer on file)'),\n"
                       "      sh.max_row - 1, '%.2f' % sum(sh.cell(row=i, column=7).value for i in range(2, sh.max_row + 1)),\n"
                       "      [sh.cell(row=i, column=3).value for i in range(2, sh.max_row + 1)].count('(employee no longer on file)'))\n"),
        {csv, xlsx}, &error);
    // An error text means the script could not run or read the files, so the sums below would mean
    // nothing.
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Seven shifts: the five sample shifts and the two extra copies, matching the database's 43.00
    // hours and 557.00.
    QCOMPARE(sums.trimmed(), QStringLiteral("7 43.00 557.00 1 1 7 43.00 1"));
    // Both texts go through squeezed, so the checks match regardless of how the layout spaces the
    // words.
    for (const QString& text : {ReadBack::squeezed(ReadBack::htmlText(html)), ReadBack::squeezed(ReadBack::pdfText(pdf))}) {
        QVERIFY2(text.contains(kEmployeeGone), qPrintable(text));
        QVERIFY2(text.contains(kPositionGone), qPrintable(text));
        QVERIFY2(text.contains(kAllCost), qPrintable(text));
    }
}

void TestWeek::weekViewFollowsUndoRedoAndReload()
{
    Workspace ws;
    TfrmSchedule& w = ws.window;
    w.resize(1100, 700);
    w.show();
    ws.open();
    WeekModel* m = w.WeekView->weekModel();
    // Reads the hours column of the totals row, wherever the model currently puts it.
    auto total = [&] { return m->data(m->index(m->totalRow(), m->hoursColumn())).toString(); };
    // Zoë's Monday shift deleted on the timeline, then the week shown
    for (const auto& item : w.Planner->items())
        if (item->Tag == 11)
            w.Planner->setSelectedItem(item.get());
    QVERIFY(w.Planner->selectedItem());
    const Decimal4 gone = Decimal4::fromRaw(8 * 10000);
    // The queued answer accepts the confirmation that the delete asks.
    ws.boxes.answers = {true};
    w.Delete1Click();
    w.tabDayWeek->setCurrentIndex(1);
    // 43.00 − 8.00 = 35.00.
    const QString after = (*Decimal4::parse(kAllHours) - gone).format2();
    QCOMPARE(total(), after);
    // undo, redo and a reload while the week shows
    w.actUndo->trigger();
    QCOMPARE(total(), kAllHours);
    w.actRedo->trigger();
    QCOMPARE(total(), after);
    // Changed behind the window's back, so only the F5 reload can show it: 35.00 + 1.00 = 36.00.
    ws.db.exec(QStringLiteral("UPDATE SCHEDULE SET TOTALHOURS = TOTALHOURS + 1 WHERE SCHEDULEID = 13"));
    QTest::keyClick(&w, Qt::Key_F5);
    QCOMPARE(total(), (*Decimal4::parse(after) + Decimal4::fromRaw(10000)).format2());
    // None of the steps may have shown an error box.
    QVERIFY2(ws.boxes.errors().isEmpty(), qPrintable(ws.boxes.errors().join(u'\n')));
}

void TestWeek::weekTabAndDoubleClick()
{
    Workspace ws;
    TfrmSchedule& w = ws.window;
    RecordingMessages& boxes = ws.boxes;
    w.resize(1100, 700);
    w.show();
    ws.open();
    QCOMPARE(w.CurrentScheduleID, 7);
    QCOMPARE(w.tabDayWeek->tabText(0), QStringLiteral("Day"));
    QCOMPARE(w.tabDayWeek->tabText(1), QStringLiteral("Week"));
    // The day tab shows the planner's container in the stack.
    QCOMPARE(w.stkDayWeek->currentWidget(), w.Planner->parentWidget());

    w.tabDayWeek->setCurrentIndex(1);
    QCOMPARE(w.stkDayWeek->currentWidget(), static_cast<QWidget*>(w.WeekView));
    QVERIFY(w.lblPrintWeek->isVisible());
    WeekModel* m = w.WeekView->weekModel();
    // Rows 0 to 2 are employees, row 3 the missing employee, row 4 the totals.
    QCOMPARE(m->totalRow(), 4); // with the employee no longer on file
    QCOMPARE(m->rowCount(), 5 + 4); // and regular cost, overtime, sales, labour %
    QCOMPARE(m->data(m->index(2, 0)).toString(), kLukaszName);

    // Tuesday's cell of Zoë opens Tuesday on the timeline
    const QModelIndex tuesday = m->index(1, 2);
    // Scrolled into view first, so the rectangle's centre lies on the viewport.
    w.WeekView->scrollTo(tuesday);
    const QPoint at = w.WeekView->visualRect(tuesday).center();
    // A single click first, then the double click, as a real mouse sends them.
    QTest::mouseClick(w.WeekView->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(w.WeekView->viewport(), Qt::LeftButton, {}, at);
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'\n')));
    QCOMPARE(w.tabDayWeek->currentIndex(), 0);
    QCOMPARE(w.stkDayWeek->currentWidget(), w.Planner->parentWidget());
    QCOMPARE(w.SelectedFilterDate(), QDate(2026, 3, 10));
    // The planner now shows only the one shift on Tuesday.
    QCOMPARE(w.Planner->items().size(), size_t(1));
    // the employee and total columns open nothing
    w.tabDayWeek->setCurrentIndex(1);
    // The signal is sent directly; column 0 has no date, so the tab stays on the week.
    emit w.WeekView->doubleClicked(m->index(1, 0));
    QCOMPARE(w.tabDayWeek->currentIndex(), 1);

    // another schedule opened while the week shows: its week follows
    ws.db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                              "VALUES (8, 'Empty', '03/16/2026', '03/17/2026')"));
    // The list is refilled so the new schedule can be found by its name in column 0.
    w.FillScheduleList();
    for (int i = 0; i < w.ccboSchedules->count(); ++i)
        if (w.ccboSchedules->text(i, 0) == QStringLiteral("Empty"))
            w.ccboSchedules->setCurrentIndex(i);
    w.ccboSchedulesChange();
    // QTRY_COMPARE waits for the queued reload: the name column, two days, hours and cost.
    QTRY_COMPARE(m->columnCount(), 1 + 2 + 2);
    // With no employees the totals become row 0, with the labour rows after it.
    QCOMPARE(m->totalRow(), 0); // the totals only, and the labour rows
    QCOMPARE(m->rowCount(), 1 + 4);
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'\n')));
}

void TestWeek::printsLandscapeThroughThePreview()
{
    Workspace ws;
    TfrmSchedule& w = ws.window;
    RecordingMessages& boxes = ws.boxes;
    QTemporaryDir dir;
    ws.open();
    QString text;
    int pages = 0;
    QString author;
    // Queued before the click; it runs when the preview dialog opens. The cast makes the case fail
    // if another dialog appears first.
    boxes.modals.push_back([&](QDialog& d) {
        auto& p = dynamic_cast<TfrmRBPreview&>(d);
        pages = p.Prev->pageCount();
        const QString pdf = dir.filePath(QStringLiteral("week.pdf"));
        // The preview's own PDF export is read back for text, author and page orientation, and the
        // preview is then closed.
        p.exportPdf(pdf);
        text = ReadBack::squeezed(ReadBack::pdfText(pdf));
        author = ReadBack::pdfAuthor(pdf);
        QCOMPARE(p.Prev->report()->pageLayout().orientation(), QPageLayout::Landscape);
        p.close();
    });
    w.tabDayWeek->setCurrentIndex(1);
    clickLink(w.lblPrintWeek);
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'\n')));
    // Seven days fit on one landscape page.
    QCOMPARE(pages, 1);
    QCOMPARE(author, QStringLiteral("QuendalScheduler QuendalPOS"));
    // Each expected string is squeezed like the text so spacing differences do not matter.
    for (const QString& s : {QStringLiteral("Week Overview"), QStringLiteral("Mon 3/9/2026"), kZoe + u' ' + kOBrien,
                             QStringLiteral("Total"), kAllCost, kEmployeeGone})
        QVERIFY2(text.contains(ReadBack::squeezed(s)), qPrintable(s + u'\n' + text));

    // more than a week: a page for each block of seven days
    ScheduleShifts s = sampleSchedule();
    s.shifts.push_back(shift(20, 3, QStringLiteral("Ann"), QStringLiteral("Adams"), QStringLiteral("Host"),
                             QDate(2026, 3, 17), QTime(9, 0), QTime(10, 0), "10", "1"));
    // Nine days: one page for the first seven and a second for the last two.
    WeekReport two{WeekOverview(s)};
    two.rpt.generate();
    QCOMPARE(two.rpt.pageCount(), 2);
}

void TestWeek::exportLinkWritesTheChosenType()
{
    Workspace ws;
    TfrmSchedule& w = ws.window;
    RecordingMessages& boxes = ws.boxes;
    QTemporaryDir dir;

    // Before any schedule is open, the link only reports an error.
    clickLink(w.lblExportSchedule); // nothing open yet
    QCOMPARE(boxes.errors(), QStringList{QStringLiteral("No Current Schedule Loaded")});
    // Clears the recorded boxes so that later errors() checks start empty.
    boxes.shown.clear();

    ws.open();
    QCOMPARE(w.lblExportSchedule->text(), QStringLiteral("Export Schedule..."));
    // Each file type of the dialog, with a name typed without its suffix.
    const QStringList files{QStringLiteral("a.xlsx"), QStringLiteral("b.csv"), QStringLiteral("c.ics"),
                            QString(), QStringLiteral("e.html"), QStringLiteral("f.pdf")};
    for (int type : {0, 1, 2, 4, 5}) {
        boxes.modals.push_back([&, type](QDialog& d) {
            auto& fd = dynamic_cast<QFileDialog&>(d);
            // Six file types offered in a fixed order.
            QCOMPARE(fd.nameFilters().size(), 6);
            fd.selectNameFilter(fd.nameFilters().at(type));
            emit fd.filterSelected(fd.nameFilters().at(type)); // as the user's choice in the list does
            // completeBaseName drops the suffix, "a.xlsx" becomes "a", so the written name must
            // get its suffix from the chosen type.
            fd.selectFile(dir.filePath(QFileInfo(files[type]).completeBaseName()));
            d.accept();
        });
        clickLink(w.lblExportSchedule);
        QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'\n')));
    }
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("a.xlsx"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("b.csv"))));
    // The calendar type writes one file per employee, named "c - " and the employee's name.
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("c - Ann Adams.ics"))));
    QVERIFY(QFile::exists(dir.filePath(QStringLiteral("e.html"))));
    QCOMPARE(ReadBack::pdfAuthor(dir.filePath(QStringLiteral("f.pdf"))), QStringLiteral("QuendalScheduler QuendalPOS"));
    // each export ends naming what it wrote
    QVERIFY(boxes.texts().contains(QStringLiteral("The schedule workbook was written to %1").arg(dir.filePath(QStringLiteral("a.xlsx")))));
    QVERIFY(boxes.texts().contains(QStringLiteral("The shift list was written to %1").arg(dir.filePath(QStringLiteral("b.csv")))));
    QVERIFY(boxes.texts().contains(QStringLiteral("The week overview was written to %1").arg(dir.filePath(QStringLiteral("f.pdf")))));
    // One message lists every calendar file under the folder, one per line.
    QVERIFY2(boxes.texts().contains(QStringLiteral("3 calendar files were written to %1:\n"
                                                   "c - Zo\u00eb _Zed_ O'Brien, Jr..ics\n"
                                                   "c - \u0141ukasz \u017b\u00f3\u0142\u0107 Nowak.ics\n"
                                                   "c - Ann Adams.ics")
                                        .arg(dir.path())),
             qPrintable(boxes.texts().join(u'|')));
    const QString sheets = ReadBack::python(QStringLiteral("import sys, openpyxl\n"
                                                           "wb = openpyxl.load_workbook(sys.argv[1])\n"
                                                           "print(wb.sheetnames, wb['Shifts'].max_row)\n"),
                                            {dir.filePath(QStringLiteral("a.xlsx"))});
    // Three sheets, and Shifts has a header plus the sample's five shifts plus the two extra
    // copies, eight rows in all.
    QCOMPARE(sheets.trimmed(), QStringLiteral("['Shifts', 'Week', 'Budget'] 8"));
}

void TestWeek::calendarOfOneChosenEmployee()
{
    Workspace ws;
    TfrmSchedule& w = ws.window;
    RecordingMessages& boxes = ws.boxes;
    QTemporaryDir dir;
    ws.open();
    const QString ics = dir.filePath(QStringLiteral("zoe.ics"));
    QStringList offered;
    boxes.modals.push_back([&](QDialog& d) {
        auto& fd = dynamic_cast<QFileDialog&>(d);
        // Filter 3 exports the calendar of one employee, chosen next.
        fd.selectNameFilter(fd.nameFilters().at(3));
        fd.selectFile(ics);
        d.accept();
    });
    // The second dialog is the employee lookup; the queued handlers run in the order the dialogs
    // open.
    boxes.modals.push_back([&](QDialog& d) {
        auto& f = static_cast<TfrmLookup&>(d);
        for (int i = 0; i < f.lbValues->count(); ++i)
            offered << f.lbValues->item(i)->text();
        // Chooses Zoë by her name's position in the offered list, then confirms through the Select
        // link.
        f.lbValues->setCurrentRow(int(offered.indexOf(kZoe + u' ' + kOBrien)));
        clickLink(f.lblSelect);
    });
    clickLink(w.lblExportSchedule);
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'\n')));
    // Only the employees with shifts in this schedule are offered.
    QCOMPARE(offered.size(), 3); // only the employees with shifts here
    QFile f(ics);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // One event for each of Zoë's three shifts.
    QCOMPARE(f.readAll().count("BEGIN:VEVENT"), 3);
}

void TestWeek::exportTypedSuffixFolderAndMessages()
{
    Workspace ws;
    TfrmSchedule& w = ws.window;
    RecordingMessages& boxes = ws.boxes;
    QTemporaryDir dir;
    ws.open();
    // the file box opens in the user's documents folder
    const QByteArray home = qgetenv("HOME");
    QTemporaryDir fakeHome;
    qputenv("HOME", fakeHome.path().toLocal8Bit());
    QVERIFY(QDir(fakeHome.path()).mkpath(QStringLiteral("Documents")));
    QString opened;
    boxes.modals.push_back([&](QDialog& d) {
        auto& fd = dynamic_cast<QFileDialog&>(d);
        opened = fd.directory().absolutePath();
        // "week.csv" typed while the workbook type is chosen
        QCOMPARE(fd.selectedNameFilter(), fd.nameFilters().at(0));
        fd.selectFile(dir.filePath(QStringLiteral("week.csv")));
        d.accept();
    });
    clickLink(w.lblExportSchedule);
    // Restored right after the click, before any check whose failure would return early and leave
    // HOME changed.
    qputenv("HOME", home);
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'\n')));
    QCOMPARE(opened, QDir(fakeHome.path()).absoluteFilePath(QStringLiteral("Documents")));
    // The typed .csv suffix picks the CSV type over the chosen filter, so no workbook suffix is
    // appended.
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("week.csv.xlsx"))));
    QFile csv(dir.filePath(QStringLiteral("week.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    // The file holds the shift list's CSV header, not a workbook.
    QVERIFY(csv.readAll().startsWith("Date,Weekday,"));
    QCOMPARE(boxes.texts().constLast(),
             QStringLiteral("The shift list was written to %1").arg(dir.filePath(QStringLiteral("week.csv"))));
}

void TestWeek::calendarsAskBeforeReplacing()
{
    Workspace ws;
    TfrmSchedule& w = ws.window;
    RecordingMessages& boxes = ws.boxes;
    QTemporaryDir dir;
    ws.open();
    // Queues the file dialog answer for the all-calendars type with base name "c", then clicks the
    // export link.
    auto exportCalendars = [&] {
        boxes.modals.push_back([&](QDialog& d) {
            auto& fd = dynamic_cast<QFileDialog&>(d);
            fd.selectNameFilter(fd.nameFilters().at(2));
            fd.selectFile(dir.filePath(QStringLiteral("c")));
            d.accept();
        });
        clickLink(w.lblExportSchedule);
    };
    exportCalendars();
    // The first export finds no files in the way, so only the message naming the written files is
    // shown.
    QCOMPARE(boxes.shown.size(), size_t(1)); // what was written; nothing asked
    const QString ann = dir.filePath(QStringLiteral("c - Ann Adams.ics"));
    {
        QFile f(ann);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("kept");
    }
    // asked, answered No: nothing is replaced
    boxes.shown.clear();
    // The one queued answer says No to the replace question.
    boxes.answers = {false};
    exportCalendars();
    QCOMPARE(boxes.shown.size(), size_t(1));
    QCOMPARE(boxes.shown.front().kind, Messages::Kind::Confirmation);
    QVERIFY2(boxes.shown.front().text.contains(QDir::toNativeSeparators(ann)), qPrintable(boxes.shown.front().text));
    // The question defaults to No, so pressing Enter keeps the file.
    QVERIFY(!boxes.shown.front().yesIsDefault); // Enter keeps the file
    QFile f(ann);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), QByteArray("kept"));
    // Closed so the same QFile can be reopened after the next export.
    f.close();
    // Yes: replaced
    boxes.answers = {true};
    exportCalendars();
    QVERIFY(f.open(QIODevice::ReadOnly));
    // After Yes the file holds a calendar again.
    QVERIFY(f.readAll().startsWith("BEGIN:VCALENDAR"));
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'\n')));
}

void TestWeek::labourRowsUnderTheTotals()
{
    WeekModel m;
    m.setOverview(WeekOverview(pricedSample()));
    // Labour rows use the target and budget, with weeks starting on Monday.
    m.setLabour(targetAndBudget(), Qt::Monday);
    // Four model rows as before plus five labour lines: sales, regular cost, overtime, labour
    // share and budget.
    QCOMPARE(m.rowCount(), 4 + 5);
    auto text = [&](WeekModel::LabourLine line, int col) { return m.data(m.index(m.labourRow(line), col)).toString(); };
    QCOMPARE(text(WeekModel::SalesLine, 0), QStringLiteral("Sales"));
    QCOMPARE(text(WeekModel::SalesLine, 1), QStringLiteral("1000.00"));
    // Tuesday has no sales entry, so its cell stays empty.
    QCOMPARE(text(WeekModel::SalesLine, 2), QString());
    // Monday: 75.00 + 67.50 regular, 2 hours at 12.50 x 1.5 = 37.50 overtime.
    QCOMPARE(text(WeekModel::RegularLine, 1), QStringLiteral("142.50"));
    QCOMPARE(text(WeekModel::OvertimeLine, 1), QStringLiteral("2.00 hrs\n37.50"));
    QCOMPARE(text(WeekModel::OvertimeLine, 2), QString());
    // (142.50 + 37.50) / 1000.00 = 18.0 %.
    QCOMPARE(text(WeekModel::PercentLine, 1), QStringLiteral("18.0 %"));
    // Tuesday has no sales figure at all, and Wednesday's sales are 0; both show a dash rather
    // than a share.
    QCOMPARE(text(WeekModel::PercentLine, 2), QStringLiteral("—")); // no figure
    QCOMPARE(text(WeekModel::PercentLine, 3), QStringLiteral("—")); // sales of 0
    // The week counts the days with sales only.
    QCOMPARE(text(WeekModel::PercentLine, m.costColumn()), QStringLiteral("18.0 %"));
    QCOMPARE(text(WeekModel::OvertimeLine, m.hoursColumn()), QStringLiteral("2.00"));
    // 389.50 at plain rates, less 25.00 of regular time, plus 37.50.
    QCOMPARE(text(WeekModel::BudgetLine, m.costColumn()), QStringLiteral("98.00"));
    // The Part's own totals keep their values.
    QCOMPARE(m.data(m.index(m.totalRow(), m.costColumn())).toString(), QStringLiteral("389.50"));

    const QModelIndex monday = m.index(m.labourRow(WeekModel::PercentLine), 1);
    // 18.0 % lies in the 15 % to 20 % band, so it takes the Within colour. A dash has no colour.
    QCOMPARE(m.data(monday, Qt::ForegroundRole).value<QColor>(), Planning::bandColor(Planning::TargetBand::Within));
    QVERIFY(!m.data(m.index(m.labourRow(WeekModel::PercentLine), 2), Qt::ForegroundRole).isValid());
    // Only the sales cells of days can be edited; the week's sales total, the shares and the
    // employee cells cannot.
    QVERIFY(m.flags(m.index(m.labourRow(WeekModel::SalesLine), 1)) & Qt::ItemIsEditable);
    QVERIFY(!(m.flags(m.index(m.labourRow(WeekModel::SalesLine), m.costColumn())) & Qt::ItemIsEditable));
    QVERIFY(!(m.flags(monday) & Qt::ItemIsEditable));
    QVERIFY(!(m.flags(m.index(0, 1)) & Qt::ItemIsEditable));
}

void TestWeek::salesTypedOrPasted_data()
{
    QTest::addColumn<int>("day"); // 0 Monday
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("entered"); // "yyyy-MM-dd=amount", amount empty to clear
    QTest::addColumn<QString>("refusal");

    QTest::newRow("typed") << 0 << QStringList{QStringLiteral("1,250.50")}
                           << QStringList{QStringLiteral("2026-03-09=1250.5")} << QString();
    QTest::newRow("cleared") << 2 << QStringList{QString()} << QStringList{QStringLiteral("2026-03-11=")} << QString();
    QTest::newRow("a column from Friday")
        << 4 << QStringList{QStringLiteral("900"), QString(), QStringLiteral("$1,100")}
        << QStringList{QStringLiteral("2026-03-13=900"), QStringLiteral("2026-03-14="), QStringLiteral("2026-03-15=1100")}
        << QString();
    QTest::newRow("not an amount: nothing changes")
        << 0 << QStringList{QStringLiteral("900"), QStringLiteral("lots")} << QStringList()
        << QStringLiteral("\"lots\" is not an amount of sales. Nothing was changed.");
    QTest::newRow("more figures than days: nothing changes")
        << 5 << QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")} << QStringList()
        << QStringLiteral("3 figures were given for 2 days from 3/14/2026. Nothing was changed.");
}

// One text goes through setData on that day's cell; several go through enterSales starting at that
// day. Either way the result reaches the test only through the entered or refused signals.
void TestWeek::salesTypedOrPasted()
{
    QFETCH(int, day);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, entered);
    QFETCH(QString, refusal);
    WeekModel m;
    m.setOverview(WeekOverview(pricedSample()));
    m.setLabour({}, Qt::Monday);
    QStringList got;
    QStringList refused;
    connect(&m, &WeekModel::salesEntered, this, [&](const LabourStore::SalesEntries& days) {
        for (const auto& [date, amount] : days)
            got << date.toString(Qt::ISODate) + u'=' + (amount ? amount->formatPlain() : QString());
    });
    connect(&m, &WeekModel::salesRefused, this, [&](const QString& message) { refused << message; });
    const QDate first = QDate(2026, 3, 9).addDays(day);
    // setData returns false even when the figure is accepted; the accepted figure reaches the test
    // only through the salesEntered signal.
    if (texts.size() == 1)
        QVERIFY(!m.setData(m.index(m.labourRow(WeekModel::SalesLine), 1 + day), texts.first()));
    else
        m.enterSales(first, texts);
    QCOMPARE(got, entered);
    QCOMPARE(refused, refusal.isEmpty() ? QStringList() : QStringList{refusal});
}

void TestWeek::salesKeptCopiedAndDeletedWithTheSchedule()
{
    // A 6-hour daily limit and the target and budget are set before the workspace is built, so its
    // first load uses them.
    Planning::Limits limits;
    limits.daily = Decimal4::fromRaw(6 * 10000);
    Preferences::setLimits(limits);
    Preferences::setLabour(targetAndBudget());
    Workspace ws;
    TfrmSchedule& w = ws.window;
    w.resize(1100, 700);
    w.show();
    ws.open();
    w.tabDayWeek->setCurrentIndex(1);
    WeekModel* m = w.WeekView->weekModel();
    const int sales = m->labourRow(WeekModel::SalesLine);

    // Typed into Monday's cell.
    QVERIFY(!m->setData(m->index(sales, 1), QStringLiteral("1,000")));
    QCOMPARE(ws.db.scalar(QStringLiteral("SELECT AMOUNT FROM QS_DAY_SALES WHERE SCHEDULER_ID = 7 AND SALES_DATE = '03/09/2026'"))
                 .asMoney(),
             Decimal4::fromRaw(1000 * 10000));
    QCOMPARE(m->data(m->index(sales, 1)).toString(), QStringLiteral("1000.00"));
    // Against a daily limit of 6 on Monday: Zoë's 8 hours and those of the
    // employee no longer on file, 2 over each at 12.50; Łukasz's two shifts
    // of 4.5 hours, 3 over at 15.00. Labour 240.00 + 142.50 of 1000.00.
    QCOMPARE(m->data(m->index(m->labourRow(WeekModel::OvertimeLine), 1)).toString(), QStringLiteral("7.00 hrs\n142.50"));
    // Regular cost is 335.00 − 95.00 = 240.00, where 95.00 is the overtime hours at plain rates.
    // (240.00 + 142.50) / 1000.00 = 38.25, shown as 38.3 %.
    QCOMPARE(m->data(m->index(m->labourRow(WeekModel::PercentLine), 1)).toString(), QStringLiteral("38.3 %"));
    // The statistics panel shows the shown day and its week, with the budget.
    QVERIFY2(w.lblLabour->text().contains(QStringLiteral("Mon 3/9/2026</b>: Sales 1000.00")), qPrintable(w.lblLabour->text()));
    QVERIFY2(w.lblLabour->text().contains(QStringLiteral("Budget left ")), qPrintable(w.lblLabour->text()));
    // The employee list's hover names the overtime.
    QString zoeTip;
    // The employee list keeps the employee id under UserRole; id 1 is Zoë.
    for (int i = 0; i < w.lbEmps->count(); ++i)
        if (w.lbEmps->item(i)->data(Qt::UserRole).toInt() == 1)
            zoeTip = w.lbEmps->item(i)->toolTip();
    QVERIFY2(zoeTip.contains(QStringLiteral("Overtime in the week of 3/9/2026: 2.00 hours, costing 37.50")),
             qPrintable(zoeTip));

    // A column pasted from Tuesday: the empty line clears Wednesday.
    QApplication::clipboard()->setText(QStringLiteral("900\r\n\r\n1,100\r\n"));
    w.WeekView->setCurrentIndex(m->index(sales, 2));
    QTest::keySequence(w.WeekView, QKeySequence::Paste);
    // Monday, Tuesday and Thursday hold sales now; the cleared Wednesday has no row.
    QCOMPARE(ws.db.count(QStringLiteral("QS_DAY_SALES WHERE SCHEDULER_ID = 7")), 3);
    QCOMPARE(m->data(m->index(sales, 4)).toString(), QStringLiteral("1100.00"));
    QVERIFY2(ws.boxes.errors().isEmpty(), qPrintable(ws.boxes.errors().join(u'\n')));
    // Only when the variable names a folder; screenshots of the week footer and of the statistics
    // on the day tab.
    if (const QString shots = qEnvironmentVariable("QUENDAL_SCREENSHOTS"); !shots.isEmpty()) {
        w.WeekView->scrollToBottom();
        w.grab().save(shots + QStringLiteral("/week-footer.png"));
        w.tabDayWeek->setCurrentIndex(0);
        w.grab().save(shots + QStringLiteral("/statistics.png"));
        w.tabDayWeek->setCurrentIndex(1);
    }

    // Bad input: told, and nothing lost.
    QVERIFY(!m->setData(m->index(sales, 1), QStringLiteral("a lot")));
    QCOMPARE(ws.boxes.errors(), QStringList{QStringLiteral("\"a lot\" is not an amount of sales. Nothing was changed.")});
    QCOMPARE(m->data(m->index(sales, 1)).toString(), QStringLiteral("1000.00"));

    // Copied as a template at 110 %: the sales move with the days.
    w.CreateScheduleFromTemplate(QStringLiteral("Next week"), QDate(2026, 3, 16), Decimal4::fromRaw(110 * 10000));
    const int copy = w.CurrentScheduleID;
    QVERIFY(copy != 7);
    const auto rows = ws.db.rows(QStringLiteral("SELECT SALES_DATE, AMOUNT FROM QS_DAY_SALES WHERE SCHEDULER_ID = %1 "
                                                "ORDER BY SALES_DATE")
                                     .arg(copy));
    QCOMPARE(rows.size(), size_t(3));
    QCOMPARE(rows[0][0].asDate(), QDate(2026, 3, 16));
    QCOMPARE(rows[0][1].asMoney(), Decimal4::fromRaw(1100 * 10000));
    QCOMPARE(rows[1][0].asDate(), QDate(2026, 3, 17));
    QCOMPARE(rows[1][1].asMoney(), Decimal4::fromRaw(990 * 10000));
    QCOMPARE(rows[2][1].asMoney(), Decimal4::fromRaw(1210 * 10000));

    // Deleting the copy takes its sales; the template keeps its own.
    ws.boxes.answers.push_back(true);
    clickLink(w.lblDelete);
    QCOMPARE(ws.db.count(QStringLiteral("QS_DAY_SALES WHERE SCHEDULER_ID = %1").arg(copy)), 0);
    QCOMPARE(ws.db.count(QStringLiteral("QS_DAY_SALES WHERE SCHEDULER_ID = 7")), 3);
    // Clears both preferences for the cases that follow.
    Preferences::setLimits(Planning::Limits());
    Preferences::setLabour(Planning::LabourSettings());
}

void TestWeek::printedWeekShowsTheLabourShare()
{
    WeekReport report{WeekOverview(pricedSample())};
    ReportData data;
    // Fills the report's data set, so its fields can be read without printing.
    report.rpt.openData(data);
    // The total row's Monday: hours, cost, then the labour share.
    const int total = data.rowCount() - 1;
    // Field D<day>_2 is that day's third line: Monday shows 18.0 % and Tuesday, without sales, a
    // dash.
    QCOMPARE(data.value(total, QStringLiteral("D0_2")).asString(), QStringLiteral("Labour 18.0 %"));
    QCOMPARE(data.value(total, QStringLiteral("D1_2")).asString(), QStringLiteral("Labour —"));
    // Without sales no such line.
    WeekReport plain{WeekOverview(sampleSchedule())};
    ReportData plainData;
    plain.rpt.openData(plainData);
    // Without any sales the field either does not exist or is empty in the total row.
    QVERIFY(plainData.fieldIndex(QStringLiteral("D0_2")) < 0
            || plainData.value(plainData.rowCount() - 1, QStringLiteral("D0_2")).isNull());
}

QUENDAL_TEST_MAIN(TestWeek)
#include "test_week.moc"
