// The workspace as a user handles it: the window kept as it was left, the
// day shown and a pending load marked, keys, drop-downs, first-run guidance,
// bounded ranges and employees' names, against real database files.

#include "dialogs/UfrmLookup.h"
#include "staff/UfrmEmployees.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/AdvToolPanelTab.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/DateEdit.h"
#include "uikit/DropDownBelow.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "workspace/UfrmSchedule.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QListWidget>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTimeEdit>
#include <memory>

namespace {

// Monday the second of March 2026 is the first day of the 'Week 10' schedule that addShop inserts,
// so shown days and clamped dates are reckoned from it; Monday.addDays(6) is that schedule's last
// day.
const QDate Monday(2026, 3, 2);

// Two positions, two employees, a week's schedule with a shift on its Monday.
void addShop(TestDatabase& db)
{
    // The statements run in this order; the shift row names scheduler 1, employee 1 (Ann Lee) and
    // position 1 (Host), all of which are inserted above it.
    for (const char* sql : {
             "INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (1, 'Host', 65535)",
             "INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (2, 'Cook', 128)",
             "INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (1, 'Ann', 'Lee', 1, 101)",
             "INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (2, 'Ben', 'Carter', 1, 102)",
             "INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
             "VALUES (1, 'Week 10', '03/02/2026', '03/08/2026')",
             "INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, "
             "SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (1, 1, 1, '03/02/2026 09:00:00', '03/02/2026 17:00:00', '03/02/2026', 0, 10, 8)"})
        db.exec(QString::fromLatin1(sql));
}

// Close-on-delete is turned off so that a test can call close() to run the window's closing work,
// then still read the object; only the unique_ptr destroys it, at the end of its scope.
std::unique_ptr<TfrmSchedule> makeWindow()
{
    auto w = std::make_unique<TfrmSchedule>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    return w;
}

// Setting the index from code raises no userChanged, as the widget tests check, so the change
// handler is called by hand to load the schedule as a user's choice would.
void openFirstSchedule(TfrmSchedule& w)
{
    w.ccboSchedules->setCurrentIndex(0);
    w.ccboSchedulesChange();
}

// Empties the per-user store under the window's organization and application names; init calls it
// before every test, so each one starts as a first start.
void clearUserSettings()
{
    QSettings(QString::fromLatin1(TfrmSchedule::SettingsOrganization), QString::fromLatin1(TfrmSchedule::SettingsApplication))
        .clear();
}

// Geometry, focus and key checks need a window the system reports as active; a failed QVERIFY here
// returns from this helper only, and the failure is recorded against the calling test.
void showActive(QWidget& w)
{
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
}

// Visible widgets laid out directly in a panel.
QList<QWidget*> panelControls(QWidget* panel)
{
    // Only direct children visible when the panel is shown are taken, so hidden controls and the
    // inner parts of a compound control are not compared for overlap.
    QList<QWidget*> out;
    for (QWidget* c : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (c->isVisibleTo(panel))
            out << c;
    return out;
}

} // namespace

// Each *_data slot fills the rows for the slot of the same name; QUENDAL_TEST_MAIN runs the class.
class TestWorkspaceErgonomics : public QObject {
    Q_OBJECT
private slots:
    // No test sees the geometry, splitter sizes or panel lock that an earlier test left behind.
    void init() { clearUserSettings(); }
    void firstStartMaximisedThenAsLeft();
    void settingsKeptPerUserNotInTheShopFile();
    void minimumSizeNothingOverlaps();
    void pendingMarkAndCorner_data();
    void pendingMarkAndCorner();
    void keys_data();
    void keys();
    void tabReachesLinksAndPanelTabs();
    void timeFieldsHoursAndMinutes();
    void dropDownsOpenBelow_data();
    void dropDownsOpenBelow();
    void firstRunGuidance();
    void saneRanges_data();
    void saneRanges();
    void names_data();
    void names();
};

// With no stored settings the window opens maximised; after the user sizes it, moves the splitter
// and opens a panel, a new window comes back exactly as it was left.
void TestWorkspaceErgonomics::firstStartMaximisedThenAsLeft()
{
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    QList<int> leftSizes;
    QSize leftSize;
    {
        auto w = makeWindow();
        showActive(*w);
        QVERIFY(w->isMaximized());
        // The timeline takes the larger share; the statistics show several positions.
        const QList<int> sizes = w->Splitter1->sizes();
        // The first splitter part must be more than twice the second: 600 against 250 passes, 500
        // against 250 fails.
        QVERIFY2(sizes[0] > 2 * sizes[1], qPrintable(QStringLiteral("%1 / %2").arg(sizes[0]).arg(sizes[1])));
        QVERIFY(sizes[1] >= 6 * 21);
        QVERIFY(w->Planner->height() > w->height() / 3);

        // Leaves the maximised state first, so the size stored on close is a normal size and the
        // next window must open not maximised.
        w->showNormal();
        // expandedTo keeps the size at or above the window's minimum, so the later size comparison
        // cannot fail because the window grew to its minimum; a minimum of 1000 by 600 turns 900
        // by 560 into 1000 by 600.
        leftSize = QSize(900, 560).expandedTo(w->minimumSize());
        w->setGeometry(QRect(QPoint(60, 50), leftSize));
        w->Splitter1->setSizes({300, 200});
        // The sizes the splitter actually applied are read back, because it can adjust the
        // requested 300 and 200; the restored window is compared against these.
        leftSizes = w->Splitter1->sizes();
        // This panel must be the one open again in the next window, and locked.
        w->AdvToolPanelTab1->openPanel(w->AdvToolPanel3, false);
        w->close();
    }
    // The first window was destroyed at the closing brace; this one must read back what that
    // window stored.
    auto again = makeWindow();
    showActive(*again);
    QVERIFY(!again->isMaximized());
    QCOMPARE(again->geometry().size(), leftSize);
    QCOMPARE(again->Splitter1->sizes(), leftSizes);
    QVERIFY(again->AdvToolPanelTab1->isLocked());
    QCOMPARE(again->AdvToolPanelTab1->openedPanel(), again->AdvToolPanel3);

    // Unlocked is kept too.
    again->AdvToolPanelTab1->setLocked(false);
    again->close();
    // The third window is never shown, so its lock state must already be applied while it is
    // built.
    auto third = makeWindow();
    QVERIFY(!third->AdvToolPanelTab1->isLocked());
}

// Closing stores the workspace geometry in the per-user QSettings store, not in a file beside the
// executable.
void TestWorkspaceErgonomics::settingsKeptPerUserNotInTheShopFile()
{
    TestDatabase db;
    RecordingMessages messages;
    auto w = makeWindow();
    w->close();
    const QSettings s(QString::fromLatin1(TfrmSchedule::SettingsOrganization), QString::fromLatin1(TfrmSchedule::SettingsApplication));
    QVERIFY(s.contains(QStringLiteral("Workspace/Geometry")));
    // In the user's own settings, never beside the program where the shop's file is.
    QVERIFY(!s.fileName().startsWith(QCoreApplication::applicationDirPath()));
    QVERIFY(!s.fileName().contains(QStringLiteral("tolvane"), Qt::CaseInsensitive));
    // No tolvane.INI is created beside the executable either.
    QVERIFY(!QFile::exists(QCoreApplication::applicationDirPath() + QStringLiteral("/tolvane.INI")));
}

// At its minimum size the planner keeps at least its minimum size hint, and in each of the three
// panels every visible control lies inside the panel and overlaps no other control.
void TestWorkspaceErgonomics::minimumSizeNothingOverlaps()
{
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    // init emptied the settings, so the window would otherwise start maximised and resize could
    // not set its minimum size.
    w->setWindowState(Qt::WindowNoState);
    w->resize(w->minimumSize());
    showActive(*w);
    QCOMPARE(w->size(), w->minimumSize());
    QVERIFY(w->Planner->height() >= w->Planner->minimumSizeHint().height());
    for (TAdvToolPanel* panel : {w->AdvToolPanel1, w->AdvToolPanel2, w->AdvToolPanel3}) {
        w->AdvToolPanelTab1->openPanel(panel, false);
        // Lets the panel that was just opened lay out its controls before their geometry is read.
        QCoreApplication::processEvents();
        const QList<QWidget*> controls = panelControls(panel);
        QVERIFY(!controls.isEmpty());
        // Each pair is checked once because j starts at i + 1; n controls give n(n-1)/2 checks, so
        // 4 controls give 6.
        for (int i = 0; i < controls.size(); ++i) {
            const QRect a = controls[i]->geometry();
            QVERIFY2(panel->rect().contains(a), qPrintable(panel->caption() + u' ' + controls[i]->metaObject()->className()));
            for (int j = i + 1; j < controls.size(); ++j)
                QVERIFY2(!a.intersects(controls[j]->geometry()),
                         qPrintable(panel->caption() + QStringLiteral(": %1 over %2")
                                        .arg(QString::fromLatin1(controls[i]->metaObject()->className()),
                                             QString::fromLatin1(controls[j]->metaObject()->className()))));
        }
    }
}

// One row per filter control; each row changes only that control.
void TestWorkspaceErgonomics::pendingMarkAndCorner_data()
{
    QTest::addColumn<QString>("change");
    for (const char* c : {"position", "day", "start date", "end date", "start time", "end time", "fit", "interval"})
        QTest::newRow(c) << QString::fromLatin1(c);
}

// Changing any filter only marks the grid as pending, with a bold lblUpdate, until lblUpdate is
// clicked; the planner's first header caption names the day shown.
void TestWorkspaceErgonomics::pendingMarkAndCorner()
{
    QFETCH(QString, change);
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    // Nothing is pending while no schedule is chosen.
    QVERIFY(!w->isUpdatePending());
    QVERIFY(!w->lblUpdate->font().bold());
    // Index 2 and then 1 change nothing while no schedule is open; setting index 1 again makes the
    // 'interval' row's later switch to 0 a real change.
    w->cboInterval->setCurrentIndex(2);
    QVERIFY(!w->isUpdatePending());
    w->cboInterval->setCurrentIndex(1);
    openFirstSchedule(*w);
    QVERIFY(!w->isUpdatePending());
    QVERIFY(!w->lblUpdate->font().bold());
    // Before any change, the grid shows the schedule's Monday.
    QCOMPARE(w->Planner->headerCaptions().at(0), QStringLiteral("Monday 3/2/2026"));

    // Maps each row name to the change it makes; changes.at throws for a name that has no entry,
    // so the _data rows and these keys must agree.
    const std::map<QString, std::function<void()>> changes = {
        {QStringLiteral("position"), [&] { w->cboPosition->setCurrentIndex(1); }},
        {QStringLiteral("day"), [&] { w->ccboDay->setCurrentIndex(1); }},
        {QStringLiteral("start date"), [&] { w->dtStartDate->setDate(Monday.addDays(1)); }},
        {QStringLiteral("end date"), [&] { w->dtEndDate->setDate(Monday.addDays(1)); }},
        {QStringLiteral("start time"), [&] { w->dtStart->setTime(QTime(8, 0)); }},
        {QStringLiteral("end time"), [&] { w->dtEnd->setTime(QTime(20, 0)); }},
        {QStringLiteral("fit"), [&] { w->ckFit->setChecked(true); }},
        {QStringLiteral("interval"), [&] { w->cboInterval->setCurrentIndex(0); }},
    };
    changes.at(change)();
    QVERIFY(w->isUpdatePending());
    QVERIFY(w->lblUpdate->font().bold());
    QCOMPARE(w->lblUpdate->text(), QStringLiteral("Update Schedule Grid"));
    // The filter took no effect yet: the corner still names the day shown.
    QCOMPARE(w->Planner->headerCaptions().at(0), QStringLiteral("Monday 3/2/2026"));

    w->lblUpdateClick();
    QVERIFY(!w->isUpdatePending());
    QVERIFY(!w->lblUpdate->font().bold());
    // Only the day change moves the corner: day index 1 is the schedule's second day, shown as
    // Tuesday 3/3/2026 after the click.
    QCOMPARE(w->Planner->headerCaptions().at(0),
             change == QLatin1String("day") ? QStringLiteral("Tuesday 3/3/2026") : QStringLiteral("Monday 3/2/2026"));
}

// The result is "loaded", "preview", "modal " followed by a dialog title, or "panel " followed by
// a panel caption.
void TestWorkspaceErgonomics::keys_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("result");
    QTest::newRow("F5") << QKeySequence(Qt::Key_F5) << "loaded";
    QTest::newRow("Ctrl+N") << QKeySequence(Qt::CTRL | Qt::Key_N) << "modal New Schedule";
    QTest::newRow("Ctrl+P") << QKeySequence(Qt::CTRL | Qt::Key_P) << "preview";
    QTest::newRow("Ctrl+1") << QKeySequence(Qt::CTRL | Qt::Key_1) << "panel Scheduling";
    QTest::newRow("Ctrl+2") << QKeySequence(Qt::CTRL | Qt::Key_2) << "panel Employees";
    QTest::newRow("Ctrl+3") << QKeySequence(Qt::CTRL | Qt::Key_3) << "panel Misc Items";
}

