// The week grid as a place to work: every active employee's row, the people
// on per day, compact times, the marks of time off and broken rules, the
// usual shift a new one starts from, and the changes made in the grid (drag,
// paste, keys), each one step on the undo stack.

#include "ExportFixture.h"
#include "data/SqlText.h"
#include "dialogs/UfrmAddShift.h"
#include "planning/Preferences.h"
#include "data/ShiftStore.h"
#include "planning/ShiftClipboard.h"
#include "planning/WeekMarks.h"
#include "planning/WeekModel.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/MoneyEdit.h"
#include "widgets/WeekView.h"
#include "workspace/UfrmSchedule.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimeEdit>
#include <QUndoStack>

using Planning::ShiftSpan;

namespace {

// Monday of the sample week. Tests name a day as kMon.addDays(offset): offset 0 is Monday and
// offset 6 is Sunday, and negative offsets reach the weeks before.
const QDate kMon(2026, 3, 9);

// The sample schedule in the shop database: its employees active, with the
// positions they work and their rates; Bea Brown active without a shift.
void storeSample(TestDatabase& db)
{
    // The workspace window reads its week from these tables: two positions, one SERVERS row per
    // employee, their rates, one scheduler and the sample's shifts.
    const ScheduleShifts s = sampleSchedule();
    db.exec(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (1, 'Host', %1)")
                .arg(0x00FFFF));
    db.exec(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (2, %1, %2)")
                .arg(SqlText::quoted(kCook))
                .arg(0x800000));
    // A sample employee with several shifts must still be inserted once, or a second INSERT with
    // the same SERVERID would repeat the key.
    QSet<int> servers;
    for (const ShiftRecord& r : s.shifts)
        if (!servers.contains(r.serverId)) {
            servers.insert(r.serverId);
            // %1 appears twice, so SERVERID and SERVERNUMBER both get the employee's id.
            db.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) "
                                   "VALUES (%1, %2, %3, 1, %1)")
                        .arg(r.serverId)
                        .arg(SqlText::quoted(r.firstName), SqlText::quoted(r.lastName)));
        }
    // Employee 4 is active but has no shift. The grid must still give this employee a row, with
    // 0.00 hours and every day off.
    db.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) "
                           "VALUES (4, 'Bea', 'Brown', 1, 4)"));
    // Employee 5 has ISACTIVE 0. everyActiveEmployeeHasARow checks that this employee gets no row.
    db.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) "
                           "VALUES (5, 'Ivo', 'Idle', 0, 5)"));
    // Each tuple is server, position and rate. Two rates are read back later: server 1 as Host
    // (12.50) in the double-click dialog, and server 4 as the position-2 rate (14) on a pasted
    // shift. The name stored is "Host" for position 1 and kCook otherwise.
    for (const auto& [server, position, rate] : {std::tuple{1, 1, "12.50"}, {1, 2, "15"}, {2, 2, "15"}, {3, 1, "10.25"},
                                                 {4, 1, "11"}, {4, 2, "14"}})
        db.exec(QStringLiteral("INSERT INTO CURRENTPOSITIONS (SERVERID, POSITIONID, POSITIONNAME, RATE) VALUES (%1, %2, %3, %4)")
                    .arg(server)
                    .arg(position)
                    .arg(SqlText::quoted(position == 1 ? QStringLiteral("Host") : kCook), QString::fromLatin1(rate)));
    // A single scheduler row, so index 0 of the window's schedule combo is this schedule.
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                           "VALUES (%1, %2, %3, %4)")
                .arg(s.scheduleId)
                .arg(SqlText::quoted(s.name), SqlText::quotedDate(s.start), SqlText::quotedDate(s.end)));
    // Each sample shift keeps its own id, which the tests look up later (11 and 13, for example).
    // The chained arg() calls fill the lowest remaining placeholder first, so %10 receives
    // TOTALHOURS last.
    for (const ShiftRecord& r : s.shifts)
        db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULEID, SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, "
                               "SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (%1, %2, %3, %4, %5, "
                               "%6, %7, %8, %9, %10)")
                    .arg(r.shiftId)
                    .arg(s.scheduleId)
                    .arg(r.serverId)
                    .arg(r.positionId)
                    .arg(SqlText::quotedDateTime(r.start), SqlText::quotedDateTime(r.end), SqlText::quotedDate(r.date))
                    .arg(r.closing ? 1 : 0)
                    .arg(r.rate.formatPlain(), r.hours.formatPlain()));
}

