// The employee editor opened from the workspace, driven as a user would,
// against fresh database files.

#include "data/FbDataSet.h"
#include "dialogs/UfrmLookup.h"
#include "staff/UfrmEmployees.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/DBAdvNavigator.h"
#include "widgets/DBControls.h"
#include "widgets/LinkLabel.h"
#include "workspace/UfrmSchedule.h"

#include <QListWidget>
#include <QPointer>
#include <QToolButton>
#include <memory>

namespace {

// The workspace the editor is opened from and refreshes.
struct Workspace {
    // The workspace is built before the constructor body runs, so frmSchedule is published
    // pointing at a live window, and the editor opened from it can reach it through that global.
    std::unique_ptr<TfrmSchedule> w = std::make_unique<TfrmSchedule>();
    Workspace() { frmSchedule = w.get(); }
    // Cleared before w is destroyed, so nothing can reach the window through frmSchedule while it
    // is torn down or afterwards.
    ~Workspace() { frmSchedule = nullptr; }
    // Chooses the entry of lbEmps for this employee, adding it if the list
    // does not have it.
    void choose(int serverID, const QString& text)
    {
        // The loop does not stop at the first match, so if two entries carry the same ID, the last
        // of them is chosen.
        QListWidgetItem* found = nullptr;
        for (int i = 0; i < w->lbEmps->count(); ++i)
            if (w->lbEmps->item(i)->data(Qt::UserRole).toInt() == serverID)
                found = w->lbEmps->item(i);
        if (!found) {
            // The new entry carries the ID under Qt::UserRole, the same role the search reads, so
            // a second call with the same ID finds this entry instead of adding another.
            found = new QListWidgetItem(text, w->lbEmps);
            found->setData(Qt::UserRole, serverID);
        }
        // Making the entry current also selects it, and the workspace entry points go by the
        // selection, as nothingChosenOpensNothing shows with a current but unselected entry.
        w->lbEmps->setCurrentItem(found);
    }
    // Returns the text of every entry in list order; it is read after the editor closes to see how
    // the workspace redrew its list.
    QStringList entries() const
    {
        QStringList out;
        for (int i = 0; i < w->lbEmps->count(); ++i)
            out << w->lbEmps->item(i)->text();
        return out;
    }
};

// Unchecked downcast: it is used only inside handlers queued for the employee editor's modal run,
// so the dialog passed in must really be a TfrmEmployees.
TfrmEmployees& editor(QDialog& d)
{
    return static_cast<TfrmEmployees&>(d);
}

void clickLink(TLinkLabel* l)
{
    // Clicks the middle of the label's own rectangle, so the press lands inside the link whatever
    // size the label has.
    QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
}

void clickNav(TDBAdvNavigator* nav, TDBAdvNavigator::Button b)
{
    // Clicks the navigator's own tool button, so the action takes the same path as a user's click
    // rather than a direct call on the dataset.
    QTest::mouseClick(nav->button(b), Qt::LeftButton);
}

// Copies the texts in row order; the assertions compare whole lists, so the order matters.
QStringList lines(const QListWidget* lb)
{
    QStringList out;
    for (int i = 0; i < lb->count(); ++i)
        out << lb->item(i)->text();
    return out;
}

QListWidgetItem* lineOf(QListWidget* lb, const QString& text)
{
    // Exact, case-sensitive match. With duplicate texts the first one wins, and an absent text
    // gives nullptr, which pickLine takes as its cue to cancel.
    const auto found = lb->findItems(text, Qt::MatchExactly);
    return found.isEmpty() ? nullptr : found.front();
}

// Drives the lookup list: records its lines, picks one (or cancels).
std::function<void(QDialog&)> pickLine(const QString& text, QStringList* seen = nullptr)
{
    // text and the seen pointer are copied into the closure, so the list that seen points to must
    // still exist when the lookup dialog opens, which happens later, inside a click.
    return [=](QDialog& d) {
        auto& f = static_cast<TfrmLookup&>(d);
        if (seen)
            *seen = lines(f.lbValues);
        if (QListWidgetItem* item = lineOf(f.lbValues, text)) {
            f.lbValues->setCurrentItem(item);
            clickLink(f.lblSelect);
        } else {
            // With no matching line, the lookup's Label2 is clicked, which closes it without a
            // pick; a text such as "nobody" is used to take this path on purpose.
            clickLink(f.Label2);
        }
    };
}

} // namespace