// Before the key is pressed, a schedule is open, the third panel is open and day index 2 is
// pending, so each key's effect can be told apart from the starting state.
void TestWorkspaceErgonomics::keys()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, result);
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    QString modal;
    // The handler takes the title of the modal dialog it is handed.
    messages.modals.push_back([&](QDialog& d) { modal = d.windowTitle(); });
    auto w = makeWindow();
    showActive(*w);
    openFirstSchedule(*w);
    w->AdvToolPanelTab1->openPanel(w->AdvToolPanel3, false);
    w->ccboDay->setCurrentIndex(2);
    QVERIFY(w->isUpdatePending());
    QTest::keySequence(w.get(), keys);

    if (result == QLatin1String("loaded")) {
        QVERIFY(!w->isUpdatePending());
        // Day index 2 is Wednesday 3/4/2026, so F5 applied the pending change.
        QCOMPARE(w->Planner->headerCaptions().at(0), QStringLiteral("Wednesday 3/4/2026"));
    } else if (result.startsWith(QLatin1String("modal "))) {
        // mid(6) drops the six characters of "modal " (and of "panel " below), leaving the title
        // or caption.
        QCOMPARE(modal, result.mid(6));
    } else if (result == QLatin1String("preview")) {
        // The preview passes when some dialog was shown and no error was recorded.
        QVERIFY2(!modal.isEmpty(), "no preview was shown");
        QVERIFY(messages.errors().isEmpty());
    } else {
        QCOMPARE(w->AdvToolPanelTab1->openedPanel()->caption(), result.mid(6));
        QVERIFY(w->AdvToolPanelTab1->isLocked());
    }
}

