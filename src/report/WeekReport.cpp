#include "WeekReport.h"

#include "data/LocaleFormat.h"
#include "planning/Labour.h"

#include <QLocale>
#include <algorithm>

namespace {

constexpr double kWidth = 266.7; // between the margins of landscape Letter
constexpr double kNameWidth = 40;
constexpr double kHoursWidth = 16;
constexpr double kCostWidth = 20;
constexpr double kLineMm = 3.0;
constexpr double kDayWidth = (kWidth - kNameWidth - kHoursWidth - kCostWidth) / WeekReport::kDaysPerBlock;

double dayLeft(int d)
{
    return kNameWidth + d * kDayWidth;
}

using Design::field;
using Design::font;

QString cellField(int day, int line)
{
    return QStringLiteral("D%1_%2").arg(day).arg(line);
}

} // namespace

WeekReport::WeekReport(WeekOverview week) : m_week(std::move(week))
{
    for (const auto& row : m_week.rows())
        for (const auto& cell : row.cells)
            m_lines = std::max(m_lines, 2 * int(cell.size()));
    if (m_week.hasSales())
        m_lines = std::max(m_lines, 3); // the totals' labour share under them
    buildDesign();
    rpt.openData = [this](ReportData& data) { fillRows(data); };
}

void WeekReport::buildDesign()
{
    rpt.jobName = QStringLiteral("Report");
    rpt.pdfAuthor = BandReport::programAuthor();
    rpt.pdfCreator = QStringLiteral("QuendalScheduler");
    rpt.page = ReportLayout::PageSetup{};
    rpt.page.columnLefts = {rpt.page.marginLeft};
    rpt.page.columnWidth = kWidth;

    rpt.header.height = 18;
    ReportElement* title = font(rpt.header.addText(ReportElement::Label, QStringLiteral("lblTitle"), kWidth / 2, 0,
                                                    Qt::AlignHCenter),
                                 18);
    title->caption = QStringLiteral("Week Overview");
    ReportElement* name = font(rpt.header.addText(ReportElement::Variable, QStringLiteral("varSchedule"), kWidth / 2,
                                                   8.5, Qt::AlignHCenter),
                                10);
    name->onCalc = [this](QString& v) {
        const ScheduleShifts& s = m_week.schedule();
        v = s.name + QStringLiteral(": From ") + LocaleFormat::shortDate(s.start) + QStringLiteral(" Through ")
            + LocaleFormat::shortDate(s.end);
    };
    ReportElement* printed = font(rpt.header.addText(ReportElement::SystemVariable, QStringLiteral("varPrinted"),
                                                      kWidth, 13, Qt::AlignRight),
                                   8);
    Q_UNUSED(printed);

    // Each block of seven days on pages of its own, under its day headings.
    ReportGroup* block = rpt.addGroup(QStringLiteral("BLOCK"));
    block->newPage = true;
    block->reprintHeader = true;
    ReportBand& gh = block->header;
    gh.height = 6;
    font(gh.addText(ReportElement::Label, QStringLiteral("lblEmployee"), 0, 1), 8, true)->caption
        = QStringLiteral("Employee");
    for (int d = 0; d < kDaysPerBlock; ++d)
        font(field(gh.addBox(ReportElement::DBText, QStringLiteral("txtDay%1").arg(d), dayLeft(d),
                              dayLeft(d + 1) - 1, 1),
                    QStringLiteral("H%1").arg(d)),
              8, true);
    font(gh.addText(ReportElement::Label, QStringLiteral("lblHours"), dayLeft(kDaysPerBlock) + kHoursWidth, 1,
                     Qt::AlignRight),
          8, true)
        ->caption = QStringLiteral("Hrs.");
    font(gh.addText(ReportElement::Label, QStringLiteral("lblCost"), kWidth, 1, Qt::AlignRight), 8, true)->caption
        = QStringLiteral("Cost");
    gh.addLine(QStringLiteral("lnHead"), 0, 5.5, kWidth, 0.75);

    rpt.detail.height = m_lines * kLineMm + 1.5;
    font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("txtName"), 0, kNameWidth - 1, 0.5),
                QStringLiteral("NAME")),
          7.5);
    for (int d = 0; d < kDaysPerBlock; ++d)
        for (int l = 0; l < m_lines; ++l)
            font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("txtCell%1_%2").arg(d).arg(l),
                                          dayLeft(d), dayLeft(d + 1) - 1, 0.5 + l * kLineMm),
                        cellField(d, l)),
                  6.5);
    font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("txtHours"), dayLeft(kDaysPerBlock),
                                  dayLeft(kDaysPerBlock) + kHoursWidth, 0.5, Qt::AlignRight),
                QStringLiteral("HOURS")),
          7.5);
    font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("txtCost"), kWidth - kCostWidth, kWidth, 0.5,
                                  Qt::AlignRight),
                QStringLiteral("COST")),
          7.5);
    rpt.detail.addLine(QStringLiteral("lnRow"), 0, rpt.detail.height - 0.2, kWidth, 0.25);
}

