// The positions editor, its palette and colour rule, driven as a user
// would against fresh database files.

#include "data/FbDataSet.h"
#include "staff/PositionColors.h"
#include "staff/UfrmPositions.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/AdvColorSelector.h"
#include "widgets/DBAdvNavigator.h"
#include "widgets/DBControls.h"
#include "widgets/LinkLabel.h"
#include "workspace/UfrmSchedule.h"

#include <QComboBox>
#include <QPushButton>
#include <QToolButton>
#include <memory>

namespace {

using PositionColors::fromRrggbb;

struct Workspace {
    std::unique_ptr<TfrmSchedule> w = std::make_unique<TfrmSchedule>();
    // Publishes the window through frmSchedule so the editor can refresh it on close; the
    // destructor clears the global before w is destroyed.
    Workspace() { frmSchedule = w.get(); }
    ~Workspace() { frmSchedule = nullptr; }
};

// Answers the colour dialog: a colour, or Cancel; counts the calls.
struct ColorDialogAnswers {
    // An empty value answers the dialog with Cancel.
    std::optional<QColor> answer;
    // Counts every run of the dialog, cancelled or not, so a test can tell whether a click opened
    // it at all.
    int asked = 0;
    ColorDialogAnswers()
    {
        // The runner captures this, so the object must stay where it was built while the runner is
        // installed; each test keeps it as a local for its whole run.
        TColorDialog::setRunner([this](const QColor&, QWidget*) {
            ++asked;
            return answer;
        });
    }
    // Removing the runner stops later tests from calling into an object that no longer exists.
    ~ColorDialogAnswers() { TColorDialog::setRunner(nullptr); }
};

TfrmPositions& editor(QDialog& d)
{
    // Unchecked downcast, used only in handlers queued for the positions editor.
    return static_cast<TfrmPositions&>(d);
}

void clickNav(TfrmPositions& f, TDBAdvNavigator::Button b)
{
    QTest::mouseClick(f.DBAdvNavigator1->button(b), Qt::LeftButton);
}

// Drops the palette down and clicks entry index, as the user would.
void pickFromPalette(TfrmPositions& f, int index)
{
    QTest::mouseClick(f.CS, Qt::LeftButton);
    // The drop-down is fetched after the click, so the visibility check sees it open.
    QFrame* palette = f.CS->palette();
    QVERIFY(palette->isVisible());
    // Palette buttons are named entry0 to entry41 by position: 0 is Automatic, 1 to 40 are the
    // colour cells and 41 is More Colors.
    auto* entry = palette->findChild<QAbstractButton*>(QStringLiteral("entry%1").arg(index));
    // QVERIFY returns only from this helper; the failure is still recorded for the calling test.
    QVERIFY(entry);
    QTest::mouseClick(entry, Qt::LeftButton);
    // Picking an entry must close the drop-down again.
    QVERIFY(!palette->isVisible());
}

void clickLink(TLinkLabel* l)
{
    QTest::mouseClick(l, Qt::LeftButton, {}, l->rect().center());
}

qint64 storedColor(TestDatabase& db, int positionID)
{
    // Returns the raw stored integer, in the same order that fromRrggbb produces.
    return db.scalar(QStringLiteral("SELECT POSITION_COLOR FROM POSITIONS WHERE POSITIONID = %1").arg(positionID)).asInteger();
}

int paletteIndexOf(quint32 rrggbb)
{
    const auto& p = PositionColors::Palette;
    // One is added because entry 0 is Automatic; a colour that is not in Palette gives Palette's
    // size plus one.
    return int(std::find(p.begin(), p.end(), fromRrggbb(rrggbb)) - p.begin()) + 1;
}

} // namespace

class TestPositions : public QObject {
    Q_OBJECT
private slots:
    void contrastFontColor_data();
    void contrastFontColor();
    void paletteAsTheShopHasIt();
    void windowAndControls();
    void newPositionGetsTheGeneratorsId();
    void paletteColoursTheNameBox_data();
    void paletteColoursTheNameBox();
    void moreColorsUsesTheDialog();
    void changePositionColor();
    void changePositionColorStopsWhileInserting();
    void changePositionColorStopsAtTheEnd();
    void movingShowsEachColour();
    void closingRefreshesThePositionFilter();
    void saveKeepsTheWindowAndCloseCloses();
};