// Tabbing from the tab row must reach the row itself and every link of the open panel; Enter and
// Space on a link then act as a click.
void TestWorkspaceErgonomics::tabReachesLinksAndPanelTabs()
{
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    showActive(*w);
    openFirstSchedule(*w);
    // Each panel paired with the links it holds.
    const std::vector<std::pair<TAdvToolPanel*, std::vector<TLinkLabel*>>> panels = {
        {w->AdvToolPanel1, {w->lblNewSchedule, w->lblDelete, w->lblUpdate}},
        {w->AdvToolPanel2, {w->lblEditEmployee, w->lblNewEmployee}},
        {w->AdvToolPanel3, {w->lblPrintSchedule, w->Label1, w->Label8}},
    };
    for (const auto& [panel, links] : panels) {
        w->AdvToolPanelTab1->openPanel(panel, false);
        w->AdvToolPanelTab1->setFocus(Qt::TabFocusReason);
        QSet<QWidget*> reached;
        // Forty presses are allowed; a focus chain that skips a link, or never returns to the tab
        // row within them, fails.
        for (int i = 0; i < 40; ++i) {
            // Each Tab goes to whatever widget has focus now, so the presses follow the focus
            // chain.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached << QApplication::focusWidget();
        }
        QVERIFY(reached.contains(w->AdvToolPanelTab1));
        for (TLinkLabel* l : links)
            QVERIFY2(reached.contains(l), qPrintable(l->text()));
    }

    // Enter and Space act as a click.
    w->AdvToolPanelTab1->openPanel(w->AdvToolPanel1, false);
    // Day index 1 makes an update pending; Return on the focused link must apply it.
    w->ccboDay->setCurrentIndex(1);
    w->lblUpdate->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->lblUpdate, Qt::Key_Return);
    QVERIFY(!w->isUpdatePending());
    w->ccboDay->setCurrentIndex(2);
    w->lblUpdate->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w->lblUpdate, Qt::Key_Space);
    QVERIFY(!w->isUpdatePending());
    // After Space with day index 2, the grid shows Wednesday 3/4/2026.
    QCOMPARE(w->Planner->headerCaptions().at(0), QStringLiteral("Wednesday 3/4/2026"));

    // On the tab row, Right chooses the next tab and Space opens it.
    w->AdvToolPanelTab1->setFocus(Qt::TabFocusReason);
    // With the first panel open, Right and then Space opens AdvToolPanel2; Right and then the
    // keypad Enter key opens AdvToolPanel3.
    QTest::keyClick(w->AdvToolPanelTab1, Qt::Key_Right);
    QTest::keyClick(w->AdvToolPanelTab1, Qt::Key_Space);
    QCOMPARE(w->AdvToolPanelTab1->openedPanel(), w->AdvToolPanel2);
    QTest::keyClick(w->AdvToolPanelTab1, Qt::Key_Right);
    QTest::keyClick(w->AdvToolPanelTab1, Qt::Key_Enter);
    QCOMPARE(w->AdvToolPanelTab1->openedPanel(), w->AdvToolPanel3);
}

