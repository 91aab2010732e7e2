// "Who can take this shift" for a shop of 60 employees who all hold the
// position, with a week of 400 shifts, availability and time off: the time
// of the whole list (read and ranking) on a local database file, then the
// round trips and the time through a relay that delays every message, with
// no delay and at a 50 ms round trip.
//   build/bin/quendal-bench who-can-take
// With QUENDAL_TEST_FB_HOST and QUENDAL_TEST_FB_FOLDER set the relay leads
// to that server; otherwise to a private one.

#include "BenchRegistry.h"
#include "data/AvailabilityStore.h"
#include "data/UdmMain.h"
#include "planning/WhoCanTake.h"
#include "support/BusyWeek.h"
#include "support/DelayRelay.h"
#include "support/PrivateServer.h"
#include "support/TestDatabase.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 25;

void fill(const BusyWeek& week)
{
    TdmMain::TransactionScope scope(*dmMain);
    for (const QString& sql : week.statements())
        dmMain->ExecuteSQL(sql);
    scope.commit();
}

Planning::OpenShift thursdayEvening(const BusyWeek& week)
{
    const QDate thursday = week.monday.addDays(3);
    return {0, week.positionId, QDateTime(thursday, QTime(17, 0), Qt::UTC), QDateTime(thursday, QTime(23, 0), Qt::UTC),
            Decimal4::fromDouble(6)};
}

struct Listed {
    int offers = 0;
    int free = 0;
};

Listed list(const Planning::OpenShift& shift)
{
    const QList<Planning::Offer> o = Planning::whoCanTake(shift, Planning::Limits(), Planning::OfferOrder::FewestHours);
    return {int(o.size()), int(std::count_if(o.begin(), o.end(), [](const Planning::Offer& x) { return x.reasons.isEmpty(); }))};
}

void local(const BusyWeek& week)
{
    TestDatabase db;
    fill(week);
    const Planning::OpenShift shift = thursdayEvening(week);
    const Planning::Limits limits;
    qint64 statements = 0;
    Listed listed;
    const double whole = Bench::bestMs(Runs, [&] {
        const qint64 before = AvailabilityStore::statementsRun();
        listed = list(shift);
        statements = AvailabilityStore::statementsRun() - before;
    });
    const Planning::DaySpan days = Planning::daysForRules(shift.start.date(), limits);
    AvailabilityStore::PositionWeek read;
    const double readMs =
        Bench::bestMs(Runs, [&] { read = AvailabilityStore().positionWeek(week.positionId, days.first, days.last); });
    const double rankMs = Bench::bestMs(Runs, [&] { Planning::rankOffers(shift, read, limits, Planning::OfferOrder::FewestHours); });

    std::printf("%d employees holding the position, %d shifts in the week, best of %d runs\n", week.employees, week.shifts, Runs);
    std::printf("  %-44s %8.2f ms  (%d listed, %d with nothing against)\n", "local file: read and rank", whole, listed.offers,
                listed.free);
    std::printf("  %-44s %8.2f ms  (%lld rows)\n", "  the read alone", readMs,
                static_cast<long long>(read.holders.size() + read.shifts.size()));
    std::printf("  %-44s %8.2f ms\n", "  ranking in memory alone", rankMs);
    std::printf("  %-44s %8lld\n", "statements sent", static_cast<long long>(statements));
}

void throughRelay(const BusyWeek& week)
{
    const SomeServerShop shop(QStringLiteral("who-can-take"));
    const FbConnection::Params params = shop.params();
    DelayRelay relay(shop.port());
    delete dmMain;
    dmMain = new TdmMain;
    dmMain->SetHost(relay.host());
    dmMain->SetDatabasePath(params.path);
    if (!dmMain->Connect()) {
        std::printf("  cannot reach the server through the relay\n");
        return;
    }
    fill(week);
    const Planning::OpenShift shift = thursdayEvening(week);
    list(shift); // the statement is prepared once and kept
    for (int delay : {0, 50}) {
        relay.setDelayMs(delay / 2);
        qint64 trips = 0;
        const double ms = Bench::bestMs(delay == 0 ? Runs : 5, [&] {
            relay.resetRoundTrips();
            list(shift);
            trips = relay.roundTrips();
        });
        std::printf("  %-44s %8.2f ms  %lld round trips\n",
                    qPrintable(QStringLiteral("server, %1 ms round trip: read and rank").arg(delay)), ms,
                    static_cast<long long>(trips));
    }
    relay.setDelayMs(0);
    delete dmMain;
    dmMain = nullptr;
}

} // namespace

QUENDAL_BENCH("who-can-take")
{
    const BusyWeek week;
    local(week);
    throughRelay(week);
}
