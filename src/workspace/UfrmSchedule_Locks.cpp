// "Locked" on a shift: a re-plan never moves it. The toggle sits on the
// timeline's bar menu and on the week grid's menu of a shift; each toggle
// is one undo step, and the bar and the block show a padlock.

#include "UfrmSchedule.h"

#include "LockCommand.h"
#include "planning/WeekModel.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "widgets/Planner.h"
#include "widgets/WeekView.h"

#include <QAction>
#include <QMenu>

void TfrmSchedule::buildLocks()
{
    using ProgramErrors::guarded;
    actLocked = new QAction(QStringLiteral("Locked"), this);
    actLocked->setCheckable(true);
    actLocked->setToolTip(QStringLiteral("Re-plan leaves this shift with its employee"));
    tmsPopTimeLine->addSeparator();
    tmsPopTimeLine->addAction(actLocked);
    connect(tmsPopTimeLine, &QMenu::aboutToShow, this, [this] {
        const TPlannerItem* item = Planner->selectedItem();
        const bool shift = item && !isOpenBar(item) && item->Tag > 0;
        actLocked->setEnabled(shift);
        actLocked->setChecked(shift && item->Locked);
    });
    // The state it is set to is the one the bar did not have when the menu opened.
    connect(actLocked, &QAction::triggered, this, guarded([this](bool checked) {
        if (const TPlannerItem* item = Planner->selectedItem(); item && !isOpenBar(item) && item->Tag > 0)
            setShiftLocked(item->Tag, checked);
    }));

    mnuWeekShift = new QMenu(this);
    mnuWeekShift->setStyleSheet(tmsPopTimeLine->styleSheet());
    actWeekLocked = mnuWeekShift->addAction(QStringLiteral("Locked"));
    actWeekLocked->setCheckable(true);
    WeekView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(WeekView, &QWidget::customContextMenuRequested, this, guarded([this](QPoint pos) {
        m_weekMenuShift = WeekView->shiftAtPoint(pos);
        if (m_weekMenuShift <= 0)
            return;
        actWeekLocked->setChecked(WeekView->weekModel()->locked().contains(int(m_weekMenuShift)));
        mnuWeekShift->popup(WeekView->viewport()->mapToGlobal(pos));
    }));
    connect(actWeekLocked, &QAction::triggered, this, guarded([this](bool checked) {
        if (m_weekMenuShift > 0)
            setShiftLocked(int(m_weekMenuShift), checked);
    }));
}

void TfrmSchedule::setShiftLocked(int scheduleId, bool locked)
{
    UndoRefusal.clear();
    const ShiftLockStore::Outcome o = ShiftLockStore().setLocked(scheduleId, locked);
    if (o != ShiftLockStore::Outcome::Saved) {
        Messages::error(ShiftLockStore::message(o));
        ReloadShownDay();
        return;
    }
    showShiftLocked(scheduleId, locked);
    // Undo and redo show their outcome the same way, and a refused one
    // reloads through the undo links as any other step.
    RecordShiftChange(new LockCommand(ShiftKey(scheduleId), locked, &UndoRefusal,
                                      [this](int id, bool now) { showShiftLocked(id, now); }));
}

void TfrmSchedule::showShiftLocked(int scheduleId, bool locked)
{
    if (locked)
        ShownDay.labour.locked.insert(scheduleId);
    else
        ShownDay.labour.locked.remove(scheduleId);
    for (const auto& item : Planner->items()) {
        if (item->Tag == scheduleId && !isOpenBar(item.get())) {
            item->Locked = locked;
            Planner->itemChanged(item.get());
        }
    }
    QSet<int> week = WeekView->weekModel()->locked();
    if (locked)
        week.insert(scheduleId);
    else
        week.remove(scheduleId);
    WeekView->weekModel()->setLocked(std::move(week));
}
