// The fill of open shifts on a shop of 60 employees with availability, time
// off and limits, and a week of 300 open shifts: the exact fill beside the
// shift by shift greedy one on the same instance.

#include "BenchRegistry.h"
#include "planning/autofill/Roster.h"
#include "planning/autofill/Solver.h"

#include <QRandomGenerator>
#include <cstdio>
#include <ctime>

using namespace Autofill;

namespace {

const QDate monday(2026, 3, 2);

QDateTime at(int day, int hour)
{
    return QDateTime(monday.addDays(day), QTime(0, 0), Qt::UTC).addSecs(qint64(hour) * 3600);
}

Instance benchShop()
{
    QRandomGenerator g(20260302);
    Instance in;
    in.rules.minRestMinutes = 10 * 60;
    in.rules.maxDaysInRow = 5;
    const QStringList names = {QStringLiteral("Server"), QStringLiteral("Cook"), QStringLiteral("Bartender"),
                               QStringLiteral("Host"), QStringLiteral("Dishwasher")};
    for (int p = 0; p < names.size(); ++p)
        in.positionNames.insert(p + 1, names[p]);
    for (int i = 0; i < 60; ++i) {
        Employee e;
        e.serverId = i + 1;
        e.name = QStringLiteral("Employee %1").arg(i + 1);
        // A main position for every twelve, and a second or third for some.
        const int main = 1 + i % 5;
        e.rates.insert(main, Decimal4::fromRaw(qint64(12 + g.bounded(12)) * 10000 + 2500 * g.bounded(4)));
        for (int k = 0; k < 2; ++k) {
            if (g.bounded(3) == 0)
                e.rates.insert(1 + int(g.bounded(5)), Decimal4::fromRaw(qint64(12 + g.bounded(12)) * 10000));
        }
        const bool partTime = i % 4 == 3;
        e.weeklyLimit = Decimal4::fromRaw((partTime ? 24 : 40) * 10000);
        e.dailyLimit = Decimal4::fromRaw(10 * 10000);
        e.usualHours = Decimal4::fromRaw((partTime ? 20 : 32 + qint64(g.bounded(7))) * 10000);
        // Unavailable one day a week, some also one evening.
        const int dayOff = int(g.bounded(7));
        e.unavailable << TimeRange{at(dayOff, 0), at(dayOff + 1, 0)};
        if (g.bounded(3) == 0) {
            const int d = int(g.bounded(7));
            e.unavailable << TimeRange{at(d, 17), at(d + 1, 0)};
        }
        if (g.bounded(4) == 0) {
            const int d = int(g.bounded(7));
            e.preferred << TimeRange{at(d, 0), at(d + 1, 0)};
        }
        // Approved time off for one in seven, two or three days.
        if (i % 7 == 2) {
            const int d = int(g.bounded(5));
            e.timeOff << TimeRange{at(d, 0), at(d + 2 + int(g.bounded(2)), 0)};
        }
        // Last week's closing shifts, for the rest and the days in a row.
        if (g.bounded(3) == 0) {
            for (int d = -3; d < 0; ++d)
                e.placed << PlacedShift{at(d, 17), at(d, 24), Decimal4::fromRaw(70000)};
        }
        in.employees << e;
    }
    // Morning, lunch, evening and closing shifts; more servers and cooks.
    const int starts[] = {7, 11, 16, 18};
    const int lengths[] = {8, 5, 7, 7};
    const int positionWeights[] = {1, 1, 1, 2, 2, 3, 4, 5};
    for (int i = 0; i < 300; ++i) {
        const int k = int(g.bounded(4));
        const int day = i * 7 / 300;
        const int position = i % 3 == 0 ? positionWeights[g.bounded(8)] : 1 + i % 5;
        in.shifts << OpenShift{i + 1, position, at(day, starts[k]), at(day, starts[k] + lengths[k])};
    }
    return in;
}

// Labour cost per hour of the shifts an answer fills: a fuller answer costs
// more in all, so this is how the two compare on price.
double costPerFilledHour(const Instance& in, const Result& r)
{
    qint64 minutes = 0;
    for (const OpenShift& s : in.shifts) {
        if (r.assigned.contains(s.id))
            minutes += lengthMinutes(s);
    }
    return minutes > 0 ? r.cost.toDouble() * 60 / double(minutes) : 0;
}

const char* statusText(const Result& r, QByteArray& buffer)
{
    if (r.status == Status::Optimal)
        return "optimal";
    buffer = QStringLiteral("gap %1%").arg(r.gap * 100, 0, 'f', 2).toUtf8();
    return buffer.constData();
}

} // namespace

QUENDAL_BENCH("autofill")
{
    const Instance in = benchShop();
    const Result greedy = greedySolver()->solve(in, {});
    const std::clock_t cpuBefore = std::clock();
    const Result exact = exactSolver()->solve(in, {});
    const double cpu = double(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    QByteArray buffer;
    std::printf("employees %d shifts %d filled %d cost %s greedy-cost %s seconds %.2f status %s\n",
                int(in.employees.size()), int(in.shifts.size()), int(exact.assigned.size()),
                qPrintable(exact.cost.format2()), qPrintable(greedy.cost.format2()), exact.seconds,
                statusText(exact, buffer));
    std::printf("greedy filled %d in %.3f s; exact fill %.2f s of processor time; cost per filled hour: exact %.2f, "
                "greedy %.2f; rules broken: exact %d, greedy %d\n",
                int(greedy.assigned.size()), greedy.seconds, cpu, costPerFilledHour(in, exact), costPerFilledHour(in, greedy),
                int(brokenRules(in, exact.assigned).size()), int(brokenRules(in, greedy.assigned).size()));
}