void TestPositions::contrastFontColor_data()
{
    QTest::addColumn<quint32>("background");
    QTest::addColumn<quint32>("text");
    // Both columns are in stored order, so the expected text colours are converted the same way as
    // the backgrounds.
    const quint32 navy = fromRrggbb(0x000080), white = fromRrggbb(0xFFFFFF);
    QTest::newRow("yellow") << fromRrggbb(0xFFFF00) << navy;
    QTest::newRow("navy") << fromRrggbb(0x000080) << white;
    // Equal channels of 0x80 still count as dark and 0x81 as bright, which fixes the threshold.
    QTest::newRow("mid-grey is exactly 128") << fromRrggbb(0x808080) << white;
    QTest::newRow("just above") << fromRrggbb(0x818181) << navy;
    QTest::newRow("black") << fromRrggbb(0x000000) << white;
    QTest::newRow("white") << fromRrggbb(0xFFFFFF) << navy;
    // The three channels do not weigh the same: full green alone reads as bright, while full red
    // or full blue alone reads as dark.
    QTest::newRow("pure green is bright") << fromRrggbb(0x00FF00) << navy;
    QTest::newRow("pure red is dark") << fromRrggbb(0xFF0000) << white;
    QTest::newRow("pure blue is dark") << fromRrggbb(0x0000FF) << white;
}

void TestPositions::contrastFontColor()
{
    QFETCH(quint32, background);
    QFETCH(quint32, text);
    // The colour goes in and comes out in stored order.
    QCOMPARE(ContrastFontColor(background), text);
}

void TestPositions::paletteAsTheShopHasIt()
{
    const auto entries = TfrmPositions::PaletteEntries();
    // There are 42 entries: Automatic, forty colour cells and More Colors.
    QCOMPARE(entries.size(), std::size_t(42));
    QCOMPARE(entries.front().type, TAdvColorSelector::Entry::FullWidthButton);
    QCOMPARE(entries.front().caption, QStringLiteral("Automatic"));
    QCOMPARE(entries.front().hint, QStringLiteral("Automatic"));
    // Automatic carries colour 0.
    QCOMPARE(entries.front().color, 0u);
    QCOMPARE(entries.back().type, TAdvColorSelector::Entry::FullWidthButton);
    QCOMPARE(entries.back().caption, QStringLiteral("More Colors..."));
    QCOMPARE(entries.back().hint, QStringLiteral("More Color"));
    // The table is written as RRGGBB, so each cell is converted back with toRrggbb before
    // comparing.
    const quint32 table[40] = {
        0x000000, 0x993300, 0x333300, 0x003300, 0x003366, 0x000080, 0x333335, 0x333333, 0x800000, 0xFF6600,
        0x808000, 0x008000, 0x008080, 0x0000FF, 0x666699, 0x808080, 0xFF0000, 0xFF9900, 0x99CC00, 0x339966,
        0x33CCCC, 0x3366FF, 0x800080, 0x999999, 0xFF00FF, 0xFFCC00, 0xFFFF00, 0x00FF00, 0x00FFFF, 0x00CCFF,
        0x993366, 0xC0C0C0, 0xFF99CC, 0xFFCC99, 0xFFFF99, 0xCCFFCC, 0xCCFFFF, 0x99CCFF, 0xCC99FF, 0xFFFFFF};
    for (int i = 0; i < 40; ++i) {
        QCOMPARE(entries[i + 1].type, TAdvColorSelector::Entry::Cell);
        QCOMPARE(PositionColors::toRrggbb(entries[i + 1].color), table[i]);
    }
    // stored blue * 65536 + green * 256 + red
    QCOMPARE(entries[7].color, 0x35u * 65536 + 0x33u * 256 + 0x33u);
    // Cell 27 is yellow, 0xFFFF00 as RRGGBB, stored with red in the low byte as 0x00FFFF; its hint
    // reads back as RGB(255,255,0).
    QCOMPARE(entries[27].color, 0x00FFFFu);
    QCOMPARE(TAdvColorSelector::rgbHint(entries[27].color), QStringLiteral("RGB(255,255,0)"));
}