// Members are built in declaration order: the database first, then the recorded message boxes,
// then the stored sample, then the window, then the model pointer taken from the window's week
// view, and last the global registration. Reordering them would build the window over empty
// tables.
struct Workspace {
    TestDatabase db;
    RecordingMessages boxes;
    bool stored = (storeSample(db), true); // before the window lists the schedules
    TfrmSchedule window;
    WeekModel* model = window.WeekView->weekModel();
    // The program's one workspace, as the shift dialog looks for it.
    bool registered = (frmSchedule = &window, true);
    ~Workspace() { frmSchedule = nullptr; }
    // Shows the window, selects the only schedule and runs the combo's change handler directly,
    // then switches to the week tab (index 1). The final processEvents lets layout happen before
    // tests ask the view for cell rectangles.
    void openWeek()
    {
        window.resize(1100, 700);
        window.show();
        window.ccboSchedules->setCurrentIndex(0);
        window.ccboSchedulesChange();
        window.tabDayWeek->setCurrentIndex(1);
        QCoreApplication::processEvents();
    }
    // The model index of a server's row in a day's column. Both come from the model, so tests
    // never hardcode row numbers.
    QModelIndex cell(int server, QDate day) const { return model->cellOf(server, day); }
    // "serverId date hh:mm-hh:mm" of each shift in the schedule, by id.
    QStringList shifts(const QString& where = QStringLiteral("1 = 1"))
    {
        QStringList out;
        for (const auto& r : db.rows(QStringLiteral("SELECT SERVERID, SCHEDULEDATE, SCHEDULESTART, SCHEDULEEND FROM SCHEDULE "
                                                    "WHERE ")
                                     + where + QStringLiteral(" ORDER BY SCHEDULESTART, SERVERID")))
            out << QStringLiteral("%1 %2 %3-%4")
                       .arg(r[0].asInteger())
                       .arg(r[1].asDate().toString(Qt::ISODate), r[2].asDateTime().time().toString(QStringLiteral("HH:mm")),
                            r[3].asDateTime().time().toString(QStringLiteral("HH:mm")));
        return out;
    }
    // Key clicks go to the week view itself, so it must have focus and a current index for the key
    // to act on a cell.
    void key(int k, Qt::KeyboardModifiers m = {}) { QTest::keyClick(window.WeekView, Qt::Key(k), m); }
};

// A span of hand for the marks' fixture.
ShiftSpan span(int id, int server, QDate day, QTime from, QTime to, int schedulerId = 7)
{
    ShiftSpan s;
    s.id = id;
    s.serverId = server;
    s.start = QDateTime(day, from, Qt::UTC);
    s.end = QDateTime(to <= from ? day.addDays(1) : day, to, Qt::UTC);
    s.hours = Decimal4::fromRaw(s.start.secsTo(s.end) * 10000 / 3600);
    s.schedulerId = schedulerId;
    s.positionName = QStringLiteral("Host");
    s.scheduleName = schedulerId == 7 ? kScheduleName : QStringLiteral("Banquet");
    return s;
}

// The sample's shifts as the rules read them, plus what a test adds.
QList<ShiftSpan> aroundOf(const ScheduleShifts& s)
{
    QList<ShiftSpan> out;
    for (const ShiftRecord& r : s.shifts) {
        ShiftSpan x = span(int(r.shiftId), r.serverId, r.date, r.start.time(), r.end.time());
        x.hours = r.hours;
        x.positionName = r.positionName();
        out << x;
    }
    return out;
}

} // namespace

// Qt Test runs the private slots in declaration order, with initTestCase first. The *_data slots
// feed rows to the slot of the same name without the suffix.
class TestWeekGrid : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void offRowsAndPeopleOn();
    void compactTimes_data();
    void compactTimes();
    void marksInTheirCells_data();
    void marksInTheirCells();
    void usualShift_data();
    void usualShift();

    void everyActiveEmployeeHasARow();
    void doubleClickEmptyCellPrefillsTheDialog();
    void dragIsOneCheckedUndoStep_data();
    void dragIsOneCheckedUndoStep();
    void pasteIsOneUndoStep();
    void pasteOutsideTheScheduleIsRefused();
    void keys();
    void screenshots();

private:
    // Temporary folder that holds the user-scope settings for the whole run. It is removed when
    // the test object is destroyed.
    QTemporaryDir m_settings;
};

void TestWeekGrid::initTestCase()
{
    // Any QSettings in INI format at user scope now reads and writes inside m_settings. Stored
    // limits are then default Limits(), the same value marksInTheirCells passes to the rules.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
    Preferences::setLimits(Planning::Limits());
}