void WeekReport::fillRows(ReportData& data) const
{
    QStringList fields{QStringLiteral("BLOCK"), QStringLiteral("NAME"), QStringLiteral("HOURS"), QStringLiteral("COST")};
    for (int d = 0; d < kDaysPerBlock; ++d) {
        fields << QStringLiteral("H%1").arg(d);
        for (int l = 0; l < m_lines; ++l)
            fields << cellField(d, l);
    }
    data.setFields(fields);
    const auto& days = m_week.days();
    for (int first = 0; first < int(days.size()); first += kDaysPerBlock) {
        const int count = std::min(kDaysPerBlock, int(days.size()) - first);
        auto addRow = [&](const QString& name, auto&& cellLines, Decimal4 hours, Decimal4 cost) {
            std::vector<FbValue> row(fields.size());
            row[0] = FbValue(QString::number(first / kDaysPerBlock));
            row[1] = FbValue(name);
            row[2] = FbValue(hours.format2());
            row[3] = FbValue(cost.format2());
            int f = 4;
            for (int d = 0; d < kDaysPerBlock; ++d) {
                row[f++] = d < count ? FbValue(WeekOverview::dayTitle(days[first + d])) : FbValue();
                const QStringList lines = d < count ? cellLines(first + d) : QStringList();
                for (int l = 0; l < m_lines; ++l)
                    row[f++] = l < lines.size() ? FbValue(lines[l]) : FbValue();
            }
            data.addRow(std::move(row));
        };
        for (const WeekOverview::Row& r : m_week.rows()) {
            Decimal4 hours, cost;
            bool works = false;
            for (int d = first; d < first + count; ++d)
                for (int i : r.cells[d]) {
                    works = true;
                    hours += m_week.shifts()[i].hours;
                    cost += m_week.shifts()[i].cost();
                }
            if (!works)
                continue; // nobody to show in this block
            addRow(r.name,
                   [&](int d) {
                       QStringList lines;
                       // Times, then the position below them: a day's column is narrow.
                       for (int i : r.cells[d])
                           lines << WeekOverview::shiftTimes(m_week.shifts()[i])
                                 << QStringLiteral("  ") + m_week.shifts()[i].positionName();
                       return lines;
                   },
                   hours, cost);
        }
        Decimal4 hours, cost;
        for (int d = first; d < first + count; ++d) {
            hours += m_week.dayHours(d);
            cost += m_week.dayCost(d);
        }
        addRow(QStringLiteral("Total"),
               [&](int d) {
                   QStringList lines{QStringLiteral("%1 hrs").arg(m_week.dayHours(d).format2()),
                                     m_week.dayCost(d).format2()};
                   if (m_week.hasSales())
                       lines << QStringLiteral("Labour ") + Planning::percentText(m_week.dayLabourPercent(d));
                   return lines;
               },
               hours, cost);
    }
}
