#pragma once

#include "data/WorkspaceData.h"
#include "planning/ScheduleShifts.h"
#include "planning/LabourQueries.h"

// The open schedule as the week overview, the labour figures and the
// exports take it, made from what the workspace loaded: its shifts with
// their overtime priced against every schedule's shifts of the same weeks.
struct PricedSchedule {
    ScheduleShifts schedule;
    Planning::LabourWindow labour;
};

PricedSchedule pricedSchedule(const WorkspaceData::ScheduleLabour& loaded, const Planning::Limits& limits,
                              const Planning::LabourSettings& settings);
