// A fill's proposal against the current plan where the proposal is shown:
// the day's hours and cost over the statistics and the week grid's figures
// read "now → with the proposal", equal to what the plan holds once the
// proposal is accepted, and gone on Accept and on Discard. A real fill on a
// small schedule of a database file made from db/.

#include "dialogs/UfrmFill.h"
#include "planning/autofill/Instance.h"
#include "planning/WeekModel.h"
#include "shifts/ShiftTestSupport.h"
#include "support/TestMain.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "widgets/StringGrid.h"
#include "widgets/WeekView.h"
#include "workspace/UfrmSchedule.h"

#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <memory>

using namespace ShiftTest;

namespace {

constexpr int TestSchedule = 2;
const QDate D(2026, 3, 7); // a Saturday
constexpr QChar Arrow(0x2192);

QString nowAndWith(Decimal4 now, Decimal4 with)
{
    return now.format2() + u' ' + Arrow + u' ' + with.format2();
}

} // namespace

class TestProposalTotals : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void totalsArePlanPlusProposal_data();
    void totalsArePlanPlusProposal();
    void eachChangePricedForItsEmployees_data();
    void eachChangePricedForItsEmployees();
    void movedShiftMarkedOnItsBar();

private:
    void screenshot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("QUENDAL_SHOTS");
        if (!folder.isEmpty())
            w->grab().save(folder + u'/' + name + QStringLiteral(".png"));
    }
    // The employee's rate for the position, as the shop has it.
    Decimal4 rateOf(int serverId, int positionId)
    {
        return db->scalar(QStringLiteral("SELECT RATE FROM CURRENTPOSITIONS WHERE SERVERID = %1 AND POSITIONID = %2")
                              .arg(serverId)
                              .arg(positionId))
            .asMoney();
    }
    QString statsTotal(int col) const { return w->StatsGrid->cell(col, w->StatsGrid->rowCount() - 1); }

    std::unique_ptr<TestDatabase> db;
    std::unique_ptr<RecordingMessages> messages;
    std::unique_ptr<TfrmSchedule> w;
};

void TestProposalTotals::init()
{
    db = std::make_unique<TestDatabase>(TestDatabase::Demo);
    // Who may take what is the fill's business, not these totals': no
    // availability, time off or rules of the demo's in the way.
    for (const char* t : {"QS_AVAILABILITY", "QS_TIME_OFF", "QS_EMPLOYEE_RULES"})
        db->exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    // The plan: Ann, Server, 9.5 hours at 11.00 on D.
    addTestWeek(*db);
    // Open: a Host evening on D (5 hours) and a Cook morning the next day (4 hours).
    addOpenShift(*db, 1, D, QTime(17, 0), QTime(22, 0));
    addOpenShift(*db, 3, D.addDays(1), QTime(10, 0), QTime(14, 0));
    messages = std::make_unique<RecordingMessages>();
    w = showWorkspace();
}

void TestProposalTotals::cleanup()
{
    freeClosedWindows();
    w.reset();
    messages.reset();
    db.reset();
}

void TestProposalTotals::totalsArePlanPlusProposal_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("accepted: the plan then holds them") << true;
    QTest::newRow("discarded: the plan stays") << false;
}

