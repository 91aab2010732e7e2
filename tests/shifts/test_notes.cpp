// Notes on shifts and days: typed in the shift dialog and saved with the
// shift, undone with its change, shown on the bar's balloon, copied with a
// schedule, dropped with it, and read back from every export and the report.

#include "ShiftTestSupport.h"
#include "data/NoteStore.h"
#include "data/ScheduleData.h"
#include "data/Schedules.h"
#include "dialogs/UfrmAddShift.h"
#include "export/ScheduleExport.h"
#include "planning/WeekOverview.h"
#include "report/UrptScheduleMain.h"
#include "support/ReadBack.h"
#include "support/TestMain.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "planning/WeekModel.h"
#include "widgets/WeekView.h"
#include "workspace/UfrmSchedule.h"

#include <QAction>
#include <QHeaderView>
#include <QTabBar>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeEdit>

#include <libical/ical.h>

using namespace ShiftTest;

namespace {

// Drives the schedule workspace and the shift dialog against a fresh demo database, and checks the
// rows in QS_SHIFT_NOTES and QS_DAY_NOTES along with what each screen, export and the report shows
// from them. The members db, messages and w are built by each test, either through
// openTestSchedule or directly, and cleanup releases them after every test. Dialogs and prompts
// that appear during a test are answered by handlers and values queued on messages beforehand. The
// tests then check that every queued handler or value was used and that no error message was
// recorded.
constexpr int TestSchedule = 2;

// Chooses how the dialog test reaches the shift dialog: Create adds a new shift through the
// employee's menu action, and Edit double-clicks the existing bar.
enum class Change { Create, Edit };

// Returns a null QString when the shift has no note row, so a missing note compares equal to the
// QString() used for "no note" in the data rows; only the first column of the first row is read.
QString noteOf(TestDatabase& db, qint64 id)
{
    const auto rows = db.rows(QStringLiteral("SELECT NOTE FROM QS_SHIFT_NOTES WHERE SCHEDULEID = %1").arg(id));
    return rows.empty() ? QString() : rows.front().front().asString();
}

// The notes of a schedule's shifts by employee and start time, so that a
// copy's can be set beside the template's.
QStringList notesByShift(TestDatabase& db, int schedulerId, int daysLater)
{
    QStringList out;
    // The join keeps only noted shifts, and ORDER BY 1, 2 sorts them by employee and then by
    // start, so two lists can be compared item by item; daysLater moves each start, so a template
    // shift at 09:00 on its first day, read with 7, is listed at 09:00 one week later.
    for (const auto& r : db.rows(QStringLiteral("SELECT s.SERVERID, s.SCHEDULESTART, n.NOTE FROM SCHEDULE s JOIN "
                                                "QS_SHIFT_NOTES n ON n.SCHEDULEID = s.SCHEDULEID WHERE s.SCHEDULER_ID = "
                                                "%1 ORDER BY 1, 2")
                                     .arg(schedulerId)))
        out << QStringLiteral("%1|%2|%3").arg(r[0].asString(), r[1].asDateTime().addDays(daysLater).toString(Qt::ISODate),
                                             r[2].asString());
    return out;
}

} // namespace

// Lets QTest::addColumn<Change> and QFETCH carry the enum in the data table.
Q_DECLARE_METATYPE(Change)

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void dialogNoteSavedWithTheShiftAndUndone_data();
    void dialogNoteSavedWithTheShiftAndUndone();
    void deletedShiftComesBackWithItsNote();
    void tooLongDayNoteIsRefusedWithAMessage();
    void copyCarriesTheNotesAndDeleteDropsThem();
    void notesInEveryExportAndTheReport();
    void weekGridShowsNotesAndEditsADayNote();

private:
    // initTestCase points the user-scope INI settings at this temporary directory, so settings
    // written during the run go there.
    QTemporaryDir settings;
    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfrmSchedule> w;
    // Id of the single shift that openTestSchedule inserts, for employee 1 on the first day of
    // schedule 2; it stays zero for tests that do not call it.
    qint64 annHost = 0;

    void openTestSchedule(const QString& annNote);
};

void TestNotes::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
}

// Releases in the reverse of the order openTestSchedule creates things: closed windows and the
// dialog first, then the workspace, the message recorder and the database.
void TestNotes::cleanup()
{
    freeClosedWindows();
    // frmAddShift may be null when no dialog is open, and deleting a null pointer does nothing.
    delete frmAddShift;
    w.reset();
    messages.reset();
    db.reset();
}

