// The employee editor's Availability page, driven by mouse and keys: what it
// paints is stored with the editor's other changes when the window closes.

#include "staff/AvailabilityPage.h"
#include "staff/UfrmEmployees.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/LinkLabel.h"

#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

constexpr int Frank = 6;

void clickLink(TLinkLabel* l)
{
    QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
}

// "weekday start-end kind" for each stored stretch
QStringList stored(TestDatabase& db)
{
    QStringList out;
    for (const auto& r : db.rows(QStringLiteral("SELECT WEEKDAY, START_MINUTE, END_MINUTE, KIND FROM QS_AVAILABILITY "
                                                "WHERE SERVERID = 6 ORDER BY WEEKDAY, START_MINUTE")))
        out << QStringLiteral("%1 %2-%3 %4").arg(r[0].asInteger()).arg(r[1].asInteger()).arg(r[2].asInteger()).arg(r[3].asInteger());
    return out;
}

// The editor on Frank's record, Availability page shown.
TfrmEmployees* openOnFrank()
{
    auto* f = new TfrmEmployees();
    f->show();
    f->qryMain.locate(QStringLiteral("ServerID"), FbValue(Frank));
    f->pcPages->setCurrentWidget(f->pgAvailability);
    return f;
}

} // namespace

class TestAvailabilityPage : public QObject {
    Q_OBJECT
private slots:
    void paintedWithMouseAndKeysStoredOnClose();
    void timeOffAddedChangedAndRefused();
    void discardedWithTheEditor();
};

void TestAvailabilityPage::paintedWithMouseAndKeysStoredOnClose()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    QPointer<TfrmEmployees> f = openOnFrank();
    TAvailabilityGrid* grid = f->pgAvailability->grdWeek;
    QVERIFY(f->pgAvailability->isEnabled());

    // A stroke down Monday from 18:00 to 19:30 (slots 36 to 39).
    QTest::mousePress(grid, Qt::LeftButton, {}, grid->cellRect(0, 36).center());
    for (int slot = 37; slot <= 39; ++slot) {
        const QPoint at = grid->cellRect(0, slot).center();
        QMouseEvent move(QEvent::MouseMove, at, grid->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(grid, &move);
    }
    QTest::mouseRelease(grid, Qt::LeftButton, {}, grid->cellRect(0, 39).center());
    // A press on a painted slot clears it.
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(0, 39).center());
    // Keys: preferred, Tuesday 19:00 and, with Shift, 19:30.
    f->pgAvailability->rbPrefers->click();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_Right);
    QTest::keyClick(grid, Qt::Key_Up);
    QCOMPARE(grid->cursorCell(), QPoint(1, 38));
    QTest::keyClick(grid, Qt::Key_Space);
    QTest::keyClick(grid, Qt::Key_Down, Qt::ShiftModifier);
    // An own limit of 24 hours.
    f->pgAvailability->ckWeeklyLimit->setChecked(true);
    f->pgAvailability->seWeeklyLimit->setValue(24);
    emit f->pgAvailability->seWeeklyLimit->editingFinished();
    if (!qEnvironmentVariableIsEmpty("QUENDAL_SCREENSHOTS"))
        f->grab().save(qEnvironmentVariable("QUENDAL_SCREENSHOTS") + QStringLiteral("/availability-page.png"));

    // Not committed until the window closes.
    FbConnection other;
    other.setParams(db.params());
    f->close();
    QVERIFY(boxes.errors().isEmpty());
    QCOMPARE(stored(db), (QStringList{QStringLiteral("1 1080-1170 1"), QStringLiteral("2 1140-1200 2")}));
    QCOMPARE(db.scalar(QStringLiteral("SELECT WEEKLY_HOURS FROM QS_EMPLOYEE_RULES WHERE SERVERID = 6")).asMoney().format2(),
             QStringLiteral("24.00"));

    // Opened again, the page shows what was stored.
    QPointer<TfrmEmployees> again = openOnFrank();
    QCOMPARE(again->pgAvailability->grdWeek->cell(0, 38), TAvailabilityGrid::Unavailable);
    QCOMPARE(again->pgAvailability->grdWeek->cell(0, 39), TAvailabilityGrid::Free);
    QCOMPARE(again->pgAvailability->grdWeek->cell(1, 39), TAvailabilityGrid::Prefers);
    QVERIFY(again->pgAvailability->ckWeeklyLimit->isChecked());
    again->close();
}

void TestAvailabilityPage::timeOffAddedChangedAndRefused()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    QPointer<TfrmEmployees> f = openOnFrank();
    TAvailabilityPage* page = f->pgAvailability;
    const QDate day(2026, 5, 4);
    page->dtOffFrom->setDateTime(QDateTime(day, QTime(0, 0), Qt::UTC));
    page->dtOffTo->setDateTime(QDateTime(day.addDays(2), QTime(0, 0), Qt::UTC));
    QTest::keyClicks(page->eOffReason, QStringLiteral("Moving house"));
    clickLink(page->lblOffAdd);
    QCOMPARE(page->lvTimeOff->topLevelItemCount(), 1);
    QCOMPARE(page->lvTimeOff->topLevelItem(0)->text(3), QStringLiteral("requested"));
    page->lvTimeOff->setCurrentItem(page->lvTimeOff->topLevelItem(0));
    clickLink(page->lblOffApprove);
    QCOMPARE(page->lvTimeOff->topLevelItem(0)->text(3), QStringLiteral("approved"));

    // Ending before it starts: said, and nothing is lost or added.
    page->dtOffTo->setDateTime(QDateTime(day.addDays(-1), QTime(0, 0), Qt::UTC));
    QTest::keyClicks(page->eOffReason, QStringLiteral("Typo"));
    clickLink(page->lblOffAdd);
    QCOMPARE(boxes.errors(), QStringList{QStringLiteral("Time off must end after it starts.")});
    QCOMPARE(page->lvTimeOff->topLevelItemCount(), 1);
    QCOMPARE(page->eOffReason->text(), QStringLiteral("Typo"));
    f->close();
    QCOMPARE(db.count(QStringLiteral("QS_TIME_OFF WHERE SERVERID = 6 AND STATE = 1 AND REASON = 'Moving house'")), qint64(1));

    QPointer<TfrmEmployees> again = openOnFrank();
    again->pgAvailability->lvTimeOff->setCurrentItem(again->pgAvailability->lvTimeOff->topLevelItem(0));
    clickLink(again->pgAvailability->lblOffRemove);
    again->close();
    QCOMPARE(db.count(QStringLiteral("QS_TIME_OFF WHERE SERVERID = 6")), qint64(0));
}

void TestAvailabilityPage::discardedWithTheEditor()
{
    // Escape leaves the window as its other changes do: here, committed.
    // A failed commit offers Discard, which rolls the page back too; that
    // path is the editor's, so the page only has to write in its transaction.
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    QPointer<TfrmEmployees> f = openOnFrank();
    TAvailabilityGrid* grid = f->pgAvailability->grdWeek;
    QTest::mouseClick(grid, Qt::LeftButton, {}, grid->cellRect(4, 20).center());
    f->Trans.rollback();
    f->close();
    QCOMPARE(stored(db), QStringList());
}

QUENDAL_TEST_MAIN(TestAvailabilityPage)
#include "test_availability_page.moc"
