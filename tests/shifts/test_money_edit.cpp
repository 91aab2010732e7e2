// The money box: what it lets the user type, and its drop-down calculator
// driven with the mouse and the keyboard.

#include "support/TestMain.h"
#include "widgets/MoneyEdit.h"

#include <QPushButton>
#include <QToolButton>

class TestMoneyEdit : public QObject {
    Q_OBJECT
private slots:
    void typing_data();
    void typing();
    void valueAndText();
    void storedValueKeptUntilEdited();
    void calculatorWritesTheResult_data();
    void calculatorWritesTheResult();
    void calculatorRefusesWhatTheBoxCannotHold_data();
    void calculatorRefusesWhatTheBoxCannotHold();
    void calculatorByKeyboard();
};

namespace {

// One calculator button is clicked for each character. A key with no button fails the test and
// ends this helper early.
void clickKeys(TMoneyCalculator* calc, const QString& keys)
{
    for (QChar k : keys) {
        QPushButton* b = calc->button(k);
        QVERIFY2(b, qPrintable(QStringLiteral("no key ") + k));
        QTest::mouseClick(b, Qt::LeftButton);
    }
}

} // namespace

void TestMoneyEdit::typing_data()
{
    // Every key typed stays in the box; what is no rate is refused with a
    // reason, never read as another number.
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("keys");
    // raw is the rate times 10000, so "12.50" gives 125000 and the bound 9999.9999 gives 99999999.
    QTest::addColumn<qint64>("raw"); // -1: refused
    QTest::addColumn<QString>("reason");
    QTest::newRow("amount") << "en_US" << "12.50" << qint64(125000) << "";
    QTest::newRow("point first") << "en_US" << ".5" << qint64(5000) << "";
    QTest::newRow("four decimals") << "en_US" << "3.1415" << qint64(31415) << "";
    QTest::newRow("the bound") << "en_US" << "9999.9999" << qint64(99999999) << "";
    QTest::newRow("zero") << "en_US" << "0" << qint64(0) << "";
    QTest::newRow("comma where the point is the separator") << "en_US" << "12,50" << qint64(-1) << "use a point";
    QTest::newRow("thousands comma") << "en_US" << "1,250" << qint64(-1) << "use a point";
    QTest::newRow("two points") << "en_US" << "12.5.5" << qint64(-1) << "not a valid pay rate";
    QTest::newRow("letters") << "en_US" << "1a2" << qint64(-1) << "not a valid pay rate";
    QTest::newRow("negative") << "en_US" << "-1" << qint64(-1) << "not a valid pay rate";
    QTest::newRow("five decimals") << "en_US" << "3.14159" << qint64(-1) << "more than four decimals";
    QTest::newRow("above the bound") << "en_US" << "10000" << qint64(-1) << "from 0 to 9999.9999";
    QTest::newRow("overflowing the figures") << "en_US" << "100000000000" << qint64(-1) << "from 0 to 9999.9999";
    QTest::newRow("empty") << "en_US" << "" << qint64(-1) << "at least zero";
    QTest::newRow("point alone") << "en_US" << "." << qint64(-1) << "at least zero";
    QTest::newRow("comma separator") << "de_DE" << "12,50" << qint64(125000) << "";
    QTest::newRow("point also taken") << "de_DE" << "12.50" << qint64(125000) << "";
    QTest::newRow("comma twice") << "de_DE" << "1,2,5" << qint64(-1) << "not a valid pay rate";
}

void TestMoneyEdit::typing()
{
    QFETCH(QString, locale);
    QFETCH(QString, keys);
    QFETCH(qint64, raw);
    QFETCH(QString, reason);
    // The default locale is restored right after the rate is read and before any check, so a
    // failing row cannot leave de_DE set for the rows after it.
    const QLocale before;
    QLocale::setDefault(QLocale(locale));
    TMoneyEdit e;
    e.show();
    // A new box holds "0", so it is selected and erased to leave only the typed keys.
    e.selectAll();
    QTest::keyClick(&e, Qt::Key_Backspace);
    QTest::keyClicks(&e, keys);
    QCOMPARE(e.text(), keys);
    const RateText::Result r = e.rate();
    QLocale::setDefault(before);
    if (raw < 0) {
        QVERIFY(!r.rate);
        QVERIFY2(r.message.contains(reason), qPrintable(r.message));
        // A refusal must quote what was typed. Only empty or one-character input is excused from
        // this.
        QVERIFY(r.message.contains(keys) || keys.size() < 2);
    } else {
        QCOMPARE(r.rate, Decimal4::fromRaw(raw));
        QVERIFY(r.message.isEmpty());
    }
}

void TestMoneyEdit::valueAndText()
{
    TMoneyEdit e;
    QCOMPARE(e.text(), QStringLiteral("0"));
    e.setValue(Decimal4::fromRaw(125000));
    QCOMPARE(e.text(), QStringLiteral("12.5"));
    QCOMPARE(e.value(), Decimal4::fromRaw(125000));
    e.clear();
    QVERIFY(!e.value());
    e.setText(QStringLiteral("."));
    QVERIFY(!e.value());
}