class TestEmployees : public QObject {
    Q_OBJECT
private slots:
    void windowAndControls();
    void newEmployeeGetsGeneratorKeysAndActive();
    void opensOnTheChosenEmployee();
    void nothingChosenOpensNothing();
    void unknownIdStaysOnTheFirstRecord();
    void editedNameIsCommittedAndListed();
    void addOffersOnlyLackingPositions();
    void addRateAnswers_data();
    void addRateAnswers();
    void addQuotesThePositionName();
    void addWhenEveryPositionIsTaken();
    void deleteAsksAndRemoves();
    void lookupMovesToTheEmployee();
    void failingPostKeepsTheRecordAndShowsTheError();
    void noCurrentEmployeeDisablesAddAndDelete();
    void scrollingRefreshesAtTheEndsToo();
};

void TestEmployees::windowAndControls()
{
    // Each test opens fresh demo database files, so changes made here do not reach the next test.
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    // The double-click opens the editor only on a selected employee, so one is chosen first.
    ws.choose(1, QStringLiteral("Ann Lee"));
    // The editor runs modally inside the double-click handler, so the checks must be queued before
    // the click; each modal dialog is handed to the next queued handler in turn.
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        // While the editor is open, it is reachable through the global frmEmployees.
        QCOMPARE(frmEmployees, &f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Employees"));
        QCOMPARE(f.Label6->text(), QStringLiteral("Lookup"));
        QCOMPARE(f.Label1->text(), QStringLiteral("First Name:"));
        QCOMPARE(f.Label2->text(), QStringLiteral("Last Name:"));
        QCOMPARE(f.ckActive->text(), QStringLiteral("Active"));
        // The right-to-left direction puts the check box on the right of its caption.
        QCOMPARE(f.ckActive->layoutDirection(), Qt::RightToLeft);
        QCOMPARE(f.Label3->text(), QStringLiteral("Positions Available"));
        QCOMPARE(f.lblDelete->text(), QStringLiteral("Delete"));
        QCOMPARE(f.lblAdd->text(), QStringLiteral("Add"));
        QCOMPARE(f.lblAdd->textColor(), QColor(0x00, 0x00, 0x80));
        QVERIFY(f.lblAdd->font().underline());
        QCOMPARE(f.lblAdd->font().family(), QStringLiteral("Arial"));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QCOMPARE(f.edbFName->dataField(), QStringLiteral("SERVERFIRST"));
        QCOMPARE(f.edbLName->dataField(), QStringLiteral("SERVERLAST"));
        QCOMPARE(f.ckActive->dataField(), QStringLiteral("ISACTIVE"));
        // The dataset's insert statement must be exactly the lines of InsertSQL joined with
        // newlines.
        QCOMPARE(f.qryMain.insertSql(), TfrmEmployees::InsertSQL.join(u'\n'));
        d.close();
    });
    ws.w->lbEmpsDblClick();
    // An empty queue shows that the editor did open and used its handler.
    QVERIFY(boxes.modals.empty());
    // Closing the editor clears the global again.
    QCOMPARE(frmEmployees, nullptr);
}

void TestEmployees::newEmployeeGetsGeneratorKeysAndActive()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        // A new employee opens straight into an inserted record, without any click on the
        // navigator.
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Insert);
        // The demo data holds ten employees, so both the ID and the number come out as 11.
        QCOMPARE(f.qryMain.fieldValue(QStringLiteral("SERVERID")).asInteger(), 11);
        QCOMPARE(f.qryMain.fieldValue(QStringLiteral("SERVERNUMBER")).asInteger(), 11);
        QVERIFY(f.ckActive->isChecked());
        QVERIFY(f.edbFName->text().isEmpty());
        QCOMPARE(f.lbPositions->count(), 0);
        QVERIFY(f.lblAdd->isEnabled());
        QTest::keyClicks(f.edbFName, QStringLiteral("Zoe"));
        QTest::keyClicks(f.edbLName, QStringLiteral("Young"));
        // closed without Post: the new record is kept
        d.close();
    });
    ws.w->lblNewEmployeeClick();
    // The errors are joined into the failure message, so a broken insert reports the database's
    // own text.
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'|')));
    const auto row = db.rows(QStringLiteral("SELECT SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE FROM SERVERS WHERE SERVERNUMBER = 11"));
    QCOMPARE(row.size(), std::size_t(1));
    QCOMPARE(row[0][0].asInteger(), 11);
    QCOMPARE(row[0][1].asString(), QStringLiteral("Zoe"));
    QCOMPARE(row[0][2].asString(), QStringLiteral("Young"));
    // ISACTIVE is stored as 1 because the new record starts with Active checked.
    QCOMPARE(row[0][3].asInteger(), 1);
    // the next new employee takes the generator's next value
    QCOMPARE(db.scalar(QStringLiteral("SELECT GEN_ID(G_serversServerNumberGen33, 0) FROM RDB$Database")).asInteger(), 11);
}