// Builds the overview from the sample plus a roster that also names employee 4. The roster is what
// gives a shiftless employee a row. Rows are sorted by last name.
void TestWeekGrid::offRowsAndPeopleOn()
{
    const WeekOverview w(sampleSchedule(), {{1, kZoe, kOBrien}, {4, QStringLiteral("Bea"), QStringLiteral("Brown")}});
    QStringList names;
    for (const auto& r : w.rows())
        names << r.name;
    // Bea has no shift but a row, in order of last name among the others
    QCOMPARE(names, (QStringList{QStringLiteral("Ann Adams"), QStringLiteral("Bea Brown"), kZoe + u' ' + kOBrien, kLukaszName}));
    QCOMPARE(w.rows()[1].hours.format2(), QStringLiteral("0.00"));
    QCOMPARE(w.totalHours().format2(), QStringLiteral("30.50"));

    // The model lays out the employee rows first, then the totals row, then the "People on" row as
    // the last row.
    WeekModel m;
    m.setOverview(w);
    QCOMPARE(m.headsRow(), m.totalRow() + 1);
    QCOMPARE(m.rowCount(), m.headsRow() + 1);
    QCOMPARE(m.data(m.index(m.headsRow(), 0)).toString(), QStringLiteral("People on"));
    // Mon Zoë and Łukasz, Tue Zoë, Wed to Sat nobody, Sun Zoë and Ann
    QStringList heads;
    for (int d = 0; d < 7; ++d)
        heads << m.data(m.index(m.headsRow(), m.dayColumn(d))).toString();
    QCOMPARE(heads, (QStringList{"2", "1", "0", "0", "0", "0", "2"}));
    // OffRole is true for an employee's day without a shift: row 1 (employee 4) on Monday, and row
    // 2 on Wednesday. It is false for row 2's Monday shift and for the totals row.
    QVERIFY(m.data(m.index(1, m.dayColumn(0)), WeekModel::OffRole).toBool());
    QVERIFY(m.data(m.index(2, m.dayColumn(2)), WeekModel::OffRole).toBool());
    QVERIFY(!m.data(m.index(2, m.dayColumn(0)), WeekModel::OffRole).toBool());
    QVERIFY(!m.data(m.index(m.totalRow(), m.dayColumn(2)), WeekModel::OffRole).toBool());
    QCOMPARE(m.serverAt(1), 4);
    QCOMPARE(m.cellOf(4, kMon.addDays(3)), m.index(1, 4));
    // Each shift in a cell gives one line of compact times, joined by an en dash, followed by the
    // position. ShiftIdsRole lists the shift ids as qint64, here id 11 for employee 1 on Monday.
    QCOMPARE(m.data(m.index(2, 1), WeekModel::CompactLinesRole).toStringList(),
             QStringList{QStringLiteral("9a\u20135p Host")});
    QCOMPARE(m.data(m.index(2, 1), WeekModel::ShiftIdsRole).toList(), QVariantList{qint64(11)});
}

// In 12-hour locales, whole hours drop ":00" and carry a/p; other minutes are kept. In 24-hour
// locales both times are HH:mm, and an overnight end is shown as is, with no marker.
void TestWeekGrid::compactTimes_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QTime>("from");
    QTest::addColumn<QTime>("to");
    QTest::addColumn<QString>("shown");
    QTest::newRow("whole hours") << "en_US" << QTime(11, 0) << QTime(19, 30) << QStringLiteral("11a\u20137:30p");
    QTest::newRow("noon to midnight") << "en_US" << QTime(12, 0) << QTime(0, 0) << QStringLiteral("12p\u201312a");
    QTest::newRow("minutes kept") << "en_US" << QTime(9, 5) << QTime(17, 45) << QStringLiteral("9:05a\u20135:45p");
    QTest::newRow("24 hour clock") << "de_DE" << QTime(11, 0) << QTime(19, 30) << QStringLiteral("11:00\u201319:30");
    QTest::newRow("24 hour overnight") << "en_GB" << QTime(22, 0) << QTime(6, 0) << QStringLiteral("22:00\u201306:00");
}

void TestWeekGrid::compactTimes()
{
    QFETCH(QString, locale);
    QFETCH(QTime, from);
    QFETCH(QTime, to);
    QFETCH(QString, shown);
    // The default locale is restored before QCOMPARE. A failing compare returns from the slot at
    // once, and would otherwise leave the locale set for every later test.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    const ShiftRecord r = shift(1, 1, QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("Host"), kMon, from, to,
                                "10", "1");
    const QString got = WeekOverview::compactTimes(r);
    QLocale::setDefault(before);
    QCOMPARE(got, shown);
}

// day is an offset from kMon. cellMarks is the cell's own mark. shiftMarks holds one entry per
// shift in the cell, where 0 means an unmarked shift. reason is a substring the tooltip must
// contain; empty means the tooltip must mention neither time off nor a rule.
void TestWeekGrid::marksInTheirCells_data()
{
    QTest::addColumn<int>("server");
    QTest::addColumn<int>("day");
    QTest::addColumn<int>("cellMarks");
    QTest::addColumn<QVariantList>("shiftMarks");
    QTest::addColumn<QString>("reason");
    using M = WeekModel;
    QTest::newRow("approved time off, no shift") << 1 << 2 << int(M::ApprovedOffMark) << QVariantList{}
                                                 << QStringLiteral("Time off (approved) from 03/11/2026 00:00 to 03/12/2026 00:00: Dentist");
    QTest::newRow("requested time off under a shift") << 2 << 0 << int(M::RequestedOffMark) << QVariantList{0}
                                                      << QStringLiteral("Time off (requested)");
    // Time off that was refused leaves the cell unmarked, as if none had been asked for.
    QTest::newRow("refused time off is no mark") << 2 << 1 << 0 << QVariantList{} << QString();
    QTest::newRow("unavailable and working then") << 3 << 6 << int(M::UnavailableMark) << QVariantList{int(M::RuleBreakMark)}
                                                  << QStringLiteral("Ann Adams is unavailable Sun 20:00-24:00.");
    // The mark comes from span 50, which is set in scheduler 9 over server 1's Monday shift.
    QTest::newRow("double booked in another schedule") << 1 << 0 << 0 << QVariantList{int(M::DoubleBookedMark)}
                                                       << QStringLiteral("Double booked: also on");
    // Span 51 runs from Monday 22:00 to Tuesday 10:00, and the Tuesday shift starts at 16:00. That
    // leaves 6 h of rest against the default 10 h.
    QTest::newRow("too little rest") << 1 << 1 << 0 << QVariantList{int(M::RuleBreakMark)}
                                     << QStringLiteral("this shift starts Tue 16:00: 6 h rest, the shop's rule is 10 h");
    QTest::newRow("nothing against") << 1 << 6 << 0 << QVariantList{0} << QString();
}

