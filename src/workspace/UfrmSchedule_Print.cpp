#include "UfrmSchedule.h"

#include "uikit/MessageBoxes.h"
#include "data/UdmMain.h"
#include "report/UfrmRBPreview.h"
#include "report/UrptScheduleMain.h"

#include <memory>

void TfrmSchedule::lblPrintScheduleClick()
{
    if (CurrentScheduleID == 0) {
        Messages::error(QStringLiteral("No Current Schedule Loaded"));
        return;
    }
    // Released last on every way out, after the preview and the cursor.
    std::unique_ptr<TrptScheduleMain> report(new TrptScheduleMain(dmMain->FBDB));
    rptScheduleMain = report.get();
    report->ScheduleID = CurrentScheduleID;

    TfrmRBPreview::showReport(report->rpt);
}