// The shift-time fields show hours and minutes but no seconds; with no schedule loaded, the end
// field reads 11:45 PM in 12-hour form.
void TestWorkspaceErgonomics::timeFieldsHoursAndMinutes()
{
    TestDatabase db;
    RecordingMessages messages;
    auto w = makeWindow();
    for (QTimeEdit* t : {w->dtStart, w->dtEnd}) {
        QVERIFY(t->displayedSections() & QDateTimeEdit::HourSection);
        QVERIFY(t->displayedSections() & QDateTimeEdit::MinuteSection);
        QVERIFY(!(t->displayedSections() & QDateTimeEdit::SecondSection));
    }
    QCOMPARE(w->dtEnd->text(), QStringLiteral("11:45 PM"));
}

void TestWorkspaceErgonomics::dropDownsOpenBelow_data()
{
    QTest::addColumn<bool>("columns");
    QTest::newRow("two-column box") << true;
    QTest::newRow("plain box") << false;
}

// For both kinds of box, the popup opens below the box, and at the same top whichever entry is
// chosen.
void TestWorkspaceErgonomics::dropDownsOpenBelow()
{
    QFETCH(bool, columns);
    QWidget host;
    host.setGeometry(40, 40, 400, 400);
    QComboBox* box = nullptr;
    if (columns) {
        auto* c = new TColumnComboBox(&host);
        for (int i = 0; i < 8; ++i)
            c->addRow(QStringLiteral("Week %1").arg(i), QStringLiteral("3/%1/2026").arg(i + 1), i);
        box = c;
    } else {
        box = new QComboBox(&host);
        for (int i = 0; i < 8; ++i)
            box->addItem(QStringLiteral("Entry %1").arg(i));
        // dropDownBelow is applied to the plain QComboBox only; the column box is used as built.
        dropDownBelow(box);
    }
    box->setGeometry(10, 10, 200, 22);
    showActive(host);
    QList<int> tops;
    // The first, a middle and the last entry are tried, because a popup placed over the current
    // item would move with it.
    for (int chosen : {0, 4, 7}) {
        box->setCurrentIndex(chosen);
        box->showPopup();
        QWidget* popup = box->view()->window();
        QVERIFY(QTest::qWaitForWindowExposed(popup));
        tops << popup->geometry().top();
        box->hidePopup();
    }
    // Below the box, in the same place whichever entry is chosen.
    QVERIFY2(tops[0] >= box->mapToGlobal(QPoint(0, box->height())).y() - 1, qPrintable(QString::number(tops[0])));
    QCOMPARE(tops[1], tops[0]);
    QCOMPARE(tops[2], tops[0]);

    // And every drop-down of the workspace does the same.
    TestDatabase db;
    RecordingMessages messages;
    auto w = makeWindow();
    // A style hint of 0 means the style does not lay the popup over the current item, which is the
    // placement checked above.
    for (QComboBox* b : std::initializer_list<QComboBox*>{w->ccboSchedules, w->ccboDay, w->cboPosition, w->cboInterval})
        QCOMPARE(b->style()->styleHint(QStyle::SH_ComboBox_Popup, nullptr, b), 0);
}

