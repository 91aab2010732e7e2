// The report's own file types, from the preview's "Save to File" and from
// the print dialog's file route, each read back by a real reader.

#include "HandReport.h"
#include "report/ReportViewer.h"
#include "report/UfrmRBPreview.h"
#include "support/ReadBack.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

// These names hold quotes, an apostrophe, a comma, letters outside ASCII and angle brackets. Each
// file type is read back to check that they appear as written.
const QString kFirst = QStringLiteral("Zo\u00eb \"Zed\"");
const QString kLast = QStringLiteral("O'Brien, \u0141ukasz");
const QString kPosition = QStringLiteral("Cook, <Line>");

} // namespace

class TestReportFiles : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void everyFileType_data();
    void everyFileType();
    void textColumnsLineUp();

private:
    // The preview is given the address of m_report's report, so m_report must outlive the window.
    std::unique_ptr<HandReport> m_report;
    // QPointer becomes null if the window is destroyed some other way, so deleting it in cleanup
    // stays harmless.
    QPointer<TfrmRBPreview> m_w;
    std::unique_ptr<RecordingMessages> m_messages;
};

void TestReportFiles::init()
{
    m_messages = std::make_unique<RecordingMessages>();
    // Row 1 of these generated shifts gets the awkward names, and the file tests look for them in
    // the output.
    std::vector<Shift> shifts = shiftsOver({3, 2});
    shifts[1].first = kFirst;
    shifts[1].last = kLast;
    shifts[1].position = kPosition;
    m_report = std::make_unique<HandReport>(shifts);
    // The global frmRBPreview and m_w point to the same window, and cleanup deletes it through
    // m_w.
    frmRBPreview = new TfrmRBPreview;
    m_w = frmRBPreview;
    m_w->Prev->setReport(&m_report->r.rpt);
    // The report is generated before the window is shown, so both routes work on pages that are
    // already built.
    m_w->Prev->generate();
    m_w->show();
}

void TestReportFiles::cleanup()
{
    // The window goes first, because it still points into m_report's report.
    delete m_w;
    m_report.reset();
    m_messages.reset();
}

void TestReportFiles::everyFileType_data()
{
    QTest::addColumn<bool>("printed"); // through the print dialog, else "Save to File"
    QTest::addColumn<int>("filter"); // the save dialog's file type
    QTest::addColumn<QString>("file");
    // This gives eight rows, two routes for each of four types. The filter index follows the order
    // of the save dialog's name filters that are checked below.
    for (bool printed : {false, true}) {
        const char* route = printed ? "print" : "save";
        QTest::addRow("%s pdf", route) << printed << 0 << "out.pdf";
        QTest::addRow("%s png", route) << printed << 1 << "out.png";
        QTest::addRow("%s html", route) << printed << 2 << "out.html";
        QTest::addRow("%s text", route) << printed << 3 << "out.txt";
    }
}