// Builds schedule 2, running from 03/07 to 03/09/2026, with one 09:00–17:00 shift for employee 1
// at rate 12.5 and 8 hours, then shows the workspace opened on it; an empty annNote leaves that
// shift with no note row.
void TestNotes::openTestSchedule(const QString& annNote)
{
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    db->exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                            "VALUES (2, 'Test Week', '03/07/2026', '03/09/2026')"));
    db->exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, "
                            "SCHEDULEDATE, SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (2, 1, 1, '03/07/2026 09:00:00', "
                            "'03/07/2026 17:00:00', '03/07/2026', 0, 12.5, 8)"));
    annHost = lastScheduleID(*db);
    if (!annNote.isEmpty())
        db->exec(QStringLiteral("INSERT INTO QS_SHIFT_NOTES (SCHEDULEID, NOTE) VALUES (%1, '%2')").arg(annHost).arg(annNote));
    messages = std::make_unique<RecordingMessages>();
    w = showWorkspace();
    openSchedule(*w, TestSchedule);
}

// Each row gives the change, the note stored before the dialog opens, and the text typed; "note
// changed" types apostrophes so they must survive the save, and "note cleared" types nothing.
void TestNotes::dialogNoteSavedWithTheShiftAndUndone_data()
{
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::newRow("new shift with a note") << Change::Create << QString() << QStringLiteral("Brings the keys");
    QTest::newRow("note added") << Change::Edit << QString() << QStringLiteral("Trains Ben");
    QTest::newRow("note changed") << Change::Edit << QStringLiteral("Early") << QStringLiteral("Late, it's O'Neil's party");
    QTest::newRow("note cleared") << Change::Edit << QStringLiteral("Early") << QString();
}