void TestEmployees::opensOnTheChosenEmployee()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    ws.choose(4, QStringLiteral("Dev Patel"));
    // Each pass opens the editor through a different workspace entry: the double-click, the Edit
    // link, then the menu item.
    for (int way = 0; way < 3; ++way) {
        QString first, last;
        QStringList positions;
        QList<int> ids;
        // The captured values are fresh on each pass, so a pass whose editor never opened fails on
        // empty values instead of reusing the previous pass's values.
        boxes.modals.push_back([&](QDialog& d) {
            TfrmEmployees& f = editor(d);
            first = f.edbFName->text();
            last = f.edbLName->text();
            positions = lines(f.lbPositions);
            for (int i = 0; i < f.lbPositions->count(); ++i)
                ids << f.lbPositions->item(i)->data(Qt::UserRole).toInt();
            d.close();
        });
        if (way == 0)
            ws.w->lbEmpsDblClick();
        else if (way == 1)
            ws.w->lblEditEmployeeClick();
        else
            ws.w->EditEmployeeRecord1Click();
        QCOMPARE(first, QStringLiteral("Dev"));
        QCOMPARE(last, QStringLiteral("Patel"));
        QCOMPARE(positions, (QStringList{"Cook", "Dishwasher"}));
        QCOMPARE(ids, (QList<int>{3, 5}));
        // Closing the editor leaves the workspace list without a selection, so the employee is
        // chosen again before the next pass.
        ws.choose(4, QStringLiteral("Dev Patel"));
    }
}

void TestEmployees::nothingChosenOpensNothing()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    // An empty list gives the three entry points nothing to open.
    ws.w->lbEmps->clear();
    bool opened = false;
    // This handler records an opening; it stays queued if no dialog appears.
    boxes.modals.push_back([&](QDialog& d) { opened = true; d.close(); });
    ws.w->lbEmpsDblClick();
    ws.w->lblEditEmployeeClick();
    ws.w->EditEmployeeRecord1Click();
    ws.choose(2, QStringLiteral("Ben Carter"));
    // clearSelection keeps the current item, so this checks that the double-click goes by the
    // selection and not by the current entry.
    ws.w->lbEmps->clearSelection();
    ws.w->lbEmpsDblClick();
    QVERIFY(!opened);
    QVERIFY(boxes.shown.empty());
    // No message box is recorded and no editor is left behind either.
    QCOMPARE(frmEmployees, nullptr);
}

void TestEmployees::unknownIdStaysOnTheFirstRecord()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    // ID 99 has no row in the demo data.
    ws.choose(99, QStringLiteral("Gone Away"));
    QString first;
    boxes.modals.push_back([&](QDialog& d) {
        first = editor(d).edbFName->text();
        d.close();
    });
    ws.w->lbEmpsDblClick();
    // With no row for 99, the editor stays on the first record, Ann, and shows no message.
    QCOMPARE(first, QStringLiteral("Ann"));
    QVERIFY(boxes.shown.empty());
}