void TestPositions::windowAndControls()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        QCOMPARE(frmPositions, &f);
        QCOMPARE(f.windowTitle(), QStringLiteral("Employee Positions"));
        QCOMPARE(f.Label1->text(), QStringLiteral("Positions"));
        QCOMPARE(f.Label2->text(), QStringLiteral("Change Position Color"));
        QCOMPARE(f.CS->toolTip(), QStringLiteral("Choose color to represent the Position"));
        QCOMPARE(f.edbPositionName->dataField(), QStringLiteral("POSITIONNAME"));
        QCOMPARE(f.minimumSize(), f.maximumSize());
        QFrame* palette = f.CS->palette();
        QCOMPARE(palette->findChild<QAbstractButton*>(QStringLiteral("entry27"))->toolTip(),
                 QStringLiteral("RGB(255,255,0)"));
        QCOMPARE(palette->findChild<QAbstractButton*>(QStringLiteral("entry0"))->toolTip(),
                 QStringLiteral("Automatic"));
        QCOMPARE(palette->findChild<QAbstractButton*>(QStringLiteral("entry41"))->toolTip(),
                 QStringLiteral("More Color"));
        // The update statement must be exactly the lines of UpdateSQL joined with newlines.
        QCOMPARE(f.qryMain.updateSql(), TfrmPositions::UpdateSQL.join(u'\n'));
        d.close();
    });
    // Label1 on the workspace opens the positions editor modally.
    ws.w->Label1Click();
    QVERIFY(boxes.modals.empty());
    QCOMPARE(frmPositions, nullptr);
}

void TestPositions::newPositionGetsTheGeneratorsId()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    qint64 id = 0;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        // Insert fills POSITIONID from a generator before anything is typed; IDs 1 to 5 are taken
        // in the demo data, so it gives 6.
        clickNav(f, TDBAdvNavigator::Insert);
        id = f.qryMain.fieldValue(QStringLiteral("POSITIONID")).asInteger();
        QTest::keyClicks(f.edbPositionName, QStringLiteral("Runner"));
        clickNav(f, TDBAdvNavigator::Post);
        d.close();
    });
    ws.w->Label1Click();
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'|')));
    QCOMPARE(id, 6);
    QCOMPARE(db.scalar(QStringLiteral("SELECT POSITIONNAME FROM POSITIONS WHERE POSITIONID = 6")).asString(),
             QStringLiteral("Runner"));
}

void TestPositions::paletteColoursTheNameBox_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<quint32>("rrggbb");
    QTest::addColumn<quint32>("textRrggbb");
    // The indices come from paletteIndexOf, so these rows follow Palette if its order changes.
    QTest::newRow("yellow") << paletteIndexOf(0xFFFF00) << 0xFFFF00u << 0x000080u;
    QTest::newRow("navy") << paletteIndexOf(0x000080) << 0x000080u << 0xFFFFFFu;
    QTest::newRow("grey 50%") << paletteIndexOf(0x808080) << 0x808080u << 0xFFFFFFu;
    // Automatic, entry 0, stores black and therefore gets white text.
    QTest::newRow("Automatic") << 0 << 0x000000u << 0xFFFFFFu;
}

void TestPositions::paletteColoursTheNameBox()
{
    QFETCH(int, index);
    QFETCH(quint32, rrggbb);
    QFETCH(quint32, textRrggbb);
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    ColorDialogAnswers dialog;
    Workspace ws;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        clickNav(f, TDBAdvNavigator::Next); // Server
        // Picking a cell puts the record into Edit and recolours the name box and the selected
        // colour at once.
        pickFromPalette(f, index);
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Edit);
        QCOMPARE(PositionColors::toRrggbb(f.NameBoxColor()), rrggbb);
        QCOMPARE(PositionColors::toRrggbb(f.NameBoxFontColor()), textRrggbb);
        QCOMPARE(PositionColors::toRrggbb(f.CS->selectedColor()), rrggbb);
        // not posted yet: closing posts it
        d.close();
    });
    ws.w->Label1Click();
    // Palette cells never open the colour dialog.
    QCOMPARE(dialog.asked, 0);
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'|')));
    // fromRrggbb converts to stored order, so the database holds the same number the palette
    // produced.
    QCOMPARE(storedColor(db, 2), qint64(fromRrggbb(rrggbb)));
    QCOMPARE(storedColor(db, 1), 10092543); // the others keep theirs
}

void TestPositions::moreColorsUsesTheDialog()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    ColorDialogAnswers dialog;
    Workspace ws;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        const quint32 before = f.NameBoxColor();
        // Entry 41 opens the dialog, and the still-empty answer cancels it.
        pickFromPalette(f, 41); // cancelled
        QCOMPARE(dialog.asked, 1);
        // A cancelled dialog leaves the record in Browse and every colour as it was.
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Browse);
        QCOMPARE(f.NameBoxColor(), before);
        QCOMPARE(f.CS->selectedColor(), before);
        dialog.answer = QColor(0x12, 0x34, 0x56);
        pickFromPalette(f, 41);
        QCOMPARE(PositionColors::toRrggbb(f.NameBoxColor()), 0x123456u);
        QCOMPARE(PositionColors::toRrggbb(f.CS->selectedColor()), 0x123456u);
        clickNav(f, TDBAdvNavigator::Post);
        d.close();
    });
    ws.w->Label1Click();
    QCOMPARE(dialog.asked, 2);
    // QColor(0x12, 0x34, 0x56) is red 0x12, green 0x34 and blue 0x56; stored as blue * 65536 +
    // green * 256 + red, that is 0x563412.
    QCOMPARE(storedColor(db, 1), 0x563412);
}

