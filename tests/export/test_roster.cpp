// The printed week as a roster for the wall: the text size for a page of
// staff and for many more, the rows a page holds, no row cut at a page's
// end, the day notes and head counts; proven on the PDF read back.

#include "ExportFixture.h"
#include "report/WeekReport.h"
#include "support/ReadBack.h"
#include "support/TestMain.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const QDate kMonday(2026, 3, 9);

// A week of employees employees, each working five days from 9 AM to
// 5 PM, with a note on Monday and on one of Anna's shifts.
ScheduleShifts staffedWeek(int employees)
{
    ScheduleShifts s;
    s.scheduleId = 7;
    s.name = QStringLiteral("Spring");
    s.start = kMonday;
    s.end = kMonday.addDays(6);
    qint64 id = 1;
    for (int e = 1; e <= employees; ++e)
        for (int d = 0; d < 5; ++d)
            s.shifts.push_back(shift(id++, e, QStringLiteral("Staff%1").arg(e, 2, 10, QLatin1Char('0')),
                                     QStringLiteral("Member"), QStringLiteral("Host"), kMonday.addDays(d + (e % 2)),
                                     QTime(9, 0), QTime(17, 0), "12", "8"));
    s.shifts.front().note = QStringLiteral("Opens the terrace");
    s.dayNotes[kMonday] = QStringLiteral("Wine tasting at six, forty guests booked");
    std::stable_sort(s.shifts.begin(), s.shifts.end(),
                     [](const ShiftRecord& a, const ShiftRecord& b) { return a.date < b.date; });
    return s;
}

int pdfPages(const QString& pdf)
{
    const QString info = ReadBack::run(QStringLiteral("pdfinfo"), {pdf});
    const auto m = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

QString pageText(const QString& pdf, int page)
{
    return ReadBack::run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-f"),
                                                      QString::number(page), QStringLiteral("-l"),
                                                      QString::number(page), pdf, QStringLiteral("-")});
}

} // namespace

class TestRoster : public QObject {
    Q_OBJECT
private slots:
    void fillsThePaperReadably_data();
    void fillsThePaperReadably();
    void notesAndHeadCountsOnEveryPage();
};

void TestRoster::fillsThePaperReadably_data()
{
    QTest::addColumn<int>("paper");
    QTest::addColumn<int>("employees");
    QTest::addColumn<double>("smallestPt");
    QTest::addColumn<bool>("onePage");
    QTest::newRow("Letter, 15") << int(QPageSize::Letter) << 15 << 9.0 << true;
    QTest::newRow("A4, 15") << int(QPageSize::A4) << 15 << 9.0 << true;
    QTest::newRow("Letter, 3") << int(QPageSize::Letter) << 3 << 11.0 << true;
    QTest::newRow("A4, 20") << int(QPageSize::A4) << 20 << 7.5 << true;
    QTest::newRow("Letter, 40") << int(QPageSize::Letter) << 40 << 9.0 << false;
    QTest::newRow("A4, 40") << int(QPageSize::A4) << 40 << 9.0 << false;
}

void TestRoster::fillsThePaperReadably()
{
    QFETCH(int, paper);
    QFETCH(int, employees);
    QFETCH(double, smallestPt);
    QFETCH(bool, onePage);
    const QPageSize size{QPageSize::PageSizeId(paper)};
    WeekReport report{WeekOverview(staffedWeek(employees)), size};
    const WeekReport::Fit& fit = report.layout();
    QVERIFY2(fit.fontPt >= smallestPt, qPrintable(QString::number(fit.fontPt)));
    QVERIFY(fit.fontPt <= WeekReport::kLargestPt);

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("roster.pdf"));
    report.rpt.generate();
    report.rpt.exportPdf(pdf);
    // Landscape, on the printer's paper.
    const QSizeF mm = size.size(QPageSize::Millimeter);
    QCOMPARE(report.rpt.paperSize(), QSizeF(mm.height(), mm.width()));
    const int pages = pdfPages(pdf);
    if (const QString shots = qEnvironmentVariable("QUENDAL_SCREENSHOTS"); !shots.isEmpty())
        QFile::copy(pdf, shots + QStringLiteral("/roster-%1-%2.pdf").arg(size.key()).arg(employees));
    QCOMPARE(pages, report.rpt.pageCount());
    QCOMPARE(pages, fit.pages);
    QCOMPARE(pages == 1, onePage);
    if (!onePage) // as few pages as the readable size allows
        QCOMPARE(pages, (employees + 2 + fit.rowsPerPage - 1) / fit.rowsPerPage);

    // Every row whole on one page, inside the margins, each employee once.
    QHash<int, int> pageOfRow;
    const double bottom = report.rpt.page.paperHeight - report.rpt.page.marginBottom;
    for (int p = 0; p < report.rpt.pageCount(); ++p) {
        for (const auto& item : report.rpt.pageItems(p)) {
            if (item.row < 0 || item.bandTop < report.rpt.page.marginTop + report.rpt.header.height - 0.01)
                continue; // the page header
            QVERIFY2(item.bandTop + report.rpt.detail.height <= bottom + 0.01,
                     qPrintable(QStringLiteral("row %1 cut on page %2").arg(item.row).arg(p + 1)));
            QCOMPARE(pageOfRow.value(item.row, p), p);
            pageOfRow.insert(item.row, p);
        }
    }
    QCOMPARE(pageOfRow.size(), employees + 2);
    QString all;
    for (int p = 1; p <= pages; ++p)
        all += pageText(pdf, p);
    for (int e = 1; e <= employees; ++e) {
        const QString name = QStringLiteral("Staff%1 Member").arg(e, 2, 10, QLatin1Char('0'));
        QCOMPARE(all.count(name), 1);
    }
}

void TestRoster::notesAndHeadCountsOnEveryPage()
{
    WeekReport report{WeekOverview(staffedWeek(40)), QPageSize(QPageSize::Letter)};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("roster.pdf"));
    report.rpt.generate();
    report.rpt.exportPdf(pdf);
    const int pages = pdfPages(pdf);
    QVERIFY(pages > 1);
    for (int p = 1; p <= pages; ++p) {
        const QString text = ReadBack::squeezed(pageText(pdf, p));
        QVERIFY2(text.contains(QStringLiteral("Mon 3/9/2026")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Wine tasting")), qPrintable(text));
    }
    const QString last = ReadBack::squeezed(pageText(pdf, pages));
    // Odd employees start on Tuesday: twenty on Monday, forty midweek.
    QVERIFY2(last.contains(QStringLiteral("People on 20 40 40 40 40 20 0")), qPrintable(last));
    QVERIFY2(last.contains(QStringLiteral("Total")), qPrintable(last));
    const QString first = ReadBack::squeezed(pageText(pdf, 1));
    QVERIFY2(first.contains(QStringLiteral("9a\u20135p")), qPrintable(first));
    // A shift's note follows its position, as far as the column holds it.
    QVERIFY2(first.contains(QStringLiteral("Host: Opens")), qPrintable(first));
    // The week's hours per employee: five shifts of eight hours.
    QVERIFY2(first.contains(QStringLiteral("40.00")), qPrintable(first));
}

QUENDAL_TEST_MAIN(TestRoster)
#include "test_roster.moc"