void TestWeekGrid::marksInTheirCells()
{
    QFETCH(int, server);
    QFETCH(int, day);
    QFETCH(int, cellMarks);
    QFETCH(QVariantList, shiftMarks);
    QFETCH(QString, reason);
    const ScheduleShifts s = sampleSchedule();
    const WeekOverview week(s);
    QList<ShiftSpan> around = aroundOf(s);
    // Zoë in another schedule: a shift over her Monday one, and a night
    // that ends Tuesday 10 AM, 6 hours before her Tuesday shift
    around << span(50, 1, kMon, QTime(16, 0), QTime(18, 0), 9);
    around << span(51, 1, kMon, QTime(22, 0), QTime(10, 0), 9);
    // Staff records keyed by server id. The server 2 entries cover a requested Monday and a
    // refused Tuesday, and only the requested one may mark a cell.
    QHash<int, Planning::StaffRecords> records;
    Planning::TimeOff dentist{1, 1, QDateTime(kMon.addDays(2), QTime(0, 0), Qt::UTC),
                              QDateTime(kMon.addDays(3), QTime(0, 0), Qt::UTC), QStringLiteral("Dentist"),
                              Planning::TimeOff::Approved};
    records[1].timeOff << dentist;
    records[2].timeOff << Planning::TimeOff{2, 2, QDateTime(kMon, QTime(8, 0), Qt::UTC),
                                            QDateTime(kMon, QTime(12, 0), Qt::UTC), QString(), Planning::TimeOff::Requested};
    records[2].timeOff << Planning::TimeOff{3, 2, QDateTime(kMon.addDays(1), QTime(8, 0), Qt::UTC),
                                            QDateTime(kMon.addDays(1), QTime(12, 0), Qt::UTC), QString(), Planning::TimeOff::Refused};
    // The times are minutes since midnight: 20*60 = 1200 is 20:00, and 24*60 is the end of the
    // day, matching "20:00-24:00" in the expected reason.
    records[3].availability << Planning::Availability{3, 7, 20 * 60, 24 * 60, Planning::Availability::Unavailable, QDate()};
    WeekModel m;
    m.setOverview(week);
    // The marks are set after the overview, because they are built from it and address its cells.
    // The spans include shifts from other schedules, so double booking and rest can be judged
    // across schedules.
    m.setMarks(Planning::WeekMarks::build(week, around, records, Planning::Limits()));
    const QModelIndex at = m.cellOf(server, kMon.addDays(day));
    QVERIFY(at.isValid());
    QCOMPARE(m.data(at, WeekModel::CellMarksRole).toInt(), cellMarks);
    QCOMPARE(m.data(at, WeekModel::ShiftMarksRole).toList(), shiftMarks);
    const QString tip = m.data(at, Qt::ToolTipRole).toString();
    // An empty reason checks that neither time-off nor rule text leaked into the tooltip.
    if (reason.isEmpty())
        QVERIFY2(!tip.contains(QStringLiteral("Time off")) && !tip.contains(QStringLiteral("rule")), qPrintable(tip));
    else
        QVERIFY2(tip.contains(reason), qPrintable(tip));
}

// Each history is server 1's earlier shifts. Position 0 in a row means no usual shift is expected.
void TestWeekGrid::usualShift_data()
{
    QTest::addColumn<QList<ShiftSpan>>("history");
    QTest::addColumn<int>("position");
    QTest::addColumn<QTime>("start");
    QTest::addColumn<QTime>("end");
    // Builds a past shift for server 1, dayOffset days from kMon, with an explicit position id.
    auto at = [](int id, int position, int dayOffset, QTime from, QTime to) {
        ShiftSpan s = span(id, 1, kMon.addDays(dayOffset), from, to);
        s.positionId = position;
        return s;
    };
    QTest::newRow("nothing worked") << QList<ShiftSpan>{} << 0 << QTime() << QTime();
    // Host 9–17 occurs twice, on days -14 and -7. It wins over the single Cook shift on day -1,
    // even though that one is the most recent.
    QTest::newRow("most often beats last used")
        << QList<ShiftSpan>{at(1, 1, -14, QTime(9, 0), QTime(17, 0)), at(2, 1, -7, QTime(9, 0), QTime(17, 0)),
                            at(3, 2, -1, QTime(16, 0), QTime(22, 0))}
        << 1 << QTime(9, 0) << QTime(17, 0);
    // Every combination occurs once, so the most recent by date wins: position 2 from 16:00 to
    // 22:00 on day -1.
    QTest::newRow("among equals the last used")
        << QList<ShiftSpan>{at(3, 2, -1, QTime(16, 0), QTime(22, 0)), at(1, 1, -14, QTime(9, 0), QTime(17, 0)),
                            at(2, 2, -3, QTime(11, 0), QTime(19, 30))}
        << 2 << QTime(16, 0) << QTime(22, 0);
    // Equal times in different positions are separate combinations. Position 2 counts 2 against
    // position 1's 1.
    QTest::newRow("same times, other position counts apart")
        << QList<ShiftSpan>{at(1, 1, -14, QTime(9, 0), QTime(17, 0)), at(2, 2, -7, QTime(9, 0), QTime(17, 0)),
                            at(3, 2, -6, QTime(9, 0), QTime(17, 0))}
        << 2 << QTime(9, 0) << QTime(17, 0);
}