void TestReportFiles::everyFileType()
{
    QFETCH(bool, printed);
    QFETCH(int, filter);
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QString path = dir.filePath(file);
    if (printed) {
        // The modal handler is queued before the click, and it runs when the print dialog opens.
        m_messages->modals.push_back([&](QDialog& d) {
            auto& pd = dynamic_cast<QPrintDialog&>(d);
            if (auto* name = pd.findChild<QLineEdit*>(QStringLiteral("filename")))
                name->setText(path);
            // The file name is set both in the dialog's own box, when there is one, and on the
            // printer, so the output goes to the path whichever one the dialog reads.
            pd.printer()->setOutputFileName(path);
            pd.accept();
        });
        QTest::mouseClick(m_w->bPrint, Qt::LeftButton);
    } else {
        m_messages->modals.push_back([&](QDialog& d) {
            auto& fd = dynamic_cast<QFileDialog&>(d);
            QCOMPARE(fd.nameFilters(), (QStringList{QStringLiteral("PDF files (*.pdf)"),
                                                    QStringLiteral("PNG images, one per page (*.png)"),
                                                    QStringLiteral("Web page (*.html)"),
                                                    QStringLiteral("Plain text (*.txt)")}));
            // The filter is both selected and signalled, so the save code sees the choice the way
            // a user's pick in the list would make it.
            fd.selectNameFilter(fd.nameFilters().at(filter));
            emit fd.filterSelected(fd.nameFilters().at(filter)); // as the user's choice in the list does
            // The name is given without its extension, for example dir/out for out.pdf, so the
            // chosen filter has to supply the extension.
            fd.selectFile(QFileInfo(path).absolutePath() + u'/' + QFileInfo(path).completeBaseName());
            d.accept();
        });
        QTest::mouseClick(m_w->bSave, Qt::LeftButton);
    }
    // Any error shown during the save or print fails the row, and the errors are printed.
    QVERIFY2(m_messages->errors().isEmpty(), qPrintable(m_messages->errors().join(u'\n')));
    {
        // a save or a print to a file ends naming what it wrote
        const QString first = filter == 1 ? dir.filePath(QStringLiteral("out-1.png")) : path;
        QVERIFY(!m_messages->texts().isEmpty());
        QVERIFY2(m_messages->texts().constLast().startsWith(QStringLiteral("The report was written to"))
                     && m_messages->texts().constLast().contains(first),
                 qPrintable(m_messages->texts().join(u'|')));
    }

    QString text;
    switch (filter) {
    case 0:
        text = ReadBack::pdfText(path, true);
        // The PDF's author field is checked as well as its text.
        QCOMPARE(ReadBack::pdfAuthor(path), QStringLiteral("QuendalScheduler QuendalPOS"));
        break;
    case 1: {
        const QImage page(dir.filePath(QStringLiteral("out-1.png")));
        QVERIFY(!page.isNull());
        QVERIFY(page.width() > page.height()); // landscape
        // An image holds no text to search, so a PNG row ends here after checking the first page's
        // size.
        return;
    }
    case 2:
        text = ReadBack::htmlText(path);
        break;
    default: {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        text = QString::fromUtf8(f.readAll());
        // The plain-text file must run over more than one line.
        QVERIFY(text.contains(QStringLiteral("\n")));
        break;
    }
    }
    // The texts are squeezed before they are matched, and the heading below is written with single
    // spaces.
    text = ReadBack::squeezed(text);
    for (const QString& s : {QStringLiteral("Schedule"), QStringLiteral("December 14, 2026"), kFirst + u' ' + kLast,
                             kPosition, QStringLiteral("Employee Position Close Start End Hrs.")})
        QVERIFY2(text.contains(s), qPrintable(s + u'\n' + text));
}

void TestReportFiles::textColumnsLineUp()
{
    // A long name and one with a line break stored in it.
    std::vector<Shift> shifts = shiftsOver({4});
    shifts[1].first = QStringLiteral("Maximiliana-Josephine");
    shifts[1].last = QStringLiteral("Vandenberghe-Oosterhuis");
    shifts[2].first = QStringLiteral("Ann\nMarie");
    // Row 3 gets its own hours value, and its hours must still end where "Hrs." ends.
    shifts[3].hoursRaw = 125000;
    HandReport report(shifts);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // Text is exported directly from the report, without the preview or a dialog.
    report.r.rpt.exportText(path);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    qsizetype position = -1, close = -1, hoursEnd = -1;
    int rows = 0;
    for (const QString& line : lines) {
        if (line.contains(QStringLiteral("Employee"))) {
            position = line.indexOf(QStringLiteral("Position"));
            close = line.indexOf(QStringLiteral("Close"));
            // Adding 4, the length of "Hrs.", gives the column just after the heading, where every
            // row's hours must end.
            hoursEnd = line.indexOf(QStringLiteral("Hrs.")) + 4;
            continue;
        }
        // the rows: under the heading, with times
        if (position < 0 || (!line.contains(QStringLiteral(" AM")) && !line.contains(QStringLiteral(" PM"))))
            continue;
        ++rows;
        // each column starts under its heading, the hours end under theirs
        QCOMPARE(line.indexOf(QStringLiteral("Cook")), position);
        QVERIFY2(line.indexOf(QRegularExpression(QStringLiteral("\\b(Yes|No)\\b"))) == close, qPrintable(line));
        // The text up to the end of the heading must end in digits, a point and two digits, so
        // each number finishes exactly under "Hrs.".
        QVERIFY2(QRegularExpression(QStringLiteral("\\d+\\.\\d\\d$")).match(line.left(hoursEnd)).hasMatch(),
                 qPrintable(line + u'|' + lines.join(u'\n')));
    }
    QCOMPARE(rows, 4); // the line break split no row
    // The stored break comes out as a space between the two given names and the surname.
    QVERIFY(lines.join(u'\n').contains(QStringLiteral("Ann Marie Last")));
    QVERIFY(lines.join(u'\n').contains(QStringLiteral("Maximiliana-Josephine Vandenberghe-Oosterhuis")));
}

QUENDAL_TEST_MAIN(TestReportFiles)
#include "test_report_files.moc"
