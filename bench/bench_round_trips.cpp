// Each click of the workspace through a relay that delays every message, on
// a loopback Firebird server: the round trips it makes and the time from the
// click to the painted result, with no delay and at a 50 ms round trip.
//   build/bin/quendal-bench round-trips
// With QUENDAL_TEST_FB_HOST and QUENDAL_TEST_FB_FOLDER set it uses that
// server; otherwise it starts a private one.

#include "BenchRegistry.h"
#include "app/UfrmMain.h"
#include "data/UdmMain.h"
#include "dialogs/UfrmAddShift.h"
#include "dialogs/UfrmOpenShift.h"
#include "staff/UfrmEmployees.h"
#include "support/DelayRelay.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "workspace/UfrmSchedule.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <QTest>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

// One row of the table: the click's name, the round trips the relay counted during it and the
// milliseconds from the click to the paint.
struct Measure {
    const char* click = "";
    qint64 roundTrips = 0;
    double ms = 0;
};

// Where the clock runs: from start() (the click) to stop() (painted).
class Stopwatch {
public:
    // Holds a reference, so the relay must outlive the stopwatch.
    explicit Stopwatch(DelayRelay& relay) : m_relay(relay) {}
    void start()
    {
        // The count is reset before the clock starts, so only messages sent after the click are
        // counted.
        m_relay.resetRoundTrips();
        m_clock.start();
    }
    Measure stop()
    {
        // Pending events are run and every visible top-level window is repainted before the count
        // and the time are read, so queued work and painting both fall inside the measure.
        QCoreApplication::processEvents();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->repaint();
        return {"", m_relay.roundTrips(), m_clock.nsecsElapsed() / 1e6};
    }

private:
    DelayRelay& m_relay;
    QElapsedTimer m_clock;
};

// run decides itself where start() and stop() go, so a click can prepare before the clock starts
// or tidy up after it stops without that being timed.
struct Click {
    const char* name;
    std::function<Measure(Stopwatch&)> run;
};

TPlannerItem* firstBar()
{
    // Reads the global frmSchedule, so this may only run after the first click has opened the
    // workspace; an empty planner gives null.
    const auto& items = frmSchedule->Planner->items();
    return items.empty() ? nullptr : items.front().get();
}

// The first open bar, or the first shift's bar.
TPlannerItem* firstBarOf(bool open)
{
    for (const auto& item : frmSchedule->Planner->items())
        if (TfrmSchedule::isOpenBar(item.get()) == open)
            return item.get();
    return nullptr;
}

std::vector<Click> clicks(TfrmMain& welcome, RecordingMessages& messages)
{
    const auto simple = [](std::function<void()> act) {
        return [act](Stopwatch& clock) {
            clock.start();
            act();
            return clock.stop();
        };
    };
    // The order matters: later clicks act on what earlier ones made (the undos take back the drag,
    // the give, the new open shift and the drop), so the shop ends each pass as it began.
    return {
        {"Continue", simple([&] { QTest::mouseClick(welcome.Button1, Qt::LeftButton); })},
        {"open a schedule", simple([&] {
             frmSchedule->ccboSchedules->setCurrentIndex(0);
             frmSchedule->ccboSchedulesChange();
         })},
        {"Update Schedule Grid", simple([&] { QTest::mouseClick(frmSchedule->lblUpdate, Qt::LeftButton); })},
        {"drag a bar one hour", simple([&] {
             TPlannerItem* bar = firstBar();
             if (!bar)
                 return;
             // Moving start and end by the same hour keeps the length; emitting itemMoved is what
             // the planner sends after a drag.
             bar->ItemStartTime = bar->ItemStartTime.addSecs(3600);
             bar->ItemEndTime = bar->ItemEndTime.addSecs(3600);
             emit frmSchedule->Planner->itemMoved(bar);
         })},
        {"undo that drag", simple([&] { QTest::mouseClick(frmSchedule->lblUndo, Qt::LeftButton); })},
        {"Week tab", [&](Stopwatch& clock) {
             clock.start();
             // Only the switch to the week tab is timed; going back to the day tab and its events
             // come after stop().
             frmSchedule->tabDayWeek->setCurrentIndex(1);
             const Measure m = clock.stop();
             frmSchedule->tabDayWeek->setCurrentIndex(0);
             QCoreApplication::processEvents();
             return m;
         }},
        {"shift dialog save", [&](Stopwatch& clock) {
             // The handler runs when the dialog opens, so the clock starts inside it and times
             // only the save, not the dialog's opening; stop() runs once EditShift has returned.
             messages.modals.push_back([&](QDialog& d) {
                 clock.start();
                 static_cast<TfrmAddShift&>(d).lblAddClick();
             });
             frmSchedule->EditShift(firstBar());
             return clock.stop();
         }},
        {"staff editor close", [&](Stopwatch& clock) {
             messages.modals.push_back([&](QDialog& d) {
                 clock.start();
                 d.accept();
             });
             // Selects the first employee so the editor opens on someone.
             frmSchedule->lbEmps->setCurrentRow(0);
             frmSchedule->lblEditEmployeeClick();
             return clock.stop();
         }},
        {"new open shift save", [&](Stopwatch& clock) {
             // The dialog is filled before the clock starts: first position, 10:00 to 14:00.
             messages.modals.push_back([&](QDialog& d) {
                 auto& dialog = static_cast<TfrmOpenShift&>(d);
                 dialog.cboPositions->setCurrentIndex(0);
                 dialog.dpStart->setTime(QTime(10, 0));
                 dialog.dpEnd->setTime(QTime(14, 0));
                 clock.start();
                 dialog.SaveClick();
             });
             frmSchedule->NewOpenShiftClick();
             return clock.stop();
         }},
        {"drag an open bar", simple([&] {
             TPlannerItem* bar = firstBarOf(true);
             if (!bar)
                 return;
             bar->ItemStartTime = bar->ItemStartTime.addSecs(3600);
             bar->ItemEndTime = bar->ItemEndTime.addSecs(3600);
             emit frmSchedule->Planner->itemMoved(bar);
         })},
        {"give an open bar", simple([&] {
             TPlannerItem* bar = firstBarOf(true);
             const TPlannerItem* shift = firstBarOf(false);
             if (!bar || !shift)
                 return;
             // Taking the shift's row position moves the open bar onto that employee's row.
             bar->ItemPos = shift->ItemPos;
             emit frmSchedule->Planner->itemMoved(bar);
         })},
        {"undo that give", [&](Stopwatch& clock) {
             // Only the first undo, of the give, is timed.
             clock.start();
             QTest::mouseClick(frmSchedule->lblUndo, Qt::LeftButton);
             const Measure m = clock.stop();
             // The drag and the new open shift undone too: the next pass finds the shop as this one did.
             QTest::mouseClick(frmSchedule->lblUndo, Qt::LeftButton);
             QTest::mouseClick(frmSchedule->lblUndo, Qt::LeftButton);
             return m;
         }},
        {"lock a bar", simple([&] {
             TPlannerItem* bar = firstBar();
             if (!bar)
                 return;
             // Selecting the bar and emitting aboutToShow do what opening the bar's popup would
             // before the lock action is triggered.
             frmSchedule->Planner->setSelectedItem(bar);
             emit frmSchedule->tmsPopTimeLine->aboutToShow();
             frmSchedule->actLocked->trigger();
         })},
        {"drop a position", simple([&] {
             // With no positions shown there is nothing to drop; otherwise the first is dropped at
             // 14:00 on the shown date.
             if (frmSchedule->PositionsShown.empty())
                 return;
             emit frmSchedule->Planner->positionDropped(frmSchedule->PositionsShown.front().id,
                                                        QDateTime(frmSchedule->shownDate(), QTime(14, 0), Qt::UTC));
         })},
        // Taken back, so that the next pass finds the shop as this one did.
        {"undo that drop", simple([&] { QTest::mouseClick(frmSchedule->lblUndo, Qt::LeftButton); })},
    };
}