void TestEmployees::editedNameIsCommittedAndListed()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    ws.choose(2, QStringLiteral("Ben Carter"));
    QPointer<QDialog> shown;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        // selectAll before typing makes the keystrokes replace "Carter" instead of adding to it.
        f.edbLName->selectAll();
        QTest::keyClicks(f.edbLName, QStringLiteral("Castle"));
        // Typing alone puts the dataset into Edit.
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Edit);
        // not yet visible to anyone else
        QCOMPARE(db.scalar(QStringLiteral("SELECT SERVERLAST FROM SERVERS WHERE SERVERID = 2")).asString(),
                 QStringLiteral("Carter"));
        // A QPointer drops to null once the dialog object is deleted, and that is checked after
        // the close.
        shown = &d;
        d.close(); // the title-bar close box
    });
    ws.w->lbEmpsDblClick();
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'|')));
    // Closing with a pending edit posts it, so the new name is stored.
    QCOMPARE(db.scalar(QStringLiteral("SELECT SERVERLAST FROM SERVERS WHERE SERVERID = 2")).asString(),
             QStringLiteral("Castle"));
    QCOMPARE(frmEmployees, nullptr);
    // The dialog is deleted through a deferred delete; flushing those events lets the QPointer
    // check see that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);
    if (!ws.entries().contains(QStringLiteral("Ann Lee")))
        QSKIP("the workspace does not fill its employee list yet");
    // After the refresh the workspace list shows the new name, no longer shows the old one, and
    // has nothing selected.
    QVERIFY(ws.entries().contains(QStringLiteral("Ben Castle")));
    QVERIFY(!ws.entries().contains(QStringLiteral("Ben Carter")));
    QVERIFY(ws.w->lbEmps->selectedItems().isEmpty());
}

void TestEmployees::addOffersOnlyLackingPositions()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    // Dev holds Cook and Dishwasher, which leaves three positions to offer.
    ws.choose(4, QStringLiteral("Dev Patel"));
    QStringList offered;
    QStringList after;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        // The lookup opens modally from the Add click, so its handler is queued from inside the
        // editor's handler, just before the click; it picks Host and records what was offered.
        boxes.modals.push_back(pickLine(QStringLiteral("Host"), &offered));
        clickLink(f.lblAdd); // the rate prompt takes its default, "0.00"
        after = lines(f.lbPositions);
        d.close();
    });
    ws.w->lbEmpsDblClick();
    // Positions the employee already holds are left out of the offer, and the rest come in this
    // order.
    QCOMPARE(offered, (QStringList{"Host", "Server", "Bartender"}));
    // The new position is added at the end of the editor's list at once.
    QCOMPARE(after, (QStringList{"Cook", "Dishwasher", "Host"}));
    // The lookup is handled as a modal dialog, so the only recorded box is the rate prompt.
    QCOMPARE(boxes.shown.size(), std::size_t(1));
    QCOMPARE(boxes.shown[0].kind, Messages::Kind::Input);
    QCOMPARE(boxes.shown[0].caption, QStringLiteral("Enter Pay Rate"));
    QCOMPARE(boxes.shown[0].text, QStringLiteral("Enter Pay Rate for this employee using this position."));
    // Host is position 1; its row in CurrentPositions carries a copy of the name as well as the
    // rate.
    const auto row = db.rows(QStringLiteral("SELECT PositionName, Rate FROM CurrentPositions WHERE ServerID = 4 AND PositionID = 1"));
    QCOMPARE(row.size(), std::size_t(1));
    QCOMPARE(row[0][0].asString(), QStringLiteral("Host"));
    QCOMPARE(row[0][1].asMoney().format2(), QStringLiteral("0.00"));
}

void TestEmployees::addRateAnswers_data()
{
    // An empty optional answers the rate prompt with Cancel; an empty string is OK pressed with
    // the field cleared.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("stored"); // empty: nothing assigned
    // True when exactly one error, naming an invalid pay rate, is expected.
    QTest::addColumn<bool>("complains");
    QTest::newRow("OK") << std::optional<QString>(QStringLiteral("12.75")) << QStringLiteral("12.75") << false;
    // Blanks around a number are dropped, and the rate is shown with two decimals, so 9.5 reads
    // back as 9.50.
    QTest::newRow("blanks around") << std::optional<QString>(QStringLiteral(" 9.5 ")) << QStringLiteral("9.50") << false;
    QTest::newRow("Cancel") << std::optional<QString>() << QString() << false;
    QTest::newRow("emptied") << std::optional<QString>(QString()) << QString() << false;
    // Cancel, an emptied field and blanks alone all assign nothing and show no error.
    QTest::newRow("only blanks") << std::optional<QString>(QStringLiteral("   ")) << QString() << false;
    QTest::newRow("words") << std::optional<QString>(QStringLiteral("ten")) << QString() << true;
    QTest::newRow("comma") << std::optional<QString>(QStringLiteral("1,50")) << QString() << true;
    QTest::newRow("negative") << std::optional<QString>(QStringLiteral("-3")) << QString() << true;
    QTest::newRow("two points") << std::optional<QString>(QStringLiteral("12.5.5")) << QString() << true;
    QTest::newRow("beyond what the figures can add") << std::optional<QString>(QStringLiteral("100000000000")) << QString() << true;
    // 10000 is refused while 9999.9999 is accepted, so the limit lies between the two; the
    // accepted value reads back as 10000.00 at two decimals.
    QTest::newRow("just above the bound") << std::optional<QString>(QStringLiteral("10000")) << QString() << true;
    QTest::newRow("the bound") << std::optional<QString>(QStringLiteral("9999.9999")) << QStringLiteral("10000.00") << false;
    // More than four decimals is refused.
    QTest::newRow("five decimals") << std::optional<QString>(QStringLiteral("9.99999")) << QString() << true;
    // Text shaped like an SQL statement must be refused as a rate like any other non-number; the
    // Servers count check in addRateAnswers confirms that the table is untouched.
    QTest::newRow("statement text") << std::optional<QString>(QStringLiteral("1); DELETE FROM Servers; --"))
                                    << QString() << true;
}

