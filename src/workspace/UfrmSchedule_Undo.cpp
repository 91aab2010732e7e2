// Undo and redo of the shift changes made in the workspace. The stack holds
// one command per change; its links and keys name what they would do.

#include "UfrmSchedule.h"

#include "ShiftCommands.h"
#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"

#include <QAction>
#include <QUndoStack>

void TfrmSchedule::buildUndo()
{
    UndoStack = new QUndoStack(this);
    actUndo = new QAction(QStringLiteral("Undo"), this);
    actUndo->setShortcuts(QKeySequence::Undo);
    actRedo = new QAction(QStringLiteral("Redo"), this);
    actRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {actUndo, actRedo}) {
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a);
    }
    connect(actUndo, &QAction::triggered, this, ProgramErrors::guarded([this] { UndoClick(); }));
    connect(actRedo, &QAction::triggered, this, ProgramErrors::guarded([this] { RedoClick(); }));
    connect(lblUndo, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { UndoClick(); }));
    connect(lblRedo, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { RedoClick(); }));
    connect(lblNoticeUndo, &TLinkLabel::clicked, this, ProgramErrors::guarded([this] { UndoClick(); }));
    connect(UndoStack, &QUndoStack::indexChanged, this, [this] { showUndoLinks(); });
    connect(UndoStack, &QUndoStack::cleanChanged, this, [this] { showUndoLinks(); });
    for (TLinkLabel* l : {lblUndo, lblRedo}) {
        QPalette p = l->palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x80, 0x80, 0x80));
        l->setPalette(p);
    }
    showUndoLinks();
}

void TfrmSchedule::showUndoLinks()
{
    const bool canUndo = UndoStack->canUndo();
    const bool canRedo = UndoStack->canRedo();
    lblUndo->setText(canUndo ? QStringLiteral("Undo ") + UndoStack->undoText() : QStringLiteral("Undo"));
    lblRedo->setText(canRedo ? QStringLiteral("Redo ") + UndoStack->redoText() : QStringLiteral("Redo"));
    lblUndo->setEnabled(canUndo);
    lblRedo->setEnabled(canRedo);
    actUndo->setEnabled(canUndo);
    actRedo->setEnabled(canRedo);
    lblNoticeUndo->setToolTip(lblUndo->text());
}

void TfrmSchedule::UndoClick()
{
    stepUndoStack(true);
}

void TfrmSchedule::RedoClick()
{
    stepUndoStack(false);
}

void TfrmSchedule::stepUndoStack(bool back)
{
    if (back ? !UndoStack->canUndo() : !UndoStack->canRedo())
        return;
    UndoRefusal.clear();
    ShowNotice(QString());
    // The shift the step is about, followed through a new id.
    const auto* step = dynamic_cast<const ShiftCommands::Base*>(UndoStack->command(UndoStack->index() - (back ? 1 : 0)));
    const ShiftCommands::Key key = step ? step->key() : nullptr;
    {
        // A step that writes a shift reads the day again with its write.
        const auto follow = followShownDay();
        if (back)
            UndoStack->undo();
        else
            UndoStack->redo();
    }
    if (!UndoRefusal.isEmpty())
        Messages::error(UndoRefusal);
    // What the database holds now, whether the step went through or not.
    ReloadShownDay();
    // A step that brings back a double booking or a broken rule says so,
    // as a drag does.
    if (key && UndoRefusal.isEmpty())
        for (const auto& item : Planner->items())
            if (item->Tag == *key)
                ShowNotice(ChangeNotice(item.get()));
}

void TfrmSchedule::ClearUndo()
{
    UndoStack->clear();
    m_shiftKeys.clear();
    m_openKeys.clear();
    ShowNotice(QString());
}

void TfrmSchedule::RecordShiftChange(QUndoCommand* command)
{
    UndoStack->push(command);
}

std::shared_ptr<int> TfrmSchedule::ShiftKey(int scheduleId)
{
    return sharedKey(m_shiftKeys, scheduleId);
}