void TestWeekGrid::usualShift()
{
    QFETCH(QList<ShiftSpan>, history);
    QFETCH(int, position);
    QFETCH(QTime, start);
    QFETCH(QTime, end);
    // An empty history gives an empty optional, and the test checks only that.
    const std::optional<Planning::UsualShift> got = Planning::usualShift(history);
    if (position == 0) {
        QVERIFY(!got);
        return;
    }
    QVERIFY(got);
    QCOMPARE(*got, (Planning::UsualShift{position, start, end}));
}

// Rows above totalRow are the employees. After narrowing the window, each cell's laid-out shift
// blocks must end inside the cell.
void TestWeekGrid::everyActiveEmployeeHasARow()
{
    Workspace ws;
    ws.openWeek();
    QStringList names;
    for (int r = 0; r < ws.model->totalRow(); ++r)
        names << ws.model->data(ws.model->index(r, 0)).toString();
    // Bea (active, no shift) has a row; Ivo (not active) has none
    QCOMPARE(names, (QStringList{QStringLiteral("Ann Adams"), QStringLiteral("Bea Brown"), kZoe + u' ' + kOBrien, kLukaszName}));
    QVERIFY(ws.model->data(ws.cell(4, kMon), WeekModel::OffRole).toBool());
    QCOMPARE(ws.model->data(ws.model->index(ws.model->headsRow(), 1)).toString(), QStringLiteral("2"));
    // rows fit their contents wrapped to the columns' width: nothing is cut off
    TWeekView* view = ws.window.WeekView;
    // Shrinking the window narrows the columns, so the shift text wraps onto more lines and the
    // rows must grow to fit.
    ws.window.resize(700, 500);
    for (int r = 0; r < ws.model->totalRow(); ++r)
        for (int d = 0; d < 7; ++d) {
            const QModelIndex at = ws.model->index(r, ws.model->dayColumn(d));
            // Waits, while events are processed, until the row has been laid out with a nonzero
            // height, then measures it.
            QTRY_VERIFY(view->visualRect(at).height() > 0);
            const QRect cell = view->visualRect(at);
            const QList<QRect> blocks = WeekDelegate::blocks(view->font(), cell, at);
            // A cell with no shift has no blocks. For the rest, the failure message lists the
            // cell's compact lines joined by '|'.
            if (!blocks.isEmpty())
                QTRY_VERIFY2(blocks.last().bottom() <= view->visualRect(at).bottom(),
                             qPrintable(at.data(WeekModel::CompactLinesRole).toStringList().join(u'|')));
        }
    // The recorded message boxes must contain no error from the whole run.
    QVERIFY2(ws.boxes.errors().isEmpty(), qPrintable(ws.boxes.errors().join(u'\n')));
}