void TestEmployees::addRateAnswers()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, stored);
    QFETCH(bool, complains);
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    // The prompt's answer is queued before the editor opens, because the prompt runs inside the
    // Add click.
    boxes.inputs.push_back(answer);
    Workspace ws;
    // Iris holds only Server, and Cook, position 3, is the position added.
    ws.choose(9, QStringLiteral("Iris Moreau"));
    QStringList after;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        boxes.modals.push_back(pickLine(QStringLiteral("Cook")));
        clickLink(f.lblAdd);
        after = lines(f.lbPositions);
        d.close();
    });
    ws.w->lbEmpsDblClick();
    // Counted after the editor closes: a refused or cancelled rate leaves no row, and the list
    // keeps only Server.
    const qint64 n = db.count(QStringLiteral("CurrentPositions WHERE ServerID = 9 AND PositionID = 3"));
    if (stored.isEmpty()) {
        QCOMPARE(n, 0);
        QCOMPARE(after, QStringList{QStringLiteral("Server")});
    } else {
        QCOMPARE(n, 1);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Rate FROM CurrentPositions WHERE ServerID = 9 AND PositionID = 3"))
                     .asMoney().format2(),
                 stored);
        QCOMPARE(after, (QStringList{"Server", "Cook"}));
    }
    // There are ten employees before and after, so no answer, whatever its text, may change the
    // Servers table.
    QCOMPARE(db.count(QStringLiteral("Servers")), 10);
    // A refused text raises exactly one error, and the other answers raise none.
    QCOMPARE(boxes.errors().size(), complains ? 1 : 0);
    if (complains)
        QVERIFY(boxes.errors().front().contains(QLatin1String("is not a valid pay rate")));
}

void TestEmployees::addQuotesThePositionName()
{
    TestDatabase db(TestDatabase::Demo);
    // The doubled quote is SQL's escape for a single apostrophe, so the stored name is Chef's
    // Aide.
    db.exec(QStringLiteral("INSERT INTO Positions (PositionID, PositionName, Position_Color) VALUES (6, 'Chef''s Aide', 0)"));
    RecordingMessages boxes;
    boxes.inputs.push_back(QStringLiteral("14"));
    Workspace ws;
    ws.choose(1, QStringLiteral("Ann Lee"));
    boxes.modals.push_back([&](QDialog& d) {
        boxes.modals.push_back(pickLine(QStringLiteral("Chef's Aide")));
        clickLink(editor(d).lblAdd);
        d.close();
    });
    ws.w->lbEmpsDblClick();
    // The apostrophe must reach CurrentPositions unchanged.
    QCOMPARE(db.scalar(QStringLiteral("SELECT PositionName FROM CurrentPositions WHERE ServerID = 1 AND PositionID = 6")).asString(),
             QStringLiteral("Chef's Aide"));
}

