// Every export format written from plain shift records and read back by a
// real reader: Python's csv module, openpyxl, libical, html.parser, pdftotext.

#include "ExportFixture.h"
#include "export/ScheduleExport.h"
#include "planning/WeekOverview.h"
#include "support/ReadBack.h"
#include "support/TestMain.h"

#include <libical/ical.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

using namespace ScheduleExport;

// Qt Test class for the schedule exports: each slot writes one format into the shared temporary
// folder and checks it through an outside reader, not through the writer's own code.
class TestExport : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs these slots in declaration order; a slot ending in _data fills a table, and the
    // slot of the same name without the suffix runs once per row.
    void csvReadBack();
    void csvRowsReconcile_data();
    void csvRowsReconcile();
    void xlsxReadBack();
    void xlsxBudgetSheet();
    void calendarReadBack();
    void calendarsOnePerEmployee();
    void weekHtmlAndPdf();
    void formatFromFileType_data();
    void formatFromFileType();
    void unwritableFileSaysSo();

private:
    // Created once with the test object and shared by every slot, so files such as reconcile.csv
    // are rewritten by each data row rather than kept apart; QTemporaryDir removes it when the
    // object goes.
    QTemporaryDir m_dir;
    // Only joins the name onto the folder; no subfolder is created here.
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