void TestPositions::changePositionColor()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    ColorDialogAnswers dialog;
    Workspace ws;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        clickNav(f, TDBAdvNavigator::Next);
        clickNav(f, TDBAdvNavigator::Next); // Cook
        // Label2 opens the colour dialog directly, and with no answer the dialog cancels.
        clickLink(f.Label2); // cancelled: nothing
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Browse);
        dialog.answer = QColor(0xFF, 0xFF, 0x00);
        clickLink(f.Label2);
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Edit);
        QCOMPARE(PositionColors::toRrggbb(f.NameBoxColor()), 0xFFFF00u);
        // Yellow is bright, so the name is drawn in navy.
        QCOMPARE(PositionColors::toRrggbb(f.NameBoxFontColor()), 0x000080u);
        // Moving on posts the pending edit.
        clickNav(f, TDBAdvNavigator::Next); // posts
        d.close();
    });
    ws.w->Label1Click();
    // Both clicks on the link reached the dialog, the cancelled one included.
    QCOMPARE(dialog.asked, 2);
    // Yellow is stored with red in the low byte.
    QCOMPARE(storedColor(db, 3), 0x00FFFF);
}

void TestPositions::changePositionColorStopsWhileInserting()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    ColorDialogAnswers dialog;
    dialog.answer = QColor(0xFF, 0x00, 0x00);
    Workspace ws;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        clickNav(f, TDBAdvNavigator::Insert);
        // During an insert the link still runs the dialog but stores nothing: the colour field
        // stays null and the state stays Insert.
        clickLink(f.Label2);
        QCOMPARE(dialog.asked, 1);
        QVERIFY(f.qryMain.fieldValue(QStringLiteral("POSITION_COLOR")).isNull());
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Insert);
        // the palette still works in this state
        pickFromPalette(f, paletteIndexOf(0x33CCCC));
        QCOMPARE(PositionColors::toRrggbb(quint32(f.qryMain.fieldValue(QStringLiteral("POSITION_COLOR")).asInteger())),
                 0x33CCCCu);
        QTest::keyClicks(f.edbPositionName, QStringLiteral("Barback"));
        // Closing posts the new record, which takes ID 6.
        d.close();
    });
    ws.w->Label1Click();
    QCOMPARE(storedColor(db, 6), qint64(fromRrggbb(0x33CCCC)));
}

void TestPositions::changePositionColorStopsAtTheEnd()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    ColorDialogAnswers dialog;
    dialog.answer = QColor(0xFF, 0x00, 0x00);
    Workspace ws;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        clickNav(f, TDBAdvNavigator::Last);
        // Right after Last the dataset reports eof, and in that state the link asks for a colour
        // but applies nothing.
        QVERIFY(f.qryMain.eof());
        const quint32 before = f.NameBoxColor();
        clickLink(f.Label2);
        QCOMPARE(dialog.asked, 1);
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Browse);
        QCOMPARE(f.NameBoxColor(), before);
        // The palette still edits the last record, position 5.
        pickFromPalette(f, paletteIndexOf(0xFF99CC));
        QCOMPARE(f.qryMain.state(), FbDataSet::State::Edit);
        d.close();
    });
    ws.w->Label1Click();
    QCOMPARE(storedColor(db, 5), qint64(fromRrggbb(0xFF99CC)));
}