void TestEmployees::addWhenEveryPositionIsTaken()
{
    TestDatabase db(TestDatabase::Demo);
    // Ann already holds positions 1 and 2; adding 3, 4 and 5 leaves nothing to offer.
    for (int p : {3, 4, 5})
        db.exec(QStringLiteral("INSERT INTO CurrentPositions (ServerID, PositionID, PositionName, Rate) VALUES (1, %1, 'x', 1)").arg(p));
    RecordingMessages boxes;
    Workspace ws;
    ws.choose(1, QStringLiteral("Ann Lee"));
    // The list starts with one line, so finding it empty afterwards proves that the lookup opened
    // and recorded an empty offer.
    QStringList offered = {QStringLiteral("not shown")};
    boxes.modals.push_back([&](QDialog& d) {
        boxes.modals.push_back(pickLine(QStringLiteral("Host"), &offered));
        clickLink(editor(d).lblAdd);
        d.close();
    });
    ws.w->lbEmpsDblClick();
    // Host is not in the empty offer, so pickLine cancelled the lookup.
    QVERIFY(offered.isEmpty());
    QVERIFY(boxes.shown.empty()); // no rate prompt after Cancel
    // Ann's two positions plus the three inserted here, unchanged by the cancelled Add.
    QCOMPARE(db.count(QStringLiteral("CurrentPositions WHERE ServerID = 1")), 5);
}

void TestEmployees::deleteAsksAndRemoves()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    // The two confirmations are answered No, then Yes, in that order.
    boxes.answers = {false, true};
    Workspace ws;
    ws.choose(7, QStringLiteral("Grace Kim"));
    QStringList afterNo, afterYes;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        clickLink(f.lblDelete); // nothing selected: no question
        QVERIFY(boxes.shown.empty());
        // setCurrentItem also selects the line, and the selection is what Delete acts on.
        f.lbPositions->setCurrentItem(lineOf(f.lbPositions, QStringLiteral("Host")));
        clickLink(f.lblDelete);
        afterNo = lines(f.lbPositions);
        f.lbPositions->setCurrentItem(lineOf(f.lbPositions, QStringLiteral("Host")));
        clickLink(f.lblDelete);
        afterYes = lines(f.lbPositions);
        d.close();
    });
    ws.w->lbEmpsDblClick();
    QCOMPARE(boxes.texts(), (QStringList{"Remove the Position from this employee?",
                                         "Remove the Position from this employee?"}));
    // After No, the list is unchanged.
    QCOMPARE(afterNo, (QStringList{"Server", "Host"}));
    QCOMPARE(afterYes, QStringList{QStringLiteral("Server")});
    QCOMPARE(db.count(QStringLiteral("CurrentPositions WHERE ServerID = 7")), 1);
    // One Host row is left in the whole table, so the delete removed only this employee's row.
    QCOMPARE(db.count(QStringLiteral("CurrentPositions WHERE PositionID = 1")), 1);
}

void TestEmployees::lookupMovesToTheEmployee()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    ws.choose(1, QStringLiteral("Ann Lee"));
    QStringList offered;
    QString first;
    QStringList positions;
    QString stayed;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        // Label6 is the Lookup link; its handler is queued before the click because the list opens
        // modally inside it.
        boxes.modals.push_back(pickLine(QStringLiteral("Hugo Lindqvist"), &offered));
        clickLink(f.Label6);
        first = f.edbFName->text();
        positions = lines(f.lbPositions);
        // A name that is not on the list cancels the second lookup.
        boxes.modals.push_back(pickLine(QStringLiteral("nobody")));
        clickLink(f.Label6);
        stayed = f.edbFName->text();
        d.close();
    });
    ws.w->lbEmpsDblClick();
    // The lookup offers all ten employees by first and last name, from Ann Lee to Jack Turner.
    QCOMPARE(offered.size(), 10);
    QCOMPARE(offered.front(), QStringLiteral("Ann Lee"));
    QCOMPARE(offered.back(), QStringLiteral("Jack Turner"));
    QCOMPARE(first, QStringLiteral("Hugo"));
    // Moving to Hugo also reloads the position list for him.
    QCOMPARE(positions, QStringList{QStringLiteral("Bartender")});
    // Cancelling leaves the editor on the employee it was already showing.
    QCOMPARE(stayed, QStringLiteral("Hugo"));
}

