/*
 * Builds the schedule report's band design in code and connects its scripts and data to it. The
 * constructor lays out a page header, a schedule group and a day group, a detail band with an
 * optional note line under it, and a page footer. It then sets rpt.openData so that each
 * generation reads the shift rows through fetchRows in the container's own transaction. The onCalc
 * and beforePrint callbacks run row by row while the report prints, and each reads the current row
 * through rpt.value. ScheduleID must be set before the report is generated, because fetchRows
 * passes it to the query.
 */
#include "UrptScheduleMain.h"

#include "data/ScheduleData.h"
#include "data/LocaleFormat.h"

// The destructor clears this, but only when it names the container being destroyed.
TrptScheduleMain* rptScheduleMain = nullptr;

namespace {

const QString kFooterText = QStringLiteral(
    "Schedules Provided Compliments of Quendal Business Solutions, Co. makers of QuendalPOS Restaurant "
    "Point of Sale Software  www.quendal.example");

using Design::field;
using Design::font;
using Design::label;

} // namespace

TrptScheduleMain::TrptScheduleMain(FbConnection& db, QObject* parent)
    : QObject(parent), IBOTransaction1(db)
{
    buildDesign();
    // Rows are read only when the report is generated, not here, so ScheduleID can still be set
    // after construction.
    rpt.openData = [this](ReportData& data) { fetchRows(data); };
}

TrptScheduleMain::~TrptScheduleMain()
{
    // The check keeps a newer container's pointer intact when an older container is destroyed.
    if (rptScheduleMain == this)
        rptScheduleMain = nullptr;
}

void TrptScheduleMain::buildDesign()
{
    rpt.jobName = QStringLiteral("Report");
    rpt.pdfAuthor = BandReport::programAuthor();
    rpt.pdfCreator = QStringLiteral("QuendalScheduler");
    rpt.page = ReportLayout::PageSetup{}; // landscape Letter, two columns

    // Page header: positions from the left margin.
    rpt.header.height = 25.14;
    // The title is a box from 115.59 to 150.85 mm at the top of the header, with its caption
    // centred inside it, at 24 pt.
    ppLabel1 = font(label(rpt.header.addBox(ReportElement::Label, QStringLiteral("ppLabel1"), 115.59, 150.85, 0,
                                            Qt::AlignHCenter),
                          QStringLiteral("Schedule")),
                    24);
    ppVariable1 = font(rpt.header.addText(ReportElement::Variable, QStringLiteral("ppVariable1"), 133.35, 10.32,
                                          Qt::AlignHCenter),
                       10);
    // The date range is worked out each time the header prints, from whatever row is current then.
    ppVariable1->onCalc = [this](QString& v) { Variable1OnCalc(v); };
    ppLabel2 = font(label(rpt.header.addText(ReportElement::Label, QStringLiteral("ppLabel2"), 0, 13.23),
                          QStringLiteral("Printed")),
                    10);
    ppSystemVariable1 = font(rpt.header.addText(ReportElement::SystemVariable, QStringLiteral("ppSystemVariable1"),
                                                29.24, 13.23, Qt::AlignHCenter),
                             10);

    // Each schedule on pages of its own, counted from 1.
    ppGroup1 = rpt.addGroup(QStringLiteral("SCHEDULER_ID"));
    // A new schedule starts a fresh page, and page numbering restarts at 1 for each schedule.
    ppGroup1->newPage = true;
    ppGroup1->resetPageNumber = true;

    // Each day: a date box and the column heads, kept with its rows. A day
    // too long for a whole column repeats its heading where it goes on.
    ppGroup2 = rpt.addGroup(QStringLiteral("SCHEDULEDATE"));
    ppGroup2->keepTogether = true;
    ppGroup2->reprintHeader = true;
    ReportBand& gh = ppGroup2->header;
    gh.height = 12.17;
    ppShape1 = gh.addShape(QStringLiteral("ppShape1"), 0, 0, 133.62, 5.29);
    ppShape1->cornerRadius = 1.3;
    ppShape1->penWidthPt = 0.75;
    ppDBText1 = font(field(gh.addText(ReportElement::DBText, QStringLiteral("ppDBText1"), 53.45, 0.27),
                           QStringLiteral("SCHEDULEDATE"), QStringLiteral("mmmm d, yyyy")),
                     12, true);
    ppLabel3 = font(label(gh.addText(ReportElement::Label, QStringLiteral("ppLabel3"), 0, 8.73), QStringLiteral("Employee")), 8);
    ppLabel4 = font(label(gh.addText(ReportElement::Label, QStringLiteral("ppLabel4"), 36.25, 8.73), QStringLiteral("Position")), 8);
    ppLabel9 = font(label(gh.addText(ReportElement::Label, QStringLiteral("ppLabel9"), 56.36, 8.73), QStringLiteral("Close")), 8);
    ppLabel5 = font(label(gh.addText(ReportElement::Label, QStringLiteral("ppLabel5"), 71.70, 8.73), QStringLiteral("Start")), 8);
    ppLabel6 = font(label(gh.addText(ReportElement::Label, QStringLiteral("ppLabel6"), 95.25, 8.73), QStringLiteral("End")), 8);
    ppLabel7 = font(label(gh.addText(ReportElement::Label, QStringLiteral("ppLabel7"), 132.03, 8.73, Qt::AlignRight),
                          QStringLiteral("Hrs.")),
                    8);
    // This is the 0.75 pt pen width in millimetres: 0.75 × 25.4 / 72 ≈ 0.26 mm. Subtracting it
    // from 12.17 places the rule at about 11.91 mm, so it sits flush with the band's bottom edge.
    const double lineMm = 0.75 * 25.4 / 72;
    ppLine1 = gh.addLine(QStringLiteral("ppLine1"), 0, gh.height - lineMm, 133.35, 0.75);
    ppGroup2->footer.height = 6.88;

    rpt.detail.height = 3.18;
    ppVariable2 = font(rpt.detail.addText(ReportElement::Variable, QStringLiteral("ppVariable2"), 0, 0), 8);
    ppVariable2->onCalc = [this](QString& v) { Variable2OnCalc(v); };
    ppDBText2 = font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("ppDBText2"), 36.25, 53.18, 0),
                           QStringLiteral("POSITIONNAME")),
                     8);
    lblClosing = font(rpt.detail.addText(ReportElement::Label, QStringLiteral("lblClosing"), 56.36, 0), 8);
    lblClosing->fontName = QStringLiteral("MS Sans Serif");
    lblClosing->color = Qt::black; // the window-text colour of a printed page
    ppDBText3 = font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("ppDBText3"), 71.70, 91.55, 0),
                           QStringLiteral("SCHEDULESTART"), QStringLiteral("hh:nn:ss AM/PM")),
                     8);
    ppDBText4 = font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("ppDBText4"), 95.25, 115.09, 0),
                           QStringLiteral("SCHEDULEEND"), QStringLiteral("hh:nn:ss AM/PM")),
                     8);
    ppDBText5 = font(field(rpt.detail.addBox(ReportElement::DBText, QStringLiteral("ppDBText5"), 116.68, 132.03, 0,
                                             Qt::AlignRight),
                           QStringLiteral("TOTALHOURS"), QStringLiteral("#,0.00;-#,0.00")),
                     8);
    // Runs before each detail row prints, so lblClosing shows that row's value and not the
    // previous row's.
    rpt.detail.beforePrint = [this] { ppDetailBand1BeforePrint(); };
    // A shift's note on a line of its own under it, across the column.
    rpt.underDetail.height = 3.18;
    txtNote = font(rpt.underDetail.addBox(ReportElement::Variable, QStringLiteral("txtNote"), 4, 133.35, 0), 7.5);
    // The line is built from the current row; underDetailWanted decides whether the line prints at
    // all.
    txtNote->onCalc = [this](QString& v) { v = QStringLiteral("Note: ") + rpt.value(QStringLiteral("SHIFT_NOTE")).asString(); };
    rpt.underDetailWanted = [](const ReportData& data, int row) {
        // The field-index check handles data that has no SHIFT_NOTE column. With the column
        // present, the line prints only for a non-empty note.
        const int note = data.fieldIndex(QStringLiteral("SHIFT_NOTE"));
        return note >= 0 && !data.value(row, QStringLiteral("SHIFT_NOTE")).asString().isEmpty();
    };

    rpt.footer.height = 8.73;
    ppLabel8 = font(label(rpt.footer.addText(ReportElement::Label, QStringLiteral("ppLabel8"), 265.91, 4.23,
                                             Qt::AlignRight),
                          kFooterText),
                    8);
}