void TestNotes::dialogNoteSavedWithTheShiftAndUndone()
{
    QFETCH(Change, change);
    QFETCH(QString, before);
    QFETCH(QString, typed);
    openTestSchedule(before);
    QString shown;
    // Runs while the dialog is modal: it records the note the dialog opened with, sets a Server
    // position and an 18:00–23:00 time only for a new shift, replaces the note and clicks Save
    // Changes.
    messages->modals.push_back([&](QDialog& dialog) {
        auto& d = static_cast<TfrmAddShift&>(dialog);
        shown = d.eNote->text();
        if (change == Change::Create) {
            pickPosition(d, QStringLiteral("Server"));
            d.dpStart->setTime(QTime(18, 0));
            d.dpEnd->setTime(QTime(23, 0));
        }
        // Selecting all first makes the typed text replace the old note; when typed is empty no
        // keys are sent, and the Delete below removes the selection, so "Early" becomes empty.
        d.eNote->selectAll();
        QTest::keyClicks(d.eNote, typed.isEmpty() ? QString() : typed);
        if (typed.isEmpty())
            QTest::keyClick(d.eNote, Qt::Key_Delete);
        // Screenshots are taken only when the variable names a folder; the file is named after the
        // data tag with spaces turned to hyphens, for example shift-dialog-note-added.png.
        if (const QString shots = qEnvironmentVariable("QUENDAL_SCREENSHOTS"); !shots.isEmpty())
            d.grab().save(shots + QStringLiteral("/shift-dialog-%1.png").arg(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')));
        QTest::mouseClick(d.lblAdd, Qt::LeftButton);
    });
    // Create works with Ann chosen in the employee list; Edit double-clicks the centre of the
    // rectangle of Ann's existing bar in the planner.
    if (change == Change::Create) {
        chooseEmployee(*w, 1, QStringLiteral("Ann Lee"));
        w->AddShiftforEmployee1->trigger();
    } else {
        QTest::mouseDClick(w->Planner, Qt::LeftButton, {}, w->Planner->itemRect(itemOf(*w, annHost)).center());
    }
    // An empty queue shows the dialog was opened and the handler ran.
    QVERIFY(messages->modals.empty());
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    QCOMPARE(shown, before); // the dialog opens with the shift's note
    const qint64 id = change == Change::Create ? lastScheduleID(*db) : annHost;
    QCOMPARE(noteOf(*db, id), typed);
    // The bar's balloon tells the note.
    TPlannerItem* bar = itemOf(*w, id);
    QVERIFY(bar);
    // The balloon must contain "Note: " followed by the note only when a note was typed; for a
    // cleared note, "Note: " alone must not appear.
    QCOMPARE(w->PlannerItemBalloon(bar).contains(QStringLiteral("Note: ") + typed), !typed.isEmpty());

    // Undoing a created shift must leave no note row for its id; undoing an edit must bring back
    // the earlier note, or no row when there was none.
    QTest::mouseClick(w->lblUndo, Qt::LeftButton);
    if (change == Change::Create)
        QCOMPARE(db->count(QStringLiteral("QS_SHIFT_NOTES WHERE SCHEDULEID = %1").arg(id)), qint64(0));
    else
        QCOMPARE(noteOf(*db, id), before);
    QTest::mouseClick(w->lblRedo, Qt::LeftButton);
    // After redoing a create, the shift is looked up again by the last schedule id instead of
    // reusing id.
    QCOMPARE(noteOf(*db, change == Change::Create ? lastScheduleID(*db) : id), typed);
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
}

void TestNotes::deletedShiftComesBackWithItsNote()
{
    openTestSchedule(QStringLiteral("Opens the doors"));
    // The queued true answers the yes/no question that the Delete key leads to.
    messages->answers.push_back(true);
    w->Planner->setFocus();
    // The keys go to the planner, which shows only this schedule's single shift; Escape, then Tab,
    // then Delete must remove that shift together with its note.
    QTest::keyClick(w->Planner, Qt::Key_Escape);
    QTest::keyClick(w->Planner, Qt::Key_Tab);
    QTest::keyClick(w->Planner, Qt::Key_Delete);
    QCOMPARE(db->count(QStringLiteral("QS_SHIFT_NOTES WHERE SCHEDULEID = %1").arg(annHost)), qint64(0));
    QTest::mouseClick(w->lblUndo, Qt::LeftButton);
    // The returned shift is found by the last schedule id rather than annHost, so the note must
    // come back with the shift wherever it is stored again.
    QCOMPARE(noteOf(*db, lastScheduleID(*db)), QStringLiteral("Opens the doors"));
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
}

void TestNotes::tooLongDayNoteIsRefusedWithAMessage()
{
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    // Works on the first day of the demo schedule 1, which must already hold a day note, since
    // before is read with at().
    const QDate monday = db->scalar(QStringLiteral("SELECT SCHEDULER_START FROM SCHEDULER WHERE SCHEDULER_ID = 1")).asDate();
    const QString before = NoteStore::dayNotesOf(1).at(monday);
    try {
        // A note one character over maxLength must throw, and the message must name the limit.
        NoteStore::setDayNote(1, monday, QString(NoteStore::maxLength + 1, u'x'));
        QFAIL("a note over the length was written");
    } catch (const std::exception& e) {
        QVERIFY(QString::fromUtf8(e.what()).contains(QStringLiteral("at most %1 characters").arg(NoteStore::maxLength)));
    }
    // The refused write must leave the earlier note as it was.
    QCOMPARE(NoteStore::dayNotesOf(1).at(monday), before);
    // Each é is a single QChar, so exactly maxLength of them are accepted and read back at full
    // length.
    NoteStore::setDayNote(1, monday, QString(NoteStore::maxLength, u'\u00e9'));
    QCOMPARE(NoteStore::dayNotesOf(1).at(monday).size(), NoteStore::maxLength);
    // A note of only spaces does not store a blank; it removes the day's entry altogether.
    NoteStore::setDayNote(1, monday, QStringLiteral("  "));
    QVERIFY(!NoteStore::dayNotesOf(1).count(monday));
}

void TestNotes::copyCarriesTheNotesAndDeleteDropsThem()
{
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    const QDate start = db->scalar(QStringLiteral("SELECT SCHEDULER_START FROM SCHEDULER WHERE SCHEDULER_ID = 1")).asDate();
    // The template's notes are read with starts moved 7 days, so they line up with a copy that
    // starts one week later.
    const QStringList templateNotes = notesByShift(*db, 1, 7);
    // At least two noted shifts are needed so the comparison covers more than one shift.
    QVERIFY(templateNotes.size() >= 2);
    const int copy = Schedules::copyFromTemplate(1, QStringLiteral("Next week"), start.addDays(7));
    // An id above 1 shows that the copy is a new schedule and not the template.
    QVERIFY(copy > 1);
    QCOMPARE(notesByShift(*db, copy, 0), templateNotes);
    NoteStore::DayNotes moved;
    // The template's day notes, each moved seven days forward, are what the copy must hold.
    for (const auto& [day, note] : NoteStore::dayNotesOf(1))
        moved[day.addDays(7)] = note;
    QCOMPARE(NoteStore::dayNotesOf(copy), moved);

    // Removing the copy must drop its day notes and its shift notes; the total count only returns
    // to the template's if every remaining shift note is the template's, and the template's notes
    // must be unchanged.
    Schedules::remove(copy);
    QCOMPARE(db->count(QStringLiteral("QS_DAY_NOTES WHERE SCHEDULER_ID = %1").arg(copy)), qint64(0));
    QCOMPARE(db->count(QStringLiteral("QS_SHIFT_NOTES")), qint64(templateNotes.size()));
    QCOMPARE(notesByShift(*db, 1, 7), templateNotes);
}

void TestNotes::notesInEveryExportAndTheReport()
{
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    // All exports below are built from the same shift list of demo schedule 1, which must hold the
    // shift note and, on its start day, the day note.
    const ScheduleShifts s(ScheduleData::shiftsOf(1));
    const QString shiftNote = QStringLiteral("Closes the kitchen");
    const QString dayNote = QStringLiteral("Wine tasting 6 pm, 40 guests");
    auto noted = std::find_if(s.shifts.begin(), s.shifts.end(), [&](const ShiftRecord& r) { return r.note == shiftNote; });
    QVERIFY(noted != s.shifts.end());
    QCOMPARE(s.dayNote(s.start), dayNote);
    QTemporaryDir dir;
    QString error;

    const QString csv = dir.filePath(QStringLiteral("s.csv"));
    ScheduleExport::writeCsv(s, csv);
    // The CSV file is read by Python's csv module and printed as JSON, so quoting is decoded by a
    // reader outside this program; a failure fills error instead.
    const QJsonArray rows = QJsonDocument::fromJson(
                                ReadBack::python(QStringLiteral("import csv, json, sys\n"
                                                                "print(json.dumps(list(csv.reader(open(sys.argv[1], "
                                                                "newline='', encoding='utf-8')))))\n"),
                                                 {csv}, &error)
                                    .toUtf8())
                                .array();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // The heading row's last column must be "Note", and the shift note must appear in that last
    // column of some row.
    QCOMPARE(rows[0].toArray().last().toString(), QStringLiteral("Note"));
    QStringList csvNotes;
    for (const auto& r : rows)
        csvNotes << r.toArray().last().toString();
    QVERIFY(csvNotes.contains(shiftNote));

    const QString xlsx = dir.filePath(QStringLiteral("s.xlsx"));
    ScheduleExport::writeXlsx(s, xlsx);
    // openpyxl prints the heading in K1 on one line, then the non-empty values below it in column
    // K of the Shifts sheet, joined with a bar.
    const QString sheetNotes = ReadBack::python(QStringLiteral("import sys, openpyxl\n"
                                                               "sh = openpyxl.load_workbook(sys.argv[1])['Shifts']\n"
                                                               "print(sh['K1'].value)\n"
                                                               "print('|'.join(str(c.value) for c in sh['K'][1:] if c.value))\n"),
                                                {xlsx}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY2(sheetNotes.startsWith(QStringLiteral("Note\n")), qPrintable(sheetNotes));
    QVERIFY2(sheetNotes.contains(shiftNote), qPrintable(sheetNotes));

    // Builds the calendar for the noted shift's employee; the description of one of its events
    // must be the schedule name, a newline, then the note.
    const QByteArray ics = ScheduleExport::calendar(s, noted->serverId);
    icalcomponent* cal = icalparser_parse_string(ics.constData());
    QVERIFY(cal);
    QStringList descriptions;
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
        descriptions << QString::fromUtf8(icalcomponent_get_description(e));
    // The parsed tree is freed before the check, since a failing QVERIFY2 returns from the test at
    // once.
    icalcomponent_free(cal);
    QVERIFY2(descriptions.contains(s.name + u'\n' + shiftNote), qPrintable(descriptions.join(u'|')));

    const WeekOverview week(s);
    const QString html = dir.filePath(QStringLiteral("w.html"));
    ScheduleExport::writeWeekHtml(week, html);
    const QString htmlText = ReadBack::squeezed(ReadBack::htmlText(html));
    QVERIFY2(htmlText.contains(shiftNote) && htmlText.contains(dayNote), qPrintable(htmlText));
    const QString pdf = dir.filePath(QStringLiteral("w.pdf"));
    ScheduleExport::writeWeekPdf(week, pdf);
    const QString pdfText = ReadBack::squeezed(ReadBack::pdfText(pdf));
    // The day note is squeezed the same way as the PDF text, so both sides compare alike.
    QVERIFY2(pdfText.contains(shiftNote) && pdfText.contains(ReadBack::squeezed(dayNote)), qPrintable(pdfText));

    // The printed schedule: a line under the noted shift, the others as they were.
    TrptScheduleMain report(dmMain->FBDB);
    // The report must have one data row per shift, and exactly two txtNote items across all pages,
    // one of them "Note: " followed by the kitchen note.
    report.ScheduleID = 1;
    report.rpt.generate();
    QCOMPARE(report.rpt.data().rowCount(), int(s.shifts.size()));
    QStringList printed;
    for (int p = 0; p < report.rpt.pageCount(); ++p)
        for (const auto& item : report.rpt.pageItems(p))
            if (item.element == report.txtNote)
                printed << item.text;
    QVERIFY2(printed.size() == 2, qPrintable(printed.join(u'|')));
    QVERIFY2(printed.contains(QStringLiteral("Note: ") + shiftNote), qPrintable(printed.join(u'|')));
}

void TestNotes::weekGridShowsNotesAndEditsADayNote()
{
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    messages = std::make_unique<RecordingMessages>();
    w = showWorkspace();
    openSchedule(*w, 1);
    // Tab index 1 shows the week view; the first day's heading must carry its day note, and the
    // third day's heading, with no note, must have no second line.
    w->tabDayWeek->setCurrentIndex(1);
    WeekModel* model = w->WeekView->weekModel();
    const QDate monday = model->overview().days().front();
    const int mondayColumn = model->dayColumn(0);
    QVERIFY(model->headerData(mondayColumn, Qt::Horizontal).toString().contains(QStringLiteral("Wine tasting")));
    QVERIFY(!model->headerData(model->dayColumn(2), Qt::Horizontal).toString().contains(u'\n'));

    // Dev's Monday shift has a note: marked in its cell, told on hover.
    int dev = -1;
    // Dev's row is the one whose ServerIdRole is 4, found by scanning every row up to totalRow.
    for (int r = 0; r < model->totalRow(); ++r)
        if (model->index(r, 0).data(WeekModel::ServerIdRole).toInt() == 4)
            dev = r;
    QVERIFY(dev >= 0);
    const QModelIndex cell = model->index(dev, mondayColumn);
    // The Monday cell must show the note mark among its shift lines and give the full note in its
    // tooltip.
    QVERIFY(cell.data(WeekModel::ShiftLinesRole).toStringList().join(u'|').contains(WeekModel::noteMark()));
    QVERIFY(cell.data(Qt::ToolTipRole).toString().contains(QStringLiteral("Note: Closes the kitchen")));

    // A double click on Wednesday's heading asks for its note and keeps it.
    messages->inputs.push_back(QStringLiteral("Staff meeting at 3"));
    QHeaderView* header = w->WeekView->horizontalHeader();
    const int wednesday = model->dayColumn(2);
    QTest::mouseDClick(header->viewport(), Qt::LeftButton, {},
                       QPoint(header->sectionViewportPosition(wednesday) + header->sectionSize(wednesday) / 2, 5));
    QVERIFY(messages->inputs.empty());
    // The note must be stored for the first day plus two, and the heading must show it straight
    // away.
    QCOMPARE(NoteStore::dayNotesOf(1).at(monday.addDays(2)), QStringLiteral("Staff meeting at 3"));
    QVERIFY(model->headerData(wednesday, Qt::Horizontal).toString().contains(QStringLiteral("Staff meeting at 3")));
    QVERIFY2(messages->errors().isEmpty(), qPrintable(messages->texts().join(u'|')));
    if (const QString shots = qEnvironmentVariable("QUENDAL_SCREENSHOTS"); !shots.isEmpty()) {
        // Pending events are processed first so the grab shows the updated headings.
        QCoreApplication::processEvents();
        w->grab().save(shots + QStringLiteral("/week-grid-notes.png"));
    }
}

QUENDAL_TEST_MAIN(TestNotes)
#include "test_notes.moc"