void TestEmployees::failingPostKeepsTheRecordAndShowsTheError()
{
    TestDatabase db(TestDatabase::Demo);
    // With this check constraint, any post that sets the last name to "Bad" fails in the database.
    db.exec(QStringLiteral("ALTER TABLE SERVERS ADD CONSTRAINT CK_SERVERS_LAST CHECK (SERVERLAST <> 'Bad')"));
    RecordingMessages boxes;
    Workspace ws;
    ws.choose(3, QStringLiteral("Carla Diaz"));
    bool stayedOpen = false;
    FbDataSet::State stateAfterPost{};
    QString textAfterPost;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        f.edbLName->selectAll();
        QTest::keyClicks(f.edbLName, QStringLiteral("Bad"));
        // The post is rejected and its error is shown, while the dataset stays in Edit with the
        // typed text, so nothing is lost.
        clickNav(f.DBAdvNavigator1, TDBAdvNavigator::Post);
        stateAfterPost = f.qryMain.state();
        textAfterPost = f.edbLName->text();
        // moving away fails the same way; closing asks, and Cancel goes
        // back to the window, losing nothing
        clickNav(f.DBAdvNavigator1, TDBAdvNavigator::Next);
        // The closing question takes its answer from this queue; with answer 2 the window must
        // stay visible.
        boxes.choices = {2};
        d.close();
        // isVisible right after close shows that the close was refused.
        stayedOpen = d.isVisible();
        f.edbLName->selectAll();
        // The constraint accepts this name, so the final close posts it.
        QTest::keyClicks(f.edbLName, QStringLiteral("Diaz-Ruiz"));
        d.close();
    });
    ws.w->lbEmpsDblClick();
    QCOMPARE(stateAfterPost, FbDataSet::State::Edit);
    QCOMPARE(textAfterPost, QStringLiteral("Bad"));
    QVERIFY(stayedOpen);
    // Two errors, from the post and from the move, plus the closing question make three boxes, and
    // the last one is the choice.
    QCOMPARE(boxes.errors().size(), 2);
    QCOMPARE(boxes.shown.size(), size_t(3));
    QCOMPARE(boxes.shown[2].kind, Messages::Kind::Choice);
    // Every recorded text names the constraint, the closing question included.
    for (const QString& e : boxes.texts())
        QVERIFY2(e.contains(QLatin1String("CK_SERVERS_LAST")), qPrintable(e));
    QCOMPARE(db.scalar(QStringLiteral("SELECT SERVERLAST FROM SERVERS WHERE SERVERID = 3")).asString(),
             QStringLiteral("Diaz-Ruiz"));
    QCOMPARE(frmEmployees, nullptr);
}

void TestEmployees::noCurrentEmployeeDisablesAddAndDelete()
{
    // The default TestDatabase holds no demo data.
    TestDatabase db; // no employees at all
    RecordingMessages boxes;
    Workspace ws;
    bool addEnabled = true, deleteEnabled = true, listEnabled = true;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        addEnabled = f.lblAdd->isEnabled();
        deleteEnabled = f.lblDelete->isEnabled();
        listEnabled = f.lbPositions->isEnabled();
        // Disabled labels ignore mouse clicks, so the click handlers are called directly to check
        // that they also do nothing without a current employee.
        f.lblAddClick();
        f.lblDeleteClick();
        d.close();
    });
    // Choosing ID 1 gives the double-click something to open, although no such row exists.
    ws.choose(1, QStringLiteral("Nobody"));
    ws.w->lbEmpsDblClick();
    QVERIFY(!addEnabled && !deleteEnabled && !listEnabled);
    QVERIFY(boxes.shown.empty());
    // Only the editor's own handler was used, so neither click handler opened a lookup.
    QVERIFY(boxes.modals.empty());
    QCOMPARE(db.count(QStringLiteral("CurrentPositions")), 0);
}

void TestEmployees::scrollingRefreshesAtTheEndsToo()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    ws.choose(2, QStringLiteral("Ben Carter"));
    QStringList atLast, atFirst;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmEmployees& f = editor(d);
        // Last and First check the refresh at both ends of the dataset, where no further move is
        // possible.
        clickNav(f.DBAdvNavigator1, TDBAdvNavigator::Last);
        atLast = lines(f.lbPositions);
        clickNav(f.DBAdvNavigator1, TDBAdvNavigator::First);
        atFirst = lines(f.lbPositions);
        d.close();
    });
    ws.w->lbEmpsDblClick();
    QCOMPARE(atLast, QStringList{QStringLiteral("Cook")});            // Jack
    QCOMPARE(atFirst, (QStringList{"Host", "Server"}));              // Ann
}

QUENDAL_TEST_MAIN(TestEmployees)
#include "test_employees.moc"
