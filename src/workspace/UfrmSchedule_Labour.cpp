// Labour cost against projected sales: the figures under the statistics,
// the overtime named on the employee list, and sales typed into the week.

#include "UfrmSchedule.h"

#include "uikit/HourglassCursor.h"
#include "uikit/MessageBoxes.h"
#include "data/LocaleFormat.h"
#include "PricedSchedule.h"
#include "planning/Preferences.h"
#include "planning/WeekOverview.h"

#include <QLabel>

namespace {

QString percentHtml(std::optional<Decimal4> percent, const Planning::LabourSettings& settings)
{
    // The percent text is escaped before it goes into the HTML; a band without a valid colour
    // gives a plain bold figure.
    const QString text = Planning::percentText(percent).toHtmlEscaped();
    const QColor c = Planning::bandColor(Planning::bandOf(percent, settings));
    return c.isValid() ? QStringLiteral("<b style=\"color:%1\">%2</b>").arg(c.name(), text)
                       : QStringLiteral("<b>%1</b>").arg(text);
}

// "<b>Mon 3/9/2026</b>: Sales 1500.00 · Labour 27.7 %<br>Regular cost 380.00 · Overtime 2.00 hrs, 45.00"
QString spanLines(const QString& title, const WeekOverview::Span& span, const Planning::LabourSettings& settings)
{
    // A span without sales shows a dash in place of the sales figure.
    return QStringLiteral("<b>") + title.toHtmlEscaped() + QStringLiteral("</b>: Sales ")
        + (span.sales ? span.sales->format2() : QStringLiteral("—")) + QStringLiteral(" · Labour ")
        + percentHtml(span.labourPercent(), settings) + QStringLiteral("<br>Regular cost ")
        + span.regularCost.format2() + QStringLiteral(" · Overtime ") + span.overtimeHours.format2()
        + QStringLiteral(" hrs, ") + span.overtimeCost.format2();
}

} // namespace

void TfrmSchedule::ShowLabourFigures()
{
    // Cleared first, so the early return below leaves the employee list with no overtime shown.
    OvertimeShown.clear();
    const QDate day = shownDate();
    if (CurrentScheduleID == 0 || !day.isValid()) {
        lblLabour->clear();
        ShowEmployeeHours();
        return;
    }
    const Planning::Limits limits = Preferences::limits();
    const Planning::LabourSettings settings = Preferences::labour();
    PricedSchedule priced = pricedSchedule(shownDay().labour, limits, settings);
    const QDate weekStart = Planning::weekStartOf(day, limits.weekStart);
    // Pay is counted from the start of the week holding the shown day, by the week start set in
    // the preferences.
    OvertimeShown = Planning::payPerEmployee(priced.labour.shifts, priced.labour.pay, weekStart);

    const WeekOverview week(std::move(priced.schedule));
    // A negative index means the schedule has no such day, and the day line then shows an empty
    // span.
    const int shown = week.dayIndex(day);
    // The days of the shown day's week that the schedule has.
    int first = -1, last = -1;
    // Example: a schedule from Thursday to the following Wednesday, with weeks starting Monday and
    // Tuesday shown, gives first 4 and last 6, the Monday and Wednesday of its second week.
    for (int d = 0; d < int(week.days().size()); ++d) {
        if (Planning::weekStartOf(week.days()[d], limits.weekStart) != weekStart)
            continue;
        if (first < 0)
            first = d;
        last = d;
    }
    QStringList lines;
    lines << spanLines(WeekOverview::dayTitle(day), shown < 0 ? WeekOverview::Span() : week.span(shown, shown),
                       settings);
    const WeekOverview::Span weekSpan = first < 0 ? WeekOverview::Span() : week.span(first, last);
    lines << spanLines(QStringLiteral("Week of ") + LocaleFormat::shortDate(weekStart), weekSpan, settings);
    QStringList aims;
    if (settings.weeklyBudget) {
        // The weekly budget less the week's labour cost; a negative result is shown in red.
        const Decimal4 left = *settings.weeklyBudget - weekSpan.labourCost();
        aims << QStringLiteral("Budget left ")
                + (left.raw() < 0 ? QStringLiteral("<b style=\"color:#c00000\">%1</b>").arg(left.format2())
                                  : left.format2());
    }
    if (const QString target = Planning::targetText(settings); !target.isEmpty())
        aims << QStringLiteral("Labour ") + target.toHtmlEscaped();
    if (!aims.isEmpty())
        lines << aims.join(QStringLiteral(" · "));
    lblLabour->setText(lines.join(QStringLiteral("<br>")));
    ShowEmployeeHours();
}

void TfrmSchedule::WeekViewSalesEntered(const LabourStore::SalesEntries& days)
{
    // Nothing is written without an open schedule or with no days entered.
    if (CurrentScheduleID == 0 || days.empty())
        return;
    {
        HourglassCursor wait;
        LabourStore::enterSales(CurrentScheduleID, days);
    }
    // The shown day is dropped before the week view and figures are rebuilt, so they read the
    // stored sales.
    forgetShownDay();
    LoadWeekView();
    ShowLabourFigures();
}