// One pass over every click, from the welcome window on.
std::vector<Measure> pass(const QString& folder, DelayRelay& relay, int delay)
{
    RecordingMessages messages;
    // Every message the program shows is answered with yes and recorded for the summary below.
    messages.defaultAnswer = true;
    // The welcome window opens with no delay; the delay is set only for the clicks, at half the
    // round trip, 25 ms for the 50 ms pass.
    relay.setDelayMs(0);
    auto welcome = std::make_unique<TfrmMain>(folder);
    frmMain = welcome.get();
    welcome->show();
    QCoreApplication::processEvents();
    relay.setDelayMs(delay / 2);
    Stopwatch clock(relay);
    std::vector<Measure> out;
    for (const Click& c : clicks(*welcome, messages)) {
        out.push_back(c.run(clock));
        out.back().click = c.name;
        // After Continue has opened the workspace, delete-on-close is turned off so it survives to
        // be deleted below.
        if (out.size() == 1 && frmSchedule)
            frmSchedule->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    if (!messages.shown.empty())
        std::printf("  (said: %s)\n", qPrintable(messages.texts().join(QStringLiteral(" | "))));
    // The delay goes first, then the workspace, the globals, the welcome window and the data
    // module, so the next pass starts from a new window and a new connection.
    relay.setDelayMs(0);
    delete frmSchedule;
    frmSchedule = nullptr;
    frmMain = nullptr;
    welcome.reset();
    delete dmMain;
    dmMain = nullptr;
    return out;
}

} // namespace

QUENDAL_BENCH("round-trips")
{
    const SomeServerShop shop(QStringLiteral("round-trips"));
    const FbConnection::Params params = shop.params();
    DelayRelay relay(shop.port());

    QTemporaryDir folder;
    // The settings file names the relay's host as the server, so all the program's database
    // traffic passes through the relay.
    QFile ini(folder.filePath(QStringLiteral("tolvane.INI")));
    ini.open(QIODevice::WriteOnly);
    ini.write(QStringLiteral("[System]\nDatabasePath=%1\nServer=%2\n").arg(params.path, relay.host()).toUtf8());
    ini.close();

    // Both passes use the same folder and start again from the welcome window.
    const std::vector<Measure> at0 = pass(folder.path(), relay, 0);
    const std::vector<Measure> at50 = pass(folder.path(), relay, 50);

    std::printf("%-24s %12s %10s %10s\n", "click", "round-trips", "ms-at-0", "ms-at-50");
    // The round-trip column and the worst click come from the 50 ms pass.
    Measure worst;
    for (size_t i = 0; i < at0.size() && i < at50.size(); ++i) {
        std::printf("%-24s %12lld %10.0f %10.0f\n", at50[i].click, static_cast<long long>(at50[i].roundTrips), at0[i].ms,
                    at50[i].ms);
        if (at50[i].ms > worst.ms)
            worst = at50[i];
    }
    std::printf("worst click at 50 ms: %.0f ms, %lld round trips\n", worst.ms, static_cast<long long>(worst.roundTrips));
}