// Past shifts are stored under scheduler 7 before openWeek, so the window sees them when it loads.
// Host 9–17 twice beats Cook once, so the dialog should open on Host from 09:00 to 17:00.
void TestWeekGrid::doubleClickEmptyCellPrefillsTheDialog()
{
    Workspace ws;
    // Zoë worked Host 9-5 twice in the weeks before, Cook 4-10 PM once
    for (const auto& [id, offset, from, to, position] : {std::tuple{31, -14, "09:00", "17:00", 1},
                                                          {32, -7, "09:00", "17:00", 1},
                                                          {33, -3, "16:00", "22:00", 2}}) {
        const QDate d = kMon.addDays(offset);
        ws.db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULEID, SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, "
                                  "SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (%1, 7, 1, %2, %3, %4, "
                                  "%5, 0, 10, 8)")
                       .arg(id)
                       .arg(position)
                       .arg(SqlText::quotedDateTime(QDateTime(d, QTime::fromString(QString::fromLatin1(from)), Qt::UTC)),
                            SqlText::quotedDateTime(QDateTime(d, QTime::fromString(QString::fromLatin1(to)), Qt::UTC)),
                            SqlText::quotedDate(d)));
    }
    ws.openWeek();
    QString title, position, rate;
    QTime start, end;
    // A queued handler that receives the next modal dialog, treats it as the add-shift dialog,
    // reads its prefilled fields and confirms with lblAddClick.
    ws.boxes.modals.push_back([&](QDialog& d) {
        auto& dialog = static_cast<TfrmAddShift&>(d);
        title = dialog.windowTitle();
        position = dialog.cboPositions->currentText();
        start = dialog.dpStart->time();
        end = dialog.dpEnd->time();
        rate = dialog.meRate->text();
        dialog.lblAddClick();
    });
    const int steps = ws.window.UndoStack->count();
    TWeekView* view = ws.window.WeekView;
    const QModelIndex wednesday = ws.cell(1, kMon.addDays(2));
    const QPoint at = view->visualRect(wednesday).center();
    // A single click first makes Wednesday the current cell; the double click then opens the
    // dialog for it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(title, QStringLiteral("Add Shift for ") + kZoe + u' ' + kOBrien);
    QCOMPARE(position, QStringLiteral("Host"));
    QCOMPARE(start, QTime(9, 0));
    QCOMPARE(end, QTime(17, 0));
    QVERIFY2(rate.contains(QStringLiteral("12.50")), qPrintable(rate));
    // Wednesday is 03/11/2026 in the database's date text. On failure, the message shows every
    // message box text and every stored shift.
    QVERIFY2(ws.shifts(QStringLiteral("SCHEDULEDATE = '03/11/2026'")) == QStringList{QStringLiteral("1 2026-03-11 09:00-17:00")},
             qPrintable(ws.boxes.texts().join(u'\n') + u'\n' + ws.shifts().join(u'\n')));
    QCOMPARE(ws.window.UndoStack->count(), steps + 1);
    // the grid shows it, still on the week tab
    QCOMPARE(ws.window.tabDayWeek->currentIndex(), 1);
    // The cell stops being a day off once the new shift is saved and shown.
    QVERIFY(!ws.model->data(ws.cell(1, kMon.addDays(2)), WeekModel::OffRole).toBool());
    // Undoing the single step deletes the added shift again.
    ws.window.actUndo->trigger();
    QVERIFY(ws.shifts(QStringLiteral("SCHEDULEDATE = '03/11/2026'")).isEmpty());
    QVERIFY2(ws.boxes.errors().isEmpty(), qPrintable(ws.boxes.errors().join(u'\n')));
}

void TestWeekGrid::dragIsOneCheckedUndoStep_data()
{
    QTest::addColumn<int>("fromServer");
    QTest::addColumn<int>("fromDay");
    QTest::addColumn<int>("toServer");
    QTest::addColumn<int>("toDay");
    QTest::addColumn<QString>("moved");
    QTest::addColumn<QString>("notice");
    // Dragging server 1's Tuesday shift (16:00–22:00) onto Thursday keeps its times and changes
    // its date. No notice is expected.
    QTest::newRow("another day") << 1 << 1 << 1 << 3 << QStringLiteral("1 2026-03-12 16:00-22:00") << QString();
    QTest::newRow("another employee and day") << 1 << 1 << 4 << 2 << QStringLiteral("4 2026-03-11 16:00-22:00") << QString();
    // Server 2's Monday 10:30–15:00 dropped on server 1's Monday overlaps a shift from another
    // schedule, so a double-booking notice is expected.
    QTest::newRow("onto a double booking") << 2 << 0 << 1 << 0 << QStringLiteral("1 2026-03-09 10:30-15:00")
                                           << kZoe + u' ' + kOBrien + QStringLiteral(" is now double booked: also on");
}

void TestWeekGrid::dragIsOneCheckedUndoStep()
{
    QFETCH(int, fromServer);
    QFETCH(int, fromDay);
    QFETCH(int, toServer);
    QFETCH(int, toDay);
    QFETCH(QString, moved);
    QFETCH(QString, notice);
    Workspace ws;
    ws.openWeek();
    const QStringList before = ws.shifts();
    TWeekView* view = ws.window.WeekView;
    const QModelIndex from = ws.cell(fromServer, kMon.addDays(fromDay));
    const QModelIndex to = ws.cell(toServer, kMon.addDays(toDay));
    // The first shift id in the source cell is the one the drag should carry. A 0 would mean the
    // cell is empty.
    const qint64 id = from.data(WeekModel::ShiftIdsRole).toList().value(0).toLongLong();
    QVERIFY(id != 0);
    const QRect fromRect = view->visualRect(from);
    const QPoint press(fromRect.left() + 12, fromRect.top() + 8);
    const QPoint drop = view->visualRect(to).center();
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, press);
    for (const QPoint p : {press + QPoint(10, 0), drop}) {
        // The move events are built by hand, so that each carries LeftButton as held. One step
        // lands near the press and the next at the drop point.
        QMouseEvent move(QEvent::MouseMove, p, view->viewport()->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(view->viewport(), &move);
    }
    // Steps are counted after the moves and before the release, so exactly one undo step must come
    // from the drop.
    const int steps = ws.window.UndoStack->count();
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, drop);
    QCOMPARE(ws.window.UndoStack->count(), steps + 1);
    QVERIFY2(ws.shifts(QStringLiteral("SCHEDULEID = ") + QString::number(id)) == QStringList{moved},
             qPrintable(ws.shifts().join(u'\n')));
    // The number of shifts is unchanged, so the drop moved the shift and did not copy it.
    QCOMPARE(ws.shifts().size(), before.size());
    if (notice.isEmpty())
        QCOMPARE(view->notice(), QString());
    else
        QVERIFY2(view->notice().startsWith(notice), qPrintable(view->notice()));
    // the moved shift is in its new cell, and one undo puts it back
    QVERIFY(ws.cell(toServer, kMon.addDays(toDay)).data(WeekModel::ShiftIdsRole).toList().contains(id));
    ws.window.actUndo->trigger();
    QCOMPARE(ws.shifts(), before);

    // a shift changed elsewhere since the grid showed it is not moved
    ws.window.actRedo->trigger();
    ws.window.actUndo->trigger();
    ws.db.exec(QStringLiteral("UPDATE SCHEDULE SET SCHEDULEEND = DATEADD(1 MINUTE TO SCHEDULEEND) WHERE SCHEDULEID = ")
               + QString::number(id));
    const QStringList changed = ws.shifts();
    // The signal is emitted directly, so the move is asked for without any mouse input. Because
    // the stored row no longer matches what the grid showed, nothing changes and one error box is
    // recorded.
    emit view->moveShiftAsked(id, toServer, kMon.addDays(toDay));
    QCOMPARE(ws.shifts(), changed);
    QCOMPARE(ws.boxes.errors().size(), 1);
}