// With an empty database, the guide shows inside the planner with three links that are not struck
// through, and each link opens its dialog; each step's data strikes its link, and with all three
// done the guide hides.
void TestWorkspaceErgonomics::firstRunGuidance()
{
    TestDatabase db;
    RecordingMessages messages;
    QStringList modals;
    // Three handlers, one for each dialog the clicks below open, in order; each appends the
    // dialog's title.
    for (int i = 0; i < 3; ++i)
        messages.modals.push_back([&](QDialog& d) { modals << d.windowTitle(); });
    auto w = makeWindow();
    w->resize(1000, 700);
    showActive(*w);
    QVERIFY(w->FirstRunGuide->isVisible());
    QVERIFY(w->Planner->rect().contains(w->FirstRunGuide->geometry()));
    // When QUENDAL_SCREENSHOTS names a folder, a picture of the guide is saved there.
    if (const QString shots = qEnvironmentVariable("QUENDAL_SCREENSHOTS"); !shots.isEmpty())
        w->grab().save(shots + QStringLiteral("/first-run-guide.png"));
    for (TLinkLabel* l : {w->lblGuidePositions, w->lblGuideEmployees, w->lblGuideSchedule})
        QVERIFY(!l->font().strikeOut());

    // Each link leads where its step is done.
    QTest::mouseClick(w->lblGuidePositions, Qt::LeftButton, {}, w->lblGuidePositions->rect().center());
    QTest::mouseClick(w->lblGuideEmployees, Qt::LeftButton, {}, w->lblGuideEmployees->rect().center());
    QTest::mouseClick(w->lblGuideSchedule, Qt::LeftButton, {}, w->lblGuideSchedule->rect().center());
    QCOMPARE(modals, (QStringList{QStringLiteral("Employee Positions"), QStringLiteral("Employees"), QStringLiteral("New Schedule")}));

    // Steps done are struck through; with all three the guide goes.
    db.exec(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME, POSITION_COLOR) VALUES (1, 'Host', 65535)"));
    // The guide is refreshed by hand after the database change; with only positions on file, only
    // that link is struck and the guide stays.
    w->UpdateFirstRunGuide();
    QVERIFY(w->lblGuidePositions->font().strikeOut());
    QVERIFY(!w->lblGuideEmployees->font().strikeOut());
    QVERIFY(w->FirstRunGuide->isVisible());
    db.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (1, 'Ann', 'Lee', 1, 1)"));
    db.exec(QStringLiteral("INSERT INTO SCHEDULER (SCHEDULER_ID, SCHEDULER_NAME, SCHEDULER_START, SCHEDULER_END) "
                           "VALUES (1, 'Week 10', '03/02/2026', '03/08/2026')"));
    // With a position, an employee and a schedule all on file, the guide is hidden.
    w->UpdateFirstRunGuide();
    QVERIFY(w->FirstRunGuide->isHidden());
}

