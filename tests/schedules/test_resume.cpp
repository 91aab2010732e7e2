// The workspace opens where the manager left it: the last open schedule and
// day come back at the next start, and a schedule deleted meanwhile leaves
// the window as on a first start, without a word.

#include "data/Schedules.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/Planner.h"
#include "workspace/UfrmSchedule.h"

#include <QSettings>
#include <QTemporaryDir>
#include <memory>

class TestResume : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void lastScheduleAndDayComeBack_data();
    void lastScheduleAndDayComeBack();

private:
    QTemporaryDir m_settings;
};

void TestResume::initTestCase()
{
    // Set once, before any test function runs: IniFormat user-scope settings then live in
    // m_settings, so what the first window saves is what the second window reads.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settings.path());
}

void TestResume::lastScheduleAndDayComeBack_data()
{
    QTest::addColumn<bool>("deletedSince");
    QTest::addColumn<bool>("closedWithoutSchedule");
    // Only the first row expects schedule 2 back; a deleted schedule or none open at close must
    // both give an empty selection.
    QTest::newRow("still there") << false << false;
    QTest::newRow("deleted since") << true << false;
    QTest::newRow("none open at close") << false << true;
}

void TestResume::lastScheduleAndDayComeBack()
{
    QFETCH(bool, deletedSince);
    QFETCH(bool, closedWithoutSchedule);
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    // Schedule 2 covers seven days, 9 to 15 March 2026.
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                           "VALUES (2, 'Spring', '03/09/2026', '03/15/2026')"));
    {
        auto first = std::make_unique<TfrmSchedule>();
        first->show();
        // Finds schedule 2 by its tag, so nothing depends on where it sits in the combo.
        for (int i = 0; i < first->ccboSchedules->count(); ++i)
            if (first->ccboSchedules->tag(i) == 2)
                first->ccboSchedules->setCurrentIndex(i);
        first->ccboSchedulesChange();
        // Index 3 of the day combo: with the schedule starting 9 March, the shown date must be 12
        // March.
        first->ccboDay->setCurrentIndex(3);
        first->LoadScheduleGrid();
        QCOMPARE(first->shownDate(), QDate(2026, 3, 12));
        if (closedWithoutSchedule)
            first->ClearScheduleView();
        // Without this, close() would also delete the window. With it, the unique_ptr stays its
        // only owner and destroys it at the end of the block.
        first->setAttribute(Qt::WA_DeleteOnClose, false);
        first->close();
    }
    if (deletedSince)
        Schedules::remove(2);

    TfrmSchedule again;
    const bool back = !deletedSince && !closedWithoutSchedule;
    QCOMPARE(again.CurrentScheduleID, back ? 2 : 0);
    if (back) {
        QCOMPARE(again.ccboSchedules->currentTag(), 2);
        QCOMPARE(again.SelectedFilterDate(), QDate(2026, 3, 12));
        QCOMPARE(again.shownDate(), QDate(2026, 3, 12));
    } else {
        // An index of -1 means no schedule is selected in the combo.
        QCOMPARE(again.ccboSchedules->currentIndex(), -1);
    }
    // All three cases must pass without a message box; any recorded texts are printed on failure.
    QVERIFY2(boxes.texts().isEmpty(), qPrintable(boxes.texts().join(u'|')));
}

QUENDAL_TEST_MAIN(TestResume)
#include "test_resume.moc"