void TestWeekGrid::pasteIsOneUndoStep()
{
    Workspace ws;
    // Zoë has two shifts on Monday
    ws.db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULEID, SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, "
                              "SCHEDULEEND, SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (40, 7, 1, 2, "
                              "'03/09/2026 18:00:00', '03/09/2026 23:30:00', '03/09/2026', 1, 15, 5.5)"));
    ws.openWeek();
    TWeekView* view = ws.window.WeekView;
    view->setFocus();
    view->setCurrentIndex(ws.cell(1, kMon));
    // Ctrl+C puts both shifts in the shared clipboard. It also puts text on the system clipboard
    // that names the position.
    ws.key(Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(Planning::ShiftClipboard::shared().shifts().size(), 2);
    QVERIFY(QApplication::clipboard()->text().contains(QStringLiteral("Host")));
    // onto Bea's Thursday: the times kept, her rates, the closing flag kept
    view->setCurrentIndex(ws.cell(4, kMon.addDays(3)));
    const int steps = ws.window.UndoStack->count();
    // The paste lands on Thursday for server 4. The times are kept on the new date, the rate comes
    // from server 4's own rates (14 rather than the copied 15), and the closing flag and hours are
    // copied. All of it is one undo step.
    ws.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ws.window.UndoStack->count(), steps + 1);
    const QString bea = QStringLiteral("SERVERID = 4");
    QCOMPARE(ws.shifts(bea), (QStringList{QStringLiteral("4 2026-03-12 09:00-17:00"), QStringLiteral("4 2026-03-12 18:00-23:30")}));
    // Ordered by start, row 1 is the pasted 18:00–23:30 shift, whose rate must be server 4's 14.
    QCOMPARE(ws.db.rows(QStringLiteral("SELECT RATE, SCHEDULECLOSE, TOTALHOURS FROM SCHEDULE WHERE SERVERID = 4 ORDER BY SCHEDULESTART"))
                 .at(1)
                 .at(0)
                 .asMoney()
                 .format2(),
             QStringLiteral("14.00"));
    QCOMPARE(ws.db.scalar(QStringLiteral("SELECT SCHEDULECLOSE FROM SCHEDULE WHERE SERVERID = 4 AND POSITIONID = 2")).asInteger(), 1);
    QCOMPARE(ws.db.scalar(QStringLiteral("SELECT TOTALHOURS FROM SCHEDULE WHERE SERVERID = 4 AND POSITIONID = 2")).asMoney().format2(),
             QStringLiteral("5.50"));
    QCOMPARE(ws.cell(4, kMon.addDays(3)).data(WeekModel::ShiftIdsRole).toList().size(), 2);
    // one undo takes both away, one redo brings both back
    ws.window.actUndo->trigger();
    QVERIFY(ws.shifts(bea).isEmpty());
    ws.window.actRedo->trigger();
    QCOMPARE(ws.shifts(bea).size(), 2);
    QVERIFY2(ws.boxes.errors().isEmpty(), qPrintable(ws.boxes.errors().join(u'\n')));
}