void TestExport::csvReadBack()
{
    const ScheduleShifts s = sampleSchedule();
    writeCsv(s, path(QStringLiteral("shifts.csv")));
    QFile raw(path(QStringLiteral("shifts.csv")));
    QVERIFY(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // The header is compared as raw bytes, which fixes both the column order and the CRLF record
    // ending; the rows below are checked against the same twelve columns.
    QVERIFY(bytes.startsWith("Date,Weekday,Employee Number,Employee,Position,Start,End,Hours,Rate,Cost,Closing,Note\r\n"));
    // a line break in a name does not split its row
    QCOMPARE(bytes.count('\n'), qsizetype(s.shifts.size()) + 1);
    // Five shifts plus the header give six records, so six '\n' and six '\r'; the line break
    // inside Łukasz's last name would make a seventh '\n', so the name has to reach the file with
    // a space there instead.
    QCOMPARE(bytes.count('\r'), qsizetype(s.shifts.size()) + 1);

    QString error;
    // The reader runs with strict=True, so badly quoted fields raise rather than being read
    // leniently; the rows come back as a JSON array of string arrays.
    const QString json = ReadBack::python(
        QStringLiteral("import csv, json, sys\n"
                       "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8'), strict=True))\n"
                       "print(json.dumps(rows))\n"),
        {raw.fileName()}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonArray rows = QJsonDocument::fromJson(json.toUtf8()).array();
    // Index 0 is the header, then the shifts in the same order as s.shifts, which is why row i + 1
    // pairs with shift i.
    QCOMPARE(rows.size(), int(s.shifts.size()) + 1);
    for (int i = 0; i < int(s.shifts.size()); ++i) {
        const ShiftRecord& r = s.shifts[i];
        QStringList got;
        for (const auto& v : rows[i + 1].toArray())
            got << v.toString();
        // Header order: ISO date, full weekday name, server id as employee number, joined name,
        // position, start and end to the minute, then hours, rate and cost to two decimals, Yes/No
        // for closing, and the note, empty in this fixture.
        const QStringList want{r.date.toString(Qt::ISODate), r.date.toString(QStringLiteral("dddd")),
                               QString::number(r.serverId), r.employeeName(), r.position,
                               r.start.toString(QStringLiteral("yyyy-MM-dd HH:mm")),
                               r.end.toString(QStringLiteral("yyyy-MM-dd HH:mm")), r.hours.format2(), r.rate.format2(),
                               r.cost().format2(), r.closing ? QStringLiteral("Yes") : QStringLiteral("No"), r.note};
        QCOMPARE(got, want);
    }
    // the overnight shift ends the next morning
    QCOMPARE(rows[5].toArray()[6].toString(), QStringLiteral("2026-03-16 06:00"));
    // Row 2 is shift 12; its Employee cell is first name, a space and last name with its line
    // break turned into a space, exactly kLukaszName.
    QCOMPARE(rows[2].toArray()[3].toString(), kLukaszName);
}

void TestExport::csvRowsReconcile_data()
{
    QTest::addColumn<QString>("rate"); // empty: none stored
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QStringList>("printed"); // hours, rate, cost as the file has them
    // Cost is worked from the printed, rounded figures: 5.2475 hours print as 5.25 and 10 × 5.25 =
    // 52.50, where 10 × 5.2475 = 52.475 would give 52.48 and fail the reader's check.
    QTest::newRow("hours rounded up") << "10" << "5.2475" << QStringList{"5.25", "10.00", "52.50"};
    // Likewise 12.3456 prints as 12.35, and 12.35 × 8 = 98.80 rather than the 98.76 from the
    // unrounded rate.
    QTest::newRow("rate rounded") << "12.3456" << "8" << QStringList{"8.00", "12.35", "98.80"};
    // 10.25 × 0.30 = 3.075 exactly, so this row checks that a half cent rounds up to 3.08, as
    // ROUND_HALF_UP does in the reader.
    QTest::newRow("cost rounded half up") << "10.25" << "0.3" << QStringList{"0.30", "10.25", "3.08"};
    // A missing figure leaves its cell and the cost empty; the reader then skips the product and
    // prints "6.00||".
    QTest::newRow("no rate") << "" << "6" << QStringList{"6.00", "", ""};
    QTest::newRow("no hours") << "11" << "" << QStringList{"", "11.00", ""};
}

void TestExport::csvRowsReconcile()
{
    QFETCH(QString, rate);
    QFETCH(QString, hours);
    QFETCH(QStringList, printed);
    ScheduleShifts s = sampleSchedule();
    // Only Zoë's first shift is kept, so the reader prints a single line.
    s.shifts.resize(1);
    ShiftRecord& r = s.shifts.front();
    // The has flags, not a zero value, tell the writer a figure is absent; the value is also reset
    // to Decimal4() so nothing from the fixture remains.
    r.hasRate = !rate.isEmpty();
    r.hasHours = !hours.isEmpty();
    r.rate = r.hasRate ? *Decimal4::parse(rate) : Decimal4();
    r.hours = r.hasHours ? *Decimal4::parse(hours) : Decimal4();
    const QString file = path(QStringLiteral("reconcile.csv"));
    writeCsv(s, file);
    // Payroll's own arithmetic on what it reads: rate x hours, to the cent.
    QString error;
    // The script recomputes Rate × Hours, rounded to the cent half up, and asserts it equals the
    // Cost text as printed, then prints Hours|Rate|Cost.
    const QString out = ReadBack::python(
        QStringLiteral("import csv, sys\n"
                       "from decimal import Decimal, ROUND_HALF_UP\n"
                       "rows = list(csv.DictReader(open(sys.argv[1], newline='', encoding='utf-8')))\n"
                       "for r in rows:\n"
                       "    if r['Rate'] and r['Hours']:\n"
                       "        c = (Decimal(r['Rate']) * Decimal(r['Hours'])).quantize(Decimal('0.01'), ROUND_HALF_UP)\n"
                       "        assert str(c) == r['Cost'], (r, c)\n"
                       "    print('|'.join([r['Hours'], r['Rate'], r['Cost']]))\n"),
        {file}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // trimmed drops the newline that print adds.
    QCOMPARE(out.trimmed(), printed.join(u'|'));
}

void TestExport::xlsxReadBack()
{
    const ScheduleShifts s = sampleSchedule();
    const QString file = path(QStringLiteral("schedule.xlsx"));
    writeXlsx(s, file);
    // Shifts as typed values; the week's totals as formulas, summed here
    // from the shifts sheet the way a spreadsheet would.
    QString error;
    // openpyxl does not compute formulas, so the script evaluates them itself, knowing only "=0",
    // "=G<n>*H<n>" on one row, and SUM over cells or ranges, read from Shifts when prefixed
    // "Shifts!" and from Week otherwise; other formula shapes come back null and fail. bool is
    // tested before number because Python's bool is a kind of int.
    const QString json = ReadBack::python(QStringLiteral(R"PY(
import json, re, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
sh, wk = wb['Shifts'], wb['Week']
def cell(v):
    if isinstance(v, str) and v.startswith('='): return ['formula', total(v)]
    if isinstance(v, datetime.datetime): return ['datetime', v.isoformat()]
    if isinstance(v, bool): return ['bool', v]
    if isinstance(v, (int, float)): return ['number', v]
    return ['text', v]
def total(formula):
    if not isinstance(formula, str) or not formula.startswith('='): return None
    body = formula[1:]
    if body == '0': return 0.0
    m = re.fullmatch(r'G(\d+)\*H(\d+)', body)
    if m:
        assert m.group(1) == m.group(2), body
        return sh['G' + m.group(1)].value * sh['H' + m.group(1)].value
    m = re.fullmatch(r'SUM\((.*)\)', body)
    if not m: return None
    result = 0.0
    for part in m.group(1).split(','):
        sheet = sh if part.startswith('Shifts!') else wk
        ref = part.split('!')[-1]
        for row in sheet[ref] if ':' in ref else ((sheet[ref],),):
            for c in row:
                v = c.value
                result += total(v) if isinstance(v, str) and v.startswith('=') else (v or 0)
    return result
setup = wk.page_setup
out = {'sheets': wb.sheetnames,
       'print': [setup.orientation, 1 if setup.fitToWidth is None else setup.fitToWidth, setup.fitToHeight, wk.sheet_properties.pageSetUpPr.fitToPage],
       'shifts': [[cell(c.value) for c in row] for row in sh.iter_rows()],
       'week': [[c.value if not (isinstance(c.value, str) and c.value.startswith('=')) else ['formula', total(c.value)]
                 for c in row] for row in wk.iter_rows()]}
print(json.dumps(out))
)PY"),
                                          {file}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonObject book = QJsonDocument::fromJson(json.toUtf8()).object();
    QCOMPARE(book[QStringLiteral("sheets")].toArray().toVariantList(), (QVariantList{"Shifts", "Week", "Budget"}));

    const QJsonArray shifts = book[QStringLiteral("shifts")].toArray();
    // A header plus one row per shift in fixture order, so index 2 is Łukasz's shift 12.
    QCOMPARE(shifts.size(), 6);
    const QJsonArray lukasz = shifts[2].toArray();
    // Unlike the CSV there is no employee-number column: date, weekday, employee, position, start,
    // end, hours in G, rate in H, cost, closing; the date is a real datetime at midnight.
    QCOMPARE(lukasz[0].toArray().toVariantList(), (QVariantList{"datetime", "2026-03-09T00:00:00"}));
    QCOMPARE(lukasz[1].toArray()[1].toString(), QStringLiteral("Monday"));
    QCOMPARE(lukasz[2].toArray()[1].toString(), kLukaszName);
    QCOMPARE(lukasz[3].toArray()[1].toString(), kCook);
    QCOMPARE(lukasz[4].toArray().toVariantList(), (QVariantList{"datetime", "2026-03-09T10:30:00"}));
    QCOMPARE(lukasz[6].toArray().toVariantList(), (QVariantList{"number", 4.5}));
    QCOMPARE(lukasz[7].toArray().toVariantList(), (QVariantList{"number", 15}));
    // the cost a formula of the row's rate and hours
    QCOMPARE(lukasz[8].toArray().toVariantList(), (QVariantList{"formula", 67.5}));
    // the closing flag as every other format writes it
    QCOMPARE(lukasz[9].toArray().toVariantList(), (QVariantList{"text", "No"}));
    // Row 5 is Ann's overnight shift; its end, column 5, falls on the 16th.
    QCOMPARE(shifts[5].toArray()[5].toArray().toVariantList(), (QVariantList{"datetime", "2026-03-16T06:00:00"}));
    QCOMPARE(shifts[5].toArray()[9].toArray().toVariantList(), (QVariantList{"text", "Yes"}));
    // the week prints landscape, all days on one page width
    QCOMPARE(book[QStringLiteral("print")].toArray().toVariantList(), (QVariantList{"landscape", 1, 0, true}));
    // Zoë's name keeps its quotes and the comma of the last name, joined by one space.
    QCOMPARE(shifts[1].toArray()[2].toArray()[1].toString(), kZoe + u' ' + kOBrien);

    // Week: header, three employees, total hours, total cost.
    const QJsonArray week = book[QStringLiteral("week")].toArray();
    QCOMPARE(week.size(), 6);
    // Columns 1 to 7 are Monday to Sunday, then hours in 8 and cost in 9.
    QCOMPARE(week[0].toArray()[1].toString(), QStringLiteral("Mon 3/9/2026"));
    QCOMPARE(week[0].toArray()[8].toString(), QStringLiteral("Hrs."));
    struct Want {
        QString name;
        double hours, cost;
    };
    // Zoë works 8 + 6 + 4 = 18 hours costing 8 × 12.50 + 6 × 15 + 4 × 12.50 = 240; Ann 8 × 10.25 =
    // 82; Łukasz 4.5 × 15 = 67.5.
    const Want want[] = {{QStringLiteral("Ann Adams"), 8, 82}, {kZoe + u' ' + kOBrien, 18, 240},
                         {kLukaszName, 4.5, 67.5}};
    for (int i = 0; i < 3; ++i) {
        const QJsonArray row = week[i + 1].toArray();
        QCOMPARE(row[0].toString(), want[i].name);
        QCOMPARE(row[8].toArray().toVariantList(), (QVariantList{"formula", want[i].hours}));
        QCOMPARE(row[9].toArray().toVariantList(), (QVariantList{"formula", want[i].cost}));
    }
    // Row 2 is Zoë; her Sunday cell shows 12-hour times and the position.
    QVERIFY(week[2].toArray()[7].toString().contains(QStringLiteral("8:00 AM - 12:00 PM Host")));
    // Monday is Zoë's 8 hours plus Łukasz's 4.5; its cost is 100 + 67.5.
    QCOMPARE(week[4].toArray()[1].toArray().toVariantList(), (QVariantList{"formula", 12.5})); // Monday's hours
    QCOMPARE(week[5].toArray()[1].toArray().toVariantList(), (QVariantList{"formula", 167.5})); // and cost
    // A day without shifts still holds a formula, which evaluates to 0.
    QCOMPARE(week[4].toArray()[3].toArray().toVariantList(), (QVariantList{"formula", 0})); // Wednesday
    // Week totals: 8 + 18 + 4.5 = 30.5 hours and 82 + 240 + 67.5 = 389.5.
    QCOMPARE(week[4].toArray()[8].toArray().toVariantList(), (QVariantList{"formula", 30.5}));
    QCOMPARE(week[5].toArray()[9].toArray().toVariantList(), (QVariantList{"formula", 389.5}));
}

void TestExport::xlsxBudgetSheet()
{
    // Monday sells 1000.00, Tuesday has no figure, Wednesday sells nothing;
    // two of Zoë's Monday hours are overtime at time and a half.
    ScheduleShifts s = sampleSchedule();
    // fromRaw counts ten-thousandths, so 1000 * 10000 is 1000.00; Wednesday has an entry of zero,
    // while Tuesday has none at all.
    s.sales = {{QDate(2026, 3, 9), Decimal4::fromRaw(1000 * 10000)}, {QDate(2026, 3, 11), Decimal4()}};
    s.shifts[0].overtimeHours = Decimal4::fromRaw(2 * 10000);
    // 375000 raw is 37.50, that is 2 hours × 12.50 × 1.5.
    s.shifts[0].overtimeCost = Decimal4::fromRaw(375000);
    const QString file = path(QStringLiteral("budget.xlsx"));
    writeXlsx(s, file);
    // The formulas as written, and the values a spreadsheet shows for them.
    QString error;
    // The book is loaded twice: for formula text, and with data_only=True, which returns values
    // cached in the file, so the writer must store a computed result with each formula.
    const QString json = ReadBack::python(QStringLiteral(R"PY(
import json, sys, datetime, openpyxl
f = openpyxl.load_workbook(sys.argv[1])['Budget']
v = openpyxl.load_workbook(sys.argv[1], data_only=True)['Budget']
def plain(x):
    return x.isoformat() if isinstance(x, datetime.datetime) else x
print(json.dumps({'formulas': [[plain(c.value) for c in row] for row in f.iter_rows()],
                  'values': [[plain(c.value) for c in row] for row in v.iter_rows()]}))
)PY"),
                                          {file}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonObject book = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonArray formulas = book[QStringLiteral("formulas")].toArray();
    const QJsonArray values = book[QStringLiteral("values")].toArray();
    // Header, seven days Monday to Sunday, and a total row.
    QCOMPARE(formulas.size(), 1 + 7 + 1);
    QCOMPARE(formulas[0].toArray().toVariantList(),
             (QVariantList{"Date", "Weekday", "Sales", "Regular cost", "Overtime hours", "Overtime cost", "Labour cost",
                           "Labour %"}));
    const QJsonArray monday = values[1].toArray();
    QCOMPARE(monday[0].toString(), QStringLiteral("2026-03-09T00:00:00"));
    QCOMPARE(monday[2].toDouble(), 1000.0);
    // Monday's 167.50 less two overtime hours at 12.50 gives 167.5 − 25 = 142.5; labour cost is
    // 142.5 + 37.5 = 180, and 180 / 1000 = 0.18.
    QCOMPARE(monday[3].toDouble(), 142.5);
    QCOMPARE(monday[4].toDouble(), 2.0);
    QCOMPARE(monday[5].toDouble(), 37.5);
    QCOMPARE(monday[6].toDouble(), 180.0);
    QCOMPARE(monday[7].toDouble(), 0.18);
    QCOMPARE(formulas[1].toArray()[6].toString(), QStringLiteral("=D2+F2"));
    // N() turns a blank or text sales cell into 0, so a day without a figure falls to the dash
    // instead of a division error.
    QCOMPARE(formulas[1].toArray()[7].toString(), QStringLiteral("=IF(N(C2)>0,G2/C2,\"—\")"));
    // No figure, or sales of nothing: a dash, never 0 % or an error.
    QVERIFY(values[2].toArray()[2].isNull());
    // Row 2 is Tuesday with no figure; row 3 is Wednesday with sales of zero.
    QCOMPARE(values[2].toArray()[7].toString(), QStringLiteral("—"));
    QCOMPARE(values[3].toArray()[7].toString(), QStringLiteral("—"));
    // The totals: sums, and the share of the days that have sales.
    const QJsonArray total = values[8].toArray();
    QCOMPARE(total[0].toString(), QStringLiteral("Total"));
    QCOMPARE(formulas[8].toArray()[6].toString(), QStringLiteral("=SUM(G2:G8)"));
    // The week's 389.50 with Monday's overtime swapped in: 389.5 − 25 + 37.5 = 402.
    QCOMPARE(total[6].toDouble(), 389.5 - 25 + 37.5);
    // Only Monday has sales above zero, so the share is 180 / 1000 again.
    QCOMPARE(total[7].toDouble(), 0.18);
    QVERIFY(formulas[8].toArray()[7].toString().startsWith(QStringLiteral("=IF(SUM(C2:C8)>0,SUMIF(")));
}

namespace {

// Times stay as libical structs so their zone and UTC flag can be inspected.
struct Event {
    QString summary, description;
    icaltimetype start, end;
};

// The events of a calendar as libical's parser reads them.
std::vector<Event> parseCalendar(const QByteArray& text, bool* ok)
{
    std::vector<Event> out;
    icalcomponent* cal = icalparser_parse_string(text.constData());
    *ok = cal && icalcomponent_isa(cal) == ICAL_VCALENDAR_COMPONENT;
    if (!cal)
        return out;
    // Events are collected in file order, which the tests match against fixture order.
    for (icalcomponent* e = icalcomponent_get_first_component(cal, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(cal, ICAL_VEVENT_COMPONENT))
        out.push_back({QString::fromUtf8(icalcomponent_get_summary(e)),
                       QString::fromUtf8(icalcomponent_get_description(e)), icalcomponent_get_dtstart(e),
                       icalcomponent_get_dtend(e)});
    // Summary and description were already copied into QStrings, so nothing refers to the tree
    // once it is freed.
    icalcomponent_free(cal);
    return out;
}

// Takes the fields as they stand and labels them UTC, ignoring any zone, so times compare with the
// fixture's UTC values by wall clock alone.
QDateTime wallClock(const icaltimetype& t)
{
    return QDateTime(QDate(t.year, t.month, t.day), QTime(t.hour, t.minute, t.second), Qt::UTC);
}

} // namespace

void TestExport::calendarReadBack()
{
    const ScheduleShifts s = sampleSchedule();
    // Server 1 is Zoë, with shifts 11, 13 and 15.
    const QByteArray text = calendar(s, 1);
    QVERIFY(text.contains("VERSION:2.0"));
    QVERIFY(!text.contains("TZID")); // no zone invented
    bool ok = false;
    const std::vector<Event> events = parseCalendar(text, &ok);
    QVERIFY(ok);
    QCOMPARE(events.size(), size_t(3));
    // who as well as what, for a calendar shared by several
    const QString zoeName = kZoe + u' ' + kOBrien;
    const QStringList positions{zoeName + QStringLiteral(" - Host"), zoeName + QStringLiteral(" - ") + kCook,
                                zoeName + QStringLiteral(" - Host")};
    // Her fixture shifts, in the order her events must appear.
    const std::vector<const ShiftRecord*> zoe{&s.shifts[0], &s.shifts[2], &s.shifts[3]};
    for (size_t i = 0; i < events.size(); ++i) {
        QCOMPARE(events[i].summary, positions[int(i)]);
        QCOMPARE(events[i].description, kScheduleName);
        QVERIFY(!icaltime_is_utc(events[i].start) && events[i].start.zone == nullptr); // floating
        QCOMPARE(wallClock(events[i].start), zoe[i]->start);
        QCOMPARE(wallClock(events[i].end), zoe[i]->end);
    }
    // the overnight shift of another employee ends the next morning
    const std::vector<Event> ann = parseCalendar(calendar(s, 3), &ok);
    QCOMPARE(ann.size(), size_t(1));
    QCOMPARE(wallClock(ann[0].end), QDateTime(QDate(2026, 3, 16), QTime(6, 0), Qt::UTC));
}

void TestExport::calendarsOnePerEmployee()
{
    const ScheduleShifts s = sampleSchedule();
    QDir folder(m_dir.filePath(QStringLiteral("ics")));
    QVERIFY(folder.mkpath(QStringLiteral(".")));
    ScheduleShifts withGone = s;
    ShiftRecord gone = s.shifts.front();
    gone.serverId = 404;
    gone.employeeOnFile = false;
    // The file list is planned from withGone, but the calendars are written from s.
    withGone.shifts.push_back(gone);
    // nobody to hand the calendar of an employee no longer on file to
    const QStringList files = writeCalendars(s, calendarFiles(withGone, folder.path(), QStringLiteral("March")));
    QStringList names;
    for (const QString& f : files)
        names << QFileInfo(f).fileName();
    // Double quotes become underscores while other characters stay, and a name ending in a period
    // yields "..ics"; server 404 gets no file.
    QCOMPARE(names, (QStringList{QStringLiteral("March - Zo\u00eb _Zed_ O'Brien, Jr..ics"),
                                 QStringLiteral("March - ") + kLukaszName + QStringLiteral(".ics"),
                                 QStringLiteral("March - Ann Adams.ics")}));
    // Events per file: Zoë 3, Łukasz 1, Ann 1.
    const int counts[] = {3, 1, 1};
    for (int i = 0; i < files.size(); ++i) {
        QFile f(files[i]);
        QVERIFY(f.open(QIODevice::ReadOnly));
        bool ok = false;
        QCOMPARE(parseCalendar(f.readAll(), &ok).size(), size_t(counts[i]));
        QVERIFY(ok);
    }
}

void TestExport::weekHtmlAndPdf()
{
    const WeekOverview week(sampleSchedule());
    const QString html = path(QStringLiteral("week.html"));
    const QString pdf = path(QStringLiteral("week.pdf"));
    writeWeekHtml(week, html);
    writeWeekPdf(week, pdf);
    // The same squeezing is applied to the read-back text and to each expected string, so both are
    // compared in one form.
    const QString htmlText = ReadBack::squeezed(ReadBack::htmlText(html));
    const QString pdfText = ReadBack::squeezed(ReadBack::pdfText(pdf));
    // The schedule's and Łukasz's names carry line breaks, Zoë's and the cook position carry
    // quotes; all must survive both formats.
    for (const QString& name : {kZoe + u' ' + kOBrien, kLukaszName, kScheduleName, kCook}) {
        QVERIFY2(htmlText.contains(ReadBack::squeezed(name)), qPrintable(name));
        QVERIFY2(pdfText.contains(ReadBack::squeezed(name)), qPrintable(name + u'\n' + pdfText));
    }
    for (const QString& text : {htmlText, pdfText}) {
        QVERIFY(text.contains(QStringLiteral("Sun 3/15/2026")));
        // The week's total cost, as in the workbook.
        QVERIFY(text.contains(QStringLiteral("389.50")));
        QVERIFY(text.contains(QStringLiteral("10:00 PM - 6:00 AM Host")));
    }
    QCOMPARE(ReadBack::pdfAuthor(pdf), QStringLiteral("QuendalScheduler QuendalPOS"));
    QString size;
    const QString info = ReadBack::run(QStringLiteral("pdfinfo"), {pdf});
    // Letter is 8.5 × 11 inches; at 72 points per inch, landscape is 11 × 72 = 792 by 8.5 × 72 =
    // 612.
    QVERIFY2(info.contains(QStringLiteral("792 x 612")), qPrintable(info)); // landscape Letter
}

void TestExport::formatFromFileType_data()
{
    QTest::addColumn<int>("filter"); // index into fileTypes(), -1 for none of ours
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("format");
    // The rows imply fileTypes() order: 0 workbook, 1 CSV, 2 calendars per employee, 3 one
    // calendar, 4 HTML, 5 PDF; Format values index the same list.
    QTest::newRow("xlsx") << 0 << "a.xlsx" << int(Format::Xlsx);
    QTest::newRow("typed suffix wins over the filter") << 0 << "week.csv" << int(Format::Csv);
    QTest::newRow("typed suffix wins, other way") << 1 << "a.xlsx" << int(Format::Xlsx);
    // A suffix of none of these types falls back to the filter's format.
    QTest::newRow("suffix of no type of ours") << 1 << "a.txt" << int(Format::Csv);
    QTest::newRow("one calendar keeps its filter") << 3 << "a.ics" << int(Format::CalendarOneEmployee);
    // A typed .ics under a non-calendar filter picks the per-employee calendars; only the
    // one-calendar filter keeps a single calendar.
    QTest::newRow("calendar typed, workbook chosen") << 0 << "a.ics" << int(Format::CalendarsPerEmployee);
    QTest::newRow("calendars") << 2 << "a.ics" << int(Format::CalendarsPerEmployee);
    QTest::newRow("one calendar") << 3 << "a.ics" << int(Format::CalendarOneEmployee);
    QTest::newRow("html") << 4 << "a" << int(Format::WeekHtml);
    QTest::newRow("pdf") << 5 << "a.pdf" << int(Format::WeekPdf);
    // Without a filter the suffix decides, ignoring case; .htm counts as HTML, and no suffix gives
    // the workbook.
    QTest::newRow("no filter: suffix") << -1 << "a.CSV" << int(Format::Csv);
    QTest::newRow("no filter: htm") << -1 << "a.htm" << int(Format::WeekHtml);
    QTest::newRow("no filter, no suffix") << -1 << "a" << int(Format::Xlsx);
}

void TestExport::formatFromFileType()
{
    QFETCH(int, filter);
    QFETCH(QString, file);
    QFETCH(int, format);
    // -1 stands for a filter not in fileTypes().
    const QString f = filter < 0 ? QStringLiteral("All files (*)") : fileTypes().at(size_t(filter)).filter;
    QCOMPARE(int(formatFor(f, file)), format);
    // a typed suffix of the type stays; anything else gets the type's
    const QString written = pathFor(Format(format), file);
    // The file stays as typed when its suffix matches the format's, ignoring case, or ends in
    // .htm; otherwise the format's suffix is appended, so "a.txt" written as CSV keeps ".txt" and
    // gains a second suffix.
    const QString suffix = fileTypes().at(size_t(format)).suffix;
    QCOMPARE(written, QFileInfo(file).suffix().compare(suffix, Qt::CaseInsensitive) == 0 || file.endsWith(QLatin1String(".htm"))
                          ? file
                          : file + u'.' + suffix);
}

void TestExport::unwritableFileSaysSo()
{
    const ScheduleShifts s = sampleSchedule();
    // None of these folders exist under m_dir.
    const QString file = m_dir.filePath(QStringLiteral("no/such/folder/x"));
    const std::function<void()> writers[] = {
        [&] { writeCsv(s, file + QStringLiteral(".csv")); },
        [&] { writeXlsx(s, file + QStringLiteral(".xlsx")); },
        [&] { writeCalendar(s, 1, file + QStringLiteral(".ics")); },
        [&] { writeWeekHtml(WeekOverview(s), file + QStringLiteral(".html")); },
    };
    // Each writer must throw std::runtime_error with a message starting "Cannot write the file";
    // reaching QFAIL means it returned normally.
    for (const auto& w : writers) {
        try {
            w();
            QFAIL("no error for a file that cannot be written");
        } catch (const std::runtime_error& e) {
            QVERIFY2(QString::fromUtf8(e.what()).startsWith(QStringLiteral("Cannot write the file")), e.what());
        }
    }
}

// The class is declared with Q_OBJECT in this source, so its moc output is included after the
// entry point.
QUENDAL_TEST_MAIN(TestExport)
#include "test_export.moc"
