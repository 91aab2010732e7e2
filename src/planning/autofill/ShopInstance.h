#pragma once

#include "Instance.h"
#include "data/OpenShiftStore.h"
#include "planning/WorkHours.h"

// A fill's instance made from the rows the data floor reads.
namespace Autofill {

// Days read around a schedule: enough for the rest, the days in a row and
// four weeks of usual hours.
constexpr int factsMargin = 28;

// Usual hours are what the employee worked a week on average over the four
// weeks before the schedule's first week.
// With replan, the schedule's shifts that are not locked are given out
// again too (see OpenShift::current); their placements then take nothing
// from their employees.
Instance instanceFrom(const OpenShiftStore::Facts& facts, const Planning::Limits& limits, const ShopRules& rules,
                      bool replan = false);

// The instance with the re-planned shifts that assigned leaves out back
// with their employees: they stay as they are.
Instance withStays(const Instance& instance, const QHash<int, int>& assigned);

// Whether a proposal made on proposed still keeps every rule on what the
// database holds now, with each of its shifts still open (or, re-planned,
// still worked by the same employee) as it was.
bool stillHolds(const Instance& proposed, const QHash<int, int>& assigned, const Instance& now);

} // namespace Autofill