// Each row gives the date range, the interval index, the one expected message ("" for none) and
// the expected number of shown slots.
void TestWorkspaceErgonomics::saneRanges_data()
{
    QTest::addColumn<QDate>("from");
    QTest::addColumn<QDate>("to");
    QTest::addColumn<int>("interval");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("slotCount");
    // The reversed row's message states the range the grid falls back to, and the run must record
    // exactly that text.
    QTest::newRow("one day") << Monday << Monday << 1 << "" << 50;
    QTest::newRow("reversed")
        << Monday.addDays(2) << Monday << 1
        << "The Time Line Range ends before it starts; the Schedule Grid shows it from 3/2/2026 11:45:00 PM to 3/4/2026 "
           "12:00:00 AM."
        << 51;
    // At 15 minutes a day has 24 × 4 = 96 slots, so seven days make 672; the row expects 677.
    QTest::newRow("1753 to 9999 at 15 Mins")
        << QDate(1753, 1, 1) << QDate(9999, 12, 31) << 2
        << "The Time Line Range spans more than 7 days; the Schedule Grid shows the first 7 days." << 7 * 96 + 5;
}

// After the update the test checks the recorded messages, the slot count, the scroll range, and
// how calendar picks are clamped.
void TestWorkspaceErgonomics::saneRanges()
{
    QFETCH(QDate, from);
    QFETCH(QDate, to);
    QFETCH(int, interval);
    QFETCH(QString, message);
    QFETCH(int, slotCount);
    TestDatabase db;
    addShop(db);
    RecordingMessages messages;
    auto w = makeWindow();
    w->resize(1000, 700);
    showActive(*w);
    openFirstSchedule(*w);
    w->dtStartDate->setDate(from);
    w->dtEndDate->setDate(to);
    w->cboInterval->setCurrentIndex(interval);
    w->lblUpdateClick();
    QCOMPARE(messages.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Both displayStart and displayEnd are shown slots, hence the + 1.
    QCOMPARE(w->Planner->displayEnd() - w->Planner->displayStart() + 1, slotCount);
    // Still a timeline to work with: scrollable, with its bar where its time is.
    QVERIFY(w->Planner->horizontalScrollBar()->maximum() > 0);
    // The maximum must lie between 1 and 99999: there is something to scroll, and even the 1753 to
    // 9999 range gives a bar of bounded length.
    QVERIFY(w->Planner->horizontalScrollBar()->maximum() < 100000);

    // A date picked in the calendar is still held to the schedule's days.
    QDate picked(1753, 1, 1);
    // The handler takes the date by reference and changes it: 1/1/1753 becomes the schedule's
    // Monday, and 12/31/9999 becomes its last day, 3/8/2026.
    w->dtStartDateAcceptDate(picked);
    QCOMPARE(picked, Monday);
    picked = QDate(9999, 12, 31);
    w->dtStartDateAcceptDate(picked);
    QCOMPARE(picked, Monday.addDays(6));
}

// Blanks and empty strings are inserted as text, not NULL; when no name is left, the employee
// shows as 777, its SERVERNUMBER.
void TestWorkspaceErgonomics::names_data()
{
    QTest::addColumn<QString>("first"); // "-" for NULL
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("shown");
    QTest::newRow("both") << "Zoe" << "Young" << "Zoe Young";
    QTest::newRow("no last name") << "Zoe" << "-" << "Zoe";
    QTest::newRow("no first name") << "-" << "Young" << "Young";
    QTest::newRow("blank last name") << "Zoe" << "  " << "Zoe";
    QTest::newRow("empty first name") << "" << "Young" << "Young";
    QTest::newRow("neither") << "-" << "-" << "777";
    QTest::newRow("blanks only") << " " << "" << "777";
}

void TestWorkspaceErgonomics::names()
{
    QFETCH(QString, first);
    QFETCH(QString, last);
    QFETCH(QString, shown);
    TestDatabase db;
    addShop(db);
    // "-" becomes NULL and any other value a quoted literal: Zoe becomes 'Zoe', and "  " becomes '
    // '.
    const auto value = [](const QString& v) { return v == QLatin1String("-") ? QStringLiteral("NULL") : u'\'' + v + u'\''; };
    db.exec(QStringLiteral("INSERT INTO SERVERS (SERVERID, SERVERFIRST, SERVERLAST, ISACTIVE, SERVERNUMBER) VALUES (9, %1, %2, 1, 777)")
                .arg(value(first), value(last)));
    // A Cook shift for employee 9 on the Monday; Ann's shift is Host, so this is the only bar with
    // " (Cook) ".
    db.exec(QStringLiteral("INSERT INTO SCHEDULE (SCHEDULER_ID, SERVERID, POSITIONID, SCHEDULESTART, SCHEDULEEND, SCHEDULEDATE, "
                           "SCHEDULECLOSE, RATE, TOTALHOURS) VALUES (1, 9, 2, '03/02/2026 10:00:00', '03/02/2026 12:00:00', "
                           "'03/02/2026', 0, 10, 2)"));
    RecordingMessages messages;
    auto w = makeWindow();

    // The list
    QListWidgetItem* entry = nullptr;
    // The entry is found by the employee id kept in Qt::UserRole; if several match, the last one
    // wins.
    for (int i = 0; i < w->lbEmps->count(); ++i)
        if (w->lbEmps->item(i)->data(Qt::UserRole).toInt() == 9)
            entry = w->lbEmps->item(i);
    QVERIFY(entry);
    QCOMPARE(entry->text(), shown);

    // The timeline's row and bar
    openFirstSchedule(*w);
    QVERIFY(w->Planner->headerCaptions().contains(shown));
    TPlannerItem* bar = nullptr;
    // The only Cook shift is employee 9's, so the bar found here is theirs.
    for (const auto& i : w->Planner->items())
        if (i->CaptionText.contains(QStringLiteral(" (Cook) ")))
            bar = i.get();
    QVERIFY(bar);
    // The name must sit directly between the time's "PM " and " (Cook)", so a blank name part
    // would show up as an extra space.
    QVERIFY2(bar->CaptionText.contains(QStringLiteral("PM ") + shown + QStringLiteral(" (Cook)")), qPrintable(bar->CaptionText));

    // The dialog titles
    QStringList titles;
    // Two handlers, for the two dialogs opened next in order: Add Shift, then the shift editor.
    messages.modals.push_back([&](QDialog& d) { titles << d.windowTitle(); });
    messages.modals.push_back([&](QDialog& d) { titles << d.windowTitle(); });
    w->lbEmps->setCurrentItem(entry);
    w->AddShiftforEmployee1Click();
    w->EditShift(bar);
    QCOMPARE(titles.size(), 2);
    QCOMPARE(titles[0], QStringLiteral("Add Shift for ") + shown);
    QVERIFY(titles[1].contains(u' ' + shown + QStringLiteral(" (Cook)")));

    // The lookup of the employee editor
    QStringList lines;
    // The editor's handler queues one more handler for the lookup that Label6Click opens; it is
    // pushed before Label6Click runs, so it is in place when the lookup shows, and it copies the
    // lookup's lines.
    messages.modals.push_back([&](QDialog& editor) {
        messages.modals.push_back([&](QDialog& d) {
            auto& lookup = static_cast<TfrmLookup&>(d);
            for (int i = 0; i < lookup.lbValues->count(); ++i)
                lines << lookup.lbValues->item(i)->text();
        });
        static_cast<TfrmEmployees&>(editor).Label6Click();
    });
    w->lblNewEmployeeClick();
    QVERIFY2(lines.contains(shown), qPrintable(lines.join(u'|')));
    // No line may have leading or trailing blanks.
    for (const QString& l : lines)
        QCOMPARE(l.trimmed(), l);
}

QUENDAL_TEST_MAIN(TestWorkspaceErgonomics)
#include "test_workspace_ergonomics.moc"