void TestMoneyEdit::storedValueKeptUntilEdited()
{
    TMoneyEdit e;
    e.show();
    e.setStoredValue(Decimal4::fromRaw(99950));
    // The stored 9.995 (raw 99950) is shown as "10.00", but value keeps 9.995. Typing "10.00"
    // again keeps it too, while Backspace leaves "10.0", which reads as 10 (raw 100000).
    QCOMPARE(e.text(), QStringLiteral("10.00"));
    QCOMPARE(e.value(), Decimal4::fromRaw(99950));
    // the same text typed again still means the stored amount; another text counts as typed
    e.selectAll();
    QTest::keyClicks(&e, QStringLiteral("10.00"));
    QCOMPARE(e.value(), Decimal4::fromRaw(99950));
    QTest::keyClick(&e, Qt::Key_Backspace);
    QCOMPARE(e.value(), Decimal4::fromRaw(100000));
}

void TestMoneyEdit::calculatorWritesTheResult_data()
{
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("text");
    QTest::newRow("times") << "0" << "C7*3=" << "21";
    QTest::newRow("from the box") << "12.5" << "*2=" << "25";
    // 10/3 is 3.33333…, which is rounded to four decimals and written as 3.3333.
    QTest::newRow("divide, rounded to four decimals") << "10" << "/3=" << "3.3333";
    QTest::newRow("divide") << "10" << "/4=" << "2.5";
    // Operators apply in the order keyed: 2+3 gives 5, then times 4 gives 20, not 14.
    QTest::newRow("chain, left to right") << "" << "2+3*4=" << "20";
    QTest::newRow("minus to zero") << "8.25" << "-8.25=" << "0";
    // A second operator replaces the first, so 6 + * 2 computes 6*2 = 12.
    QTest::newRow("operator replaced") << "6" << "+*2=" << "12";
    // After 6+1 = 7, typing 5 starts a new number, and = writes just 5.
    QTest::newRow("new number after the result") << "6" << "+1=5=" << "5";
    QTest::newRow("point alone is zero") << "4" << "+.=" << "4";
    QTest::newRow("cents") << "1.10" << "*3=" << "3.3";
}

void TestMoneyEdit::calculatorWritesTheResult()
{
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, text);
    TMoneyEdit e;
    e.setText(start);
    e.resize(120, 21);
    e.show();
    QVERIFY(QTest::qWaitForWindowExposed(&e));
    QVERIFY(!e.calculator()->isVisible());
    // the drop-down button sits inside the box, at its right
    QVERIFY(e.rect().contains(e.btnCalculator()->geometry()));
    QVERIFY(e.btnCalculator()->geometry().right() > e.width() / 2);
    QTest::mouseClick(e.btnCalculator(), Qt::LeftButton);
    QVERIFY(e.calculator()->isVisible());
    // The display starts from the box's text, and an empty box is shown as 0.
    QCOMPARE(e.calculator()->display(), start.isEmpty() ? QStringLiteral("0") : start);
    clickKeys(e.calculator(), keys);
    QCOMPARE(e.text(), text);
    // = writes the result, closes the calculator and leaves text the box accepts.
    QVERIFY(!e.calculator()->isVisible());
    QVERIFY(e.hasAcceptableInput());
}

void TestMoneyEdit::calculatorRefusesWhatTheBoxCannotHold_data()
{
    QTest::addColumn<QString>("keys");
    QTest::newRow("negative") << "2-5=";
    QTest::newRow("divide by zero") << "2/0=";
    QTest::newRow("too large") << "99999999999999*10=";
}

void TestMoneyEdit::calculatorRefusesWhatTheBoxCannotHold()
{
    QFETCH(QString, keys);
    TMoneyEdit e;
    e.setText(QStringLiteral("7"));
    e.show();
    QTest::mouseClick(e.btnCalculator(), Qt::LeftButton);
    clickKeys(e.calculator(), QStringLiteral("C") + keys);
    // On an error, the calculator stays open showing "Error" and the box keeps 7. The next keys
    // start a new entry, so 4= writes 4.
    QCOMPARE(e.calculator()->display(), QStringLiteral("Error"));
    QVERIFY(e.calculator()->isVisible());
    QCOMPARE(e.text(), QStringLiteral("7"));
    // the next key starts afresh
    clickKeys(e.calculator(), QStringLiteral("4="));
    QCOMPARE(e.text(), QStringLiteral("4"));
}

void TestMoneyEdit::calculatorByKeyboard()
{
    TMoneyEdit e;
    e.setText(QStringLiteral("3"));
    e.show();
    // Alt+Down opens the calculator on the box's 3. After "+4.5" the display shows the operand
    // being typed, and Return writes 3 + 4.5 = 7.5.
    QTest::keyClick(&e, Qt::Key_Down, Qt::AltModifier);
    QVERIFY(e.calculator()->isVisible());
    QTest::keyClicks(e.calculator(), QStringLiteral("+4.5"));
    QCOMPARE(e.calculator()->display(), QStringLiteral("4.5"));
    QTest::keyClick(e.calculator(), Qt::Key_Return);
    QCOMPARE(e.text(), QStringLiteral("7.5"));
    // Escape leaves the box as it was
    QTest::keyClick(&e, Qt::Key_Down, Qt::AltModifier);
    QTest::keyClicks(e.calculator(), QStringLiteral("*9"));
    QTest::keyClick(e.calculator(), Qt::Key_Escape);
    QVERIFY(!e.calculator()->isVisible());
    QCOMPARE(e.text(), QStringLiteral("7.5"));
}

QUENDAL_TEST_MAIN(TestMoneyEdit)
#include "test_money_edit.moc"