void TestPositions::movingShowsEachColour()
{
    TestDatabase db(TestDatabase::Demo);
    // This sixth position has no POSITION_COLOR, so the last pass shows a null colour.
    db.exec(QStringLiteral("INSERT INTO POSITIONS (POSITIONID, POSITIONNAME) VALUES (6, 'No Colour')"));
    RecordingMessages boxes;
    Workspace ws;
    QList<quint32> boxColors, selectorColors, textColors;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        // There are six reads, each followed by Next, so the last Next runs at the end of the
        // data.
        for (int i = 0; i < 6; ++i) {
            boxColors << f.NameBoxColor();
            selectorColors << f.CS->selectedColor();
            textColors << f.NameBoxFontColor();
            clickNav(f, TDBAdvNavigator::Next);
        }
        d.close();
    });
    ws.w->Label1Click();
    // The stored colours of positions 1 to 5, in stored order.
    const QList<quint32> stored = {10092543, 16737843, 8388608, 13421619, 39423};
    QCOMPARE(boxColors.mid(0, 5), stored);
    QCOMPARE(selectorColors.mid(0, 5), stored);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(textColors[i], ContrastFontColor(stored[i]));
    // no colour: the box keeps the last one, the selector shows black
    QCOMPARE(boxColors[5], stored[4]);
    QCOMPARE(selectorColors[5], 0u);
}

void TestPositions::closingRefreshesThePositionFilter()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    QComboBox* filter = ws.w->cboPosition;
    if (filter->findText(QStringLiteral("Cook")) < 0)
        QSKIP("the workspace does not fill its position filter yet");
    filter->setCurrentIndex(filter->findText(QStringLiteral("Cook")));
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        // locate moves the dataset to Cook, position 3, without using the navigator.
        QVERIFY(f.qryMain.locate(QStringLiteral("POSITIONID"), FbValue(3)));
        f.edbPositionName->selectAll();
        QTest::keyClicks(f.edbPositionName, QStringLiteral("Line Cook"));
        // The rename is still pending when Insert starts a new record, and after the close both
        // changes must reach the filter.
        clickNav(f, TDBAdvNavigator::Insert);
        QTest::keyClicks(f.edbPositionName, QStringLiteral("Barback"));
        d.close();
    });
    ws.w->Label1Click();
    // The filter is refilled on close and keeps position 3 selected under its new name.
    QCOMPARE(filter->currentText(), QStringLiteral("Line Cook"));
    QCOMPARE(filter->currentData().toInt(), 3);
    QVERIFY(filter->findText(QStringLiteral("Barback")) > 0);
    // The first entry stays the all-positions choice, so the positions come after it.
    QCOMPARE(filter->itemText(0), QStringLiteral("Show All Positions"));
}

void TestPositions::saveKeepsTheWindowAndCloseCloses()
{
    TestDatabase db(TestDatabase::Demo);
    RecordingMessages boxes;
    Workspace ws;
    QString seenAfterSave;
    bool openAfterSave = false;
    boxes.modals.push_back([&](QDialog& d) {
        TfrmPositions& f = editor(d);
        QCOMPARE(f.btnSave->text(), QStringLiteral("Save"));
        QCOMPARE(f.btnClose->text(), QStringLiteral("Close"));
        clickNav(f, TDBAdvNavigator::Insert);
        QTest::keyClicks(f.edbPositionName, QStringLiteral("Runner"));
        // Setting QUENDAL_SCREENSHOTS to a folder saves an image of the editor there; when it is
        // unset, nothing is written.
        if (const QString shots = qEnvironmentVariable("QUENDAL_SCREENSHOTS"); !shots.isEmpty())
            f.grab().save(shots + QStringLiteral("/positions-editor.png"));
        // Save posts the new record but leaves the window open on it.
        QTest::mouseClick(f.btnSave, Qt::LeftButton);
        // Stored for every workstation while the window stays on the record.
        seenAfterSave = db.scalar(QStringLiteral("SELECT POSITIONNAME FROM POSITIONS WHERE POSITIONID = 6")).asString();
        openAfterSave = f.isVisible() && f.edbPositionName->text() == QStringLiteral("Runner");
        f.edbPositionName->selectAll();
        QTest::keyClicks(f.edbPositionName, QStringLiteral("Food Runner"));
        // Close posts the pending rename before the window shuts, so the stored name is the later
        // one.
        QTest::mouseClick(f.btnClose, Qt::LeftButton);
    });
    ws.w->Label1Click();
    QVERIFY(boxes.modals.empty());
    QVERIFY2(boxes.errors().isEmpty(), qPrintable(boxes.errors().join(u'|')));
    QCOMPARE(seenAfterSave, QStringLiteral("Runner"));
    QVERIFY(openAfterSave);
    QCOMPARE(frmPositions, nullptr);
    QCOMPARE(db.scalar(QStringLiteral("SELECT POSITIONNAME FROM POSITIONS WHERE POSITIONID = 6")).asString(),
             QStringLiteral("Food Runner"));
}

QUENDAL_TEST_MAIN(TestPositions)
#include "test_positions.moc"
