// The open shifts window: new open shifts, a fill off the window's thread,
// the proposal with its totals and reasons, Accept as one undoable step and
// Discard leaving nothing.

#include "data/OpenShiftStore.h"
#include "dialogs/UfrmFill.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimeEdit>
#include <QUndoStack>

namespace {

// Drives the form as a user would: it picks the position, moves the day picker forward by
// dayOffset, sets both times and clicks the new-open button. It then moves the day back, so each
// call's offset counts from the same starting day. For example, offsets 3 and then 4 land on the
// start plus 3 and the start plus 4, not the start plus 7.
void addOpen(TfrmFill& w, const QString& position, int dayOffset, QTime from, QTime to)
{
    w.cboPosition->setCurrentText(position);
    w.dtDay->setDate(w.dtDay->date().addDays(dayOffset));
    w.dtStart->setTime(from);
    w.dtEnd->setTime(to);
    w.btnNewOpen->click();
    // Without this step, the next call's offset would add to this one and push the later shifts
    // further into the week.
    w.dtDay->setDate(w.dtDay->date().addDays(-dayOffset));
}

// Three open shifts on the demo week: two nobody is kept from, and a
// Bartender shift on top of the only bartender's own.
void arrange(TfrmFill& w)
{
    // Cook, Host and Dishwasher on days 3, 4 and 5 from the picker's date; the first test expects
    // each of the three to come back with someone proposed.
    addOpen(w, QStringLiteral("Cook"), 3, QTime(7, 0), QTime(15, 0));
    addOpen(w, QStringLiteral("Host"), 4, QTime(17, 0), QTime(22, 0));
    addOpen(w, QStringLiteral("Dishwasher"), 5, QTime(16, 0), QTime(23, 0));
}

// Joins the texts of one column, top to bottom, with '|', and a row without an item gives an empty
// text. So three rows with nothing proposed read "||", and an empty piece after splitting marks a
// row left unfilled.
QString column(const QTableWidget* grid, int col)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << (grid->item(r, col) ? grid->item(r, col)->text() : QString());
    return out.join(u'|');
}

// The demo shop and the window on its schedule, with the workspace's undo stack.
struct Fixture {
    TestDatabase db{TestDatabase::Demo};
    RecordingMessages messages;
    QUndoStack stack;
    QString refusal;
    // The window is handed pointers to the fixture's stack and refusal string. Declaring those
    // members before w means they are built before it and destroyed after it.
    TfrmFill w{1, &stack, &refusal};
    // Turned off so that a close inside the window cannot delete an object that the fixture owns
    // as a member and destroys itself.
    Fixture() { w.setAttribute(Qt::WA_DeleteOnClose, false); }
};

} // namespace

class TestFillWindow : public QObject {
    Q_OBJECT

private slots:
    void proposalAcceptedAndUndone()
    {
        Fixture f;
        // References to the fixture's members, bound in their declaration order.
        auto& [db, messages, stack, refusal, w] = f;
        w.show();
        arrange(w);
        QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS")), 3);
        QCOMPARE(w.gridOpen->rowCount(), 3);
        // With no proposal yet there is nothing to accept.
        QVERIFY(!w.btnAccept->isEnabled());

        const qint64 shifts = db.count(QStringLiteral("SCHEDULE"));
        w.btnFill->click();
        // The fill runs off the window's thread, so the proposal, grids and totals are only read
        // after waiting for it to finish.
        w.waitForFill();
        QCOMPARE(w.proposal().assigned.size(), 3);
        // Column 3 of the open grid must hold a name in every row once the fill is done.
        QVERIFY(!column(w.gridOpen, 3).split(u'|').contains(QString()));
        QVERIFY(w.lblTotals->text().contains(QStringLiteral("3 of 3 open shifts filled")));
        QVERIFY(w.gridWeek->rowCount() > 0);
        QCOMPARE(db.count(QStringLiteral("SCHEDULE")), shifts); // a proposal writes nothing
        // A picture of the proposal is saved only when the variable names a folder.
        if (!qEnvironmentVariableIsEmpty("QUENDAL_SHOT_DIR"))
            w.grab().save(qEnvironmentVariable("QUENDAL_SHOT_DIR") + QStringLiteral("/fill-proposal.png"));

        w.btnAccept->click();
        QVERIFY(messages.errors().isEmpty());
        QCOMPARE(db.count(QStringLiteral("SCHEDULE")), shifts + 3);
        QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS")), 0);
        // The insert of three shifts and the removal of three open shifts form a single command,
        // so one undo below reverses both tables.
        QCOMPARE(stack.count(), 1);
        QCOMPARE(w.gridOpen->rowCount(), 0);
        stack.undo();
        QCOMPARE(db.count(QStringLiteral("SCHEDULE")), shifts);
        QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS")), 3);
    }

    void discardLeavesNothing()
    {
        Fixture f;
        auto& [db, messages, stack, refusal, w] = f;
        arrange(w);
        const qint64 shifts = db.count(QStringLiteral("SCHEDULE"));
        w.btnFill->click();
        w.waitForFill();
        QVERIFY(w.btnDiscard->isEnabled());
        w.btnDiscard->click();
        QCOMPARE(db.count(QStringLiteral("SCHEDULE")), shifts);
        QCOMPARE(db.count(QStringLiteral("QS_OPEN_SHIFTS")), 3);
        // Discard empties the proposal column of all three rows and leaves both tables and the
        // undo stack as they were.
        QCOMPARE(column(w.gridOpen, 3), QStringLiteral("||"));
        QCOMPARE(stack.count(), 0);
        QVERIFY(!w.btnAccept->isEnabled());
    }

    void fillWithoutOpenShiftsSaysSo()
    {
        Fixture f;
        auto& [db, messages, stack, refusal, w] = f;
        // With no open shifts, the click reports an error instead of starting a fill, so there is
        // nothing to wait for.
        w.btnFill->click();
        QCOMPARE(messages.errors(), QStringList{QStringLiteral("This schedule has no open shifts to fill.")});
    }
};

QUENDAL_TEST_MAIN(TestFillWindow)
#include "test_fill_window.moc"