void TestProposalTotals::totalsArePlanPlusProposal()
{
    QFETCH(bool, accept);
    openSchedule(*w, TestSchedule);
    w->tabDayWeek->setCurrentIndex(1); // the week grid shows, the statistics stay under it
    const WeekModel* model = w->WeekView->weekModel();
    const auto dayCell = [&](int row, QDate day) {
        return model->index(row, model->dayColumn(model->overview().dayIndex(day))).data().toString();
    };
    const Decimal4 planDayHours = Decimal4::fromRaw(95000), planDayCost = Decimal4::fromRaw(1045000);
    QCOMPARE(statsTotal(1), planDayHours.format2());
    QCOMPARE(statsTotal(2), planDayCost.format2());
    QVERIFY(!w->lblProposal->isVisible());

    struct Taken {
        int serverId = 0;
        Decimal4 hours, cost;
    } host, cook;
    messages->modals.push_back([&](QDialog& dialog) {
        auto& fill = static_cast<TfrmFill&>(dialog);
        fill.btnFill->click();
        fill.waitForFill();
        QCOMPARE(fill.proposal().assigned.size(), 2);
        // Who took which, priced here from the shop's rates, not by the fill.
        for (const Planning::ProposedShift& s : w->ProposedShown) {
            Taken& t = s.day == D ? host : cook;
            t.serverId = s.serverId;
            t.hours = Decimal4::fromRaw(s.day == D ? 50000 : 40000);
            t.cost = rateOf(s.serverId, s.day == D ? 1 : 3) * t.hours;
        }
        QVERIFY(host.serverId != 0 && cook.serverId != 0);

        // The day shown: now and with the proposal.
        QVERIFY(w->lblProposal->isVisible());
        const QString label = w->lblProposal->text();
        QVERIFY2(label.contains(nowAndWith(planDayHours, planDayHours + host.hours)), qPrintable(label));
        QVERIFY2(label.contains(nowAndWith(planDayCost, planDayCost + host.cost)), qPrintable(label));
        // The statistics themselves stay the plan's.
        QCOMPARE(statsTotal(1), planDayHours.format2());

        // The week: each employee given a shift, the days and the whole.
        const int hostRow = model->overview().rowOf(host.serverId);
        const int cookRow = model->overview().rowOf(cook.serverId);
        QVERIFY(hostRow >= 0 && cookRow >= 0);
        const Decimal4 hostBefore = model->overview().rows()[size_t(hostRow)].hours;
        QCOMPARE(model->index(hostRow, model->hoursColumn()).data().toString(),
                 nowAndWith(hostBefore, hostBefore + host.hours));
        if (cook.serverId != host.serverId) {
            const Decimal4 cookCostBefore = model->overview().rows()[size_t(cookRow)].cost;
            QCOMPARE(model->index(cookRow, model->costColumn()).data().toString(),
                     nowAndWith(cookCostBefore, cookCostBefore + cook.cost));
        }
        QCOMPARE(dayCell(model->totalRow(), D),
                 nowAndWith(planDayHours, planDayHours + host.hours) + QStringLiteral(" hrs\n")
                     + nowAndWith(planDayCost, planDayCost + host.cost));
        QCOMPARE(dayCell(model->totalRow(), D.addDays(1)),
                 nowAndWith(Decimal4(), cook.hours) + QStringLiteral(" hrs\n") + nowAndWith(Decimal4(), cook.cost));
        QCOMPARE(model->index(model->totalRow(), model->hoursColumn()).data().toString(),
                 nowAndWith(planDayHours, planDayHours + host.hours + cook.hours));
        // A day the proposal leaves alone reads as before.
        QCOMPARE(dayCell(model->totalRow(), D.addDays(2)), QStringLiteral("0.00 hrs\n0.00"));
        QVERIFY(model->index(model->totalRow(), model->hoursColumn()).data(Qt::BackgroundRole).isValid());

        screenshot(QStringLiteral("week-grid-proposal"));
        w->tabDayWeek->setCurrentIndex(0);
        screenshot(QStringLiteral("timeline-proposal-totals"));
        w->tabDayWeek->setCurrentIndex(1);

        (accept ? fill.btnAccept : fill.btnDiscard)->click();
        // Gone at once, while the window is still open.
        QVERIFY(!w->lblProposal->isVisible());
        QVERIFY(model->proposal().isEmpty());
        QVERIFY(!model->index(model->totalRow(), model->hoursColumn()).data().toString().contains(Arrow));
    });
    emit w->lblFillOpenShifts->clicked();
    QVERIFY(messages->errors().isEmpty());
    QVERIFY(host.serverId != 0);

    // What was "with the proposal" is now the plan, or the plan stays.
    const Decimal4 addedHours = accept ? host.hours : Decimal4();
    const Decimal4 addedCost = accept ? host.cost : Decimal4();
    QCOMPARE(statsTotal(1), (planDayHours + addedHours).format2());
    QCOMPARE(statsTotal(2), (planDayCost + addedCost).format2());
    QCOMPARE(model->index(model->totalRow(), model->hoursColumn()).data().toString(),
             (planDayHours + (accept ? host.hours + cook.hours : Decimal4())).format2());
    QCOMPARE(dayCell(model->totalRow(), D.addDays(1)),
             (accept ? cook.hours : Decimal4()).format2() + QStringLiteral(" hrs\n")
                 + (accept ? cook.cost : Decimal4()).format2());
    QVERIFY(!w->lblProposal->isVisible());
}