void TrptScheduleMain::fetchRows(ReportData& data)
{
    // The field list is set first so that the rows line up with it; each row is then moved into
    // the report's data.
    ScheduleData::Table shifts = ScheduleData::reportShifts(IBOTransaction1, ScheduleID);
    data.setFields(shifts.fields);
    for (std::vector<FbValue>& row : shifts.rows)
        data.addRow(std::move(row));
}

void TrptScheduleMain::Variable1OnCalc(QString& Value)
{
    if (!rpt.hasCurrentRow())
        return; // a schedule without shifts has no dates to show
    // Both dates use the locale's short date format, giving "From <start> Through <end>".
    Value = QStringLiteral("From ") + LocaleFormat::shortDate(rpt.value(QStringLiteral("SCHEDULER_START")).asDate())
        + QStringLiteral(" Through ") + LocaleFormat::shortDate(rpt.value(QStringLiteral("SCHEDULER_END")).asDate());
}

void TrptScheduleMain::Variable2OnCalc(QString& Value)
{
    // First and last name are joined by one space, so an empty first name leaves a leading space.
    Value = rpt.value(QStringLiteral("SERVERFIRST")).asString() + u' '
        + rpt.value(QStringLiteral("SERVERLAST")).asString();
}

void TrptScheduleMain::ppDetailBand1BeforePrint()
{
    // Only the integer 1 prints Yes; every other value prints No.
    lblClosing->caption = rpt.value(QStringLiteral("ScheduleClose")).asInteger() == 1 ? QStringLiteral("Yes")
                                                                                   : QStringLiteral("No");
}