void TestWeekGrid::pasteOutsideTheScheduleIsRefused()
{
    Workspace ws;
    ws.openWeek();
    // Zoë's Monday and Tuesday copied, pasted from Sunday on: Tuesday's
    // would land past the schedule's end
    QList<ShiftStore::Shift> rows;
    // Shifts 11 (server 1's Monday) and 13 (server 1's Tuesday) are loaded straight from the store
    // into the clipboard, so the grid's copy is not involved.
    for (const int id : {11, 13})
        rows << *ShiftStore().load(id);
    Planning::ShiftClipboard::shared().set(rows);
    const QStringList before = ws.shifts();
    ws.window.WeekView->setFocus();
    // Pasting at Sunday puts the Monday shift on Sunday and the Tuesday shift one day past it,
    // outside the schedule. The whole paste is refused and nothing is added.
    ws.window.WeekView->setCurrentIndex(ws.cell(4, kMon.addDays(6)));
    ws.key(Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(ws.shifts(), before);
    QCOMPARE(ws.boxes.errors().size(), 1);
    QVERIFY2(ws.boxes.errors().first().startsWith(QStringLiteral("Nothing was added: these shifts would fall outside the schedule")),
             qPrintable(ws.boxes.errors().first()));
}

void TestWeekGrid::keys()
{
    Workspace ws;
    ws.openWeek();
    TWeekView* view = ws.window.WeekView;
    view->setFocus();
    // The arrow keys start from server 1's Monday. Down moves to the next row, so server 2 is
    // listed below server 1.
    view->setCurrentIndex(ws.cell(1, kMon));
    // arrows move the cell in hand
    ws.key(Qt::Key_Right);
    QCOMPARE(view->currentIndex(), ws.cell(1, kMon.addDays(1)));
    ws.key(Qt::Key_Down);
    QCOMPARE(view->currentIndex(), ws.cell(2, kMon.addDays(1)));
    ws.key(Qt::Key_Up);
    ws.key(Qt::Key_Left);
    QCOMPARE(view->currentIndex(), ws.cell(1, kMon));

    // Enter on a shift edits it; on an empty day asks for a new one
    QStringList titles;
    // Two queued handlers that only record the dialog titles. They are used in turn by the dialog
    // opened on the shift and by the one opened on the empty day.
    for (int i = 0; i < 2; ++i)
        ws.boxes.modals.push_back([&](QDialog& d) { titles << d.windowTitle(); });
    ws.key(Qt::Key_Return);
    view->setCurrentIndex(ws.cell(4, kMon));
    ws.key(Qt::Key_Enter);
    QCOMPARE(titles.size(), 2);
    QVERIFY2(titles[0].startsWith(QStringLiteral("Editing ")) && titles[0].contains(QStringLiteral("Host")),
             qPrintable(titles[0]));
    QCOMPARE(titles[1], QStringLiteral("Add Shift for Bea Brown"));

    // Delete asks as the timeline does; No keeps the shift, Yes removes it
    view->setCurrentIndex(ws.cell(1, kMon.addDays(1)));
    const int steps = ws.window.UndoStack->count();
    // The first Delete gets the answer No and the second gets Yes, so shift 13 survives the first
    // key and is gone after the second.
    ws.boxes.answers = {false, true};
    ws.key(Qt::Key_Delete);
    QCOMPARE(ws.db.count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = 13")), 1);
    QVERIFY2(ws.boxes.texts().last().startsWith(QStringLiteral("You are about to delete a Shift from the current Schedule for: ")),
             qPrintable(ws.boxes.texts().last()));
    ws.key(Qt::Key_Delete);
    QCOMPARE(ws.db.count(QStringLiteral("SCHEDULE WHERE SCHEDULEID = 13")), 0);
    QCOMPARE(ws.window.UndoStack->count(), steps + 1);
    // With its only shift deleted, server 1's Tuesday becomes a day off.
    QVERIFY(ws.model->data(ws.cell(1, kMon.addDays(1)), WeekModel::OffRole).toBool());
    // Delete on an empty day does nothing and asks nothing
    const auto asked = ws.boxes.shown.size();
    ws.key(Qt::Key_Delete);
    QCOMPARE(ws.boxes.shown.size(), asked);
    QVERIFY2(ws.boxes.errors().isEmpty(), qPrintable(ws.boxes.errors().join(u'\n')));
}

void TestWeekGrid::screenshots()
{
    // Looked at by hand: QUENDAL_SHOTS names the folder.
    const QString folder = qEnvironmentVariable("QUENDAL_SHOTS");
    // Without the variable the test is skipped, so ordinary runs write no files.
    if (folder.isEmpty())
        QSKIP("QUENDAL_SHOTS names the folder for the screenshots");
    // The demo database is used instead of the sample; the images are saved at the design size and
    // then at 1400x860.
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    TfrmSchedule w;
    w.resize(TfrmSchedule::DesignWidth, TfrmSchedule::DesignHeight);
    w.show();
    w.ccboSchedules->setCurrentIndex(0);
    w.ccboSchedulesChange();
    w.tabDayWeek->setCurrentIndex(1);
    QCoreApplication::processEvents();
    // The folder is created if needed. grab() renders the window, and save returns false if the
    // file cannot be written.
    QDir().mkpath(folder);
    QVERIFY(w.grab().save(folder + QStringLiteral("/week-grid-default-size.png")));
    w.resize(1400, 860);
    QCoreApplication::processEvents();
    QVERIFY(w.grab().save(folder + QStringLiteral("/week-grid-large.png")));
}

QUENDAL_TEST_MAIN(TestWeekGrid)
#include "test_week_grid.moc"