void TestProposalTotals::eachChangePricedForItsEmployees_data()
{
    QTest::addColumn<int>("current"); // who works the shift now; 0: open
    QTest::addColumn<int>("given");   // who the proposal gives it; 0: nobody
    QTest::addColumn<QString>("parts"); // employee:hours:cost, each part
    // Ann at 10.00 and Ben at 12.50 an hour hold the position; a 4-hour shift.
    QTest::newRow("open shift given") << 0 << 2 << QStringLiteral("2:4.00:50.00");
    QTest::newRow("open shift left open") << 0 << 0 << QString();
    QTest::newRow("re-planned to another") << 1 << 2 << QStringLiteral("1:-4.00:-40.00 2:4.00:50.00");
    QTest::newRow("re-planned, stays") << 1 << 1 << QString();
    QTest::newRow("re-planned, not given anyone") << 1 << 0 << QString();
}

void TestProposalTotals::eachChangePricedForItsEmployees()
{
    QFETCH(int, current);
    QFETCH(int, given);
    QFETCH(QString, parts);
    Autofill::Instance instance;
    for (const auto& [id, rate] : {std::pair{1, 100000}, std::pair{2, 125000}}) {
        Autofill::Employee e;
        e.serverId = id;
        e.name = QStringLiteral("E%1").arg(id);
        e.rates.insert(7, Decimal4::fromRaw(rate));
        instance.employees << e;
    }
    const int id = current == 0 ? 5 : -5;
    instance.shifts << Autofill::OpenShift{id, 7, QDateTime(D, QTime(10, 0), Qt::UTC), QDateTime(D, QTime(14, 0), Qt::UTC), current};
    QHash<int, int> assigned;
    if (given != 0)
        assigned.insert(id, given);
    QStringList got;
    for (const Planning::ProposedShift& s : Planning::proposedShifts(instance, assigned)) {
        QCOMPARE(s.openShiftId, id);
        QCOMPARE(s.day, D);
        got << QStringLiteral("%1:%2:%3").arg(s.serverId).arg(s.hours.format2(), s.cost.format2());
    }
    QCOMPARE(got.join(u' '), parts);
    // Summed for the day, a move costs the difference of the rates and adds no hours.
    const Planning::Added day = Planning::addedBetween(Planning::proposedShifts(instance, assigned), D, D);
    QCOMPARE(day.hours.format2(), QString::fromLatin1(given != 0 && current == 0 ? "4.00" : "0.00"));
}

// A re-plan's move is marked on the moved shift's bar with the person it
// goes to, stays marked when the day is read again, and goes with the proposal.
void TestProposalTotals::movedShiftMarkedOnItsBar()
{
    openSchedule(*w, TestSchedule);
    TPlannerItem* bar = nullptr;
    for (const auto& item : w->Planner->items())
        if (!TfrmSchedule::isOpenBar(item.get()))
            bar = item.get();
    QVERIFY(bar);
    const int shiftId = bar->Tag;
    const QString caption = bar->CaptionText;
    Planning::ProposedShift taken{-shiftId, 1, QStringLiteral("Ann Lee"), D, Decimal4::fromRaw(-95000), {}};
    Planning::ProposedShift given{-shiftId, 2, QStringLiteral("Ben Carter"), D, Decimal4::fromRaw(95000), {}};
    w->ShowPricedProposal({taken, given});
    QVERIFY(bar->Proposed);
    QCOMPARE(bar->CaptionText, caption + QStringLiteral(" - proposed: Ben Carter"));

    w->LoadScheduleGrid();
    const auto marked = std::find_if(w->Planner->items().begin(), w->Planner->items().end(),
                                     [&](const auto& item) { return item->Tag == shiftId; });
    QVERIFY(marked != w->Planner->items().end());
    QVERIFY((*marked)->Proposed);
    QCOMPARE((*marked)->CaptionText, caption + QStringLiteral(" - proposed: Ben Carter"));

    w->ClearProposal();
    QVERIFY(!(*marked)->Proposed);
    QCOMPARE((*marked)->CaptionText, caption);
}

QUENDAL_TEST_MAIN(TestProposalTotals)
#include "test_proposal_totals.moc"
