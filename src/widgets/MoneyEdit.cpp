/*
 * A money line edit with a drop-down four-function calculator. Each button or typed key of
 * TMoneyCalculator goes through press(), which builds the typed entry as text, folds it into the
 * left operand with the pending operator in applyPending(), and on "=" emits resultReady. Amounts
 * are Decimal4 raw integers, scaled by 10000 and widened to __int128 for the arithmetic; a result
 * outside the box's range gives an error state until the next key. TMoneyEdit owns the calculator
 * and a tool button inside its right edge, and answers rate() from a stored exact amount or by
 * parsing its text.
 */
#include "MoneyEdit.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Room for NUMERIC(18,4): fourteen whole digits, four decimals.
constexpr int wholeDigits = 14;
constexpr int decimals = 4;

// Digits and at most one decimal point, also while being typed.
bool amountSoFar(const QString& text)
{
    // Static, so built once. Empty text, "." and "12." all match so typing can go on; "123.45678"
    // does not, having five decimals.
    static const QRegularExpression re(
        QStringLiteral("^\\d{0,%1}(\\.\\d{0,%2})?$").arg(wholeDigits).arg(decimals));
    return re.match(text).hasMatch();
}

// An amount the box can hold, or nullopt.
std::optional<Decimal4> fitting(__int128 raw)
{
    // 10^14 whole units at 10000 raw per unit is 10^18 raw, within qint64. Negative results are
    // out too, so 3 - 5 is an error.
    constexpr qint64 limit = Q_INT64_C(100000000000000) * 10000; // 10^14 whole units
    if (raw < 0 || raw >= limit)
        return std::nullopt;
    return Decimal4::fromRaw(qint64(raw));
}

} // namespace

// A popup frame, so a click outside it closes it as Qt::Popup windows do.
TMoneyCalculator::TMoneyCalculator(QWidget* parent) : QFrame(parent, Qt::Popup)
{
    setFrameShape(QFrame::Box);
    setObjectName(QStringLiteral("calculator"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    m_display = new QLabel(QStringLiteral("0"), this);
    m_display->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_display->setFrameShape(QFrame::StyledPanel);
    m_display->setMinimumHeight(20);
    m_display->setStyleSheet(QStringLiteral("background: white; padding-right: 3px;"));
    layout->addWidget(m_display);

    auto* grid = new QGridLayout;
    grid->setSpacing(2);
    // Four rows of four keys, read left to right; each button's character is both its label and
    // the key given to press(), and m_buttons maps it back to the button for button().
    const char* rows[] = {"789/", "456*", "123-", "0.=+"};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            const QChar key = QLatin1Char(rows[r][c]);
            auto* b = new QPushButton(QString(key), this);
            b->setFixedSize(26, 22);
            // NoFocus keeps keyboard focus on the frame, so typed keys still reach keyPressEvent.
            b->setFocusPolicy(Qt::NoFocus);
            connect(b, &QPushButton::clicked, this, [this, key] { press(key); });
            grid->addWidget(b, r, c);
            m_buttons.insert(key, b);
        }
    }
    auto* clear = new QPushButton(QStringLiteral("C"), this);
    clear->setFixedHeight(22);
    clear->setFocusPolicy(Qt::NoFocus);
    connect(clear, &QPushButton::clicked, this, [this] { press(u'C'); });
    grid->addWidget(clear, 4, 0, 1, 4);
    m_buttons.insert(u'C', clear);
    layout->addLayout(grid);
}

void TMoneyCalculator::start(const QString& text)
{
    m_acc.reset();
    m_op = QChar();
    m_error = false;
    // Text that Decimal4::parse refuses starts from an empty entry, shown as 0.
    m_entry = Decimal4::parse(text) ? text : QString();
    showEntry();
}

QString TMoneyCalculator::display() const
{
    return m_display->text();
}

void TMoneyCalculator::showEntry()
{
    if (m_error)
        m_display->setText(QStringLiteral("Error"));
    else if (!m_entry.isEmpty())
        m_display->setText(m_entry);
    else
        m_display->setText(m_acc ? m_acc->formatPlain() : QStringLiteral("0"));
}

// Folds the entry into the left operand with the pending operator.
bool TMoneyCalculator::applyPending()
{
    if (m_entry.isEmpty())
        return true; // an operator typed twice replaces the first
    // A lone "." counts as zero; the entry is cleared whether or not it parses.
    const std::optional<Decimal4> right =
        m_entry == QLatin1String(".") ? Decimal4() : Decimal4::parse(m_entry);
    m_entry.clear();
    if (!right)
        return false;
    // With no left operand or no operator yet, as at the start or after "=", the entry simply
    // becomes the left operand.
    if (!m_acc || m_op.isNull()) {
        m_acc = right;
        return true;
    }
    const __int128 a = m_acc->raw();
    const __int128 b = right->raw();
    __int128 raw = 0;
    switch (m_op.unicode()) {
    case u'+': raw = a + b; break;
    case u'-': raw = a - b; break;
    case u'*': {
        // The product of two raws carries 10^8, so it is divided back by 10000: 1.5 * 2.25 is
        // 15000 * 22500 = 337500000, giving 33750, that is 3.375.
        const __int128 p = a * b;
        raw = (p + 5000) / 10000; // both non-negative: rounds half up
        break;
    }
    case u'/':
        if (b == 0)
            return false;
        // Doubling both sides rounds half up: 2 / 3 is (20000 * 10000 * 2 + 30000) / 60000 = 6667,
        // that is 0.6667.
        raw = (a * 10000 * 2 + b) / (b * 2);
        break;
    }
    // A negative or too large result empties m_acc and returns false, which press() turns into the
    // error state.
    m_acc = fitting(raw);
    return m_acc.has_value();
}

void TMoneyCalculator::press(QChar key)
{
    if (key == u'C') {
        start(QString());
        return;
    }
    // Any key after an error starts over before it acts, so a digit begins a new number.
    if (m_error)
        start(QString());
    if (key.isDigit() || key == u'.') {
        // A key that would spoil the entry, such as a second "." or a fifth decimal, is dropped.
        if (amountSoFar(m_entry + key))
            m_entry += key;
        showEntry();
        return;
    }
    if (key == u'+' || key == u'-' || key == u'*' || key == u'/' || key == u'=') {
        if (!applyPending()) {
            m_error = true;
            m_acc.reset();
            m_op = QChar();
            showEntry();
            return;
        }
        // "=" drops the operator, so the result stays as the left operand: a following "+" goes on
        // from it, while a digit replaces it.
        if (key == u'=') {
            m_op = QChar();
            showEntry();
            emit resultReady(m_acc ? m_acc->formatPlain() : QStringLiteral("0"));
            return;
        }
        // An operator as the first key starts from zero: "-", "5", "=" is 0 - 5, a negative, so an
        // error.
        if (!m_acc)
            m_acc = Decimal4();
        m_op = key;
        showEntry();
    }
}

void TMoneyCalculator::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        hide();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        press(u'=');
        return;
    case Qt::Key_Delete:
    case Qt::Key_Backspace:
        press(u'C');
        return;
    default:
        break;
    }
    const QString t = event->text();
    // Only one-character text from the calculator's keys reaches press(), with "c" upper-cased to
    // C; anything else goes to QFrame.
    if (t.size() == 1 && (t[0].isDigit() || QStringLiteral(".+-*/=cC").contains(t[0]))) {
        press(t[0].toUpper());
        return;
    }
    QFrame::keyPressEvent(event);
}

TMoneyEdit::TMoneyEdit(QWidget* parent) : QLineEdit(parent)
{
    m_button = new QToolButton(this);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setCursor(Qt::ArrowCursor);
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->setToolTip(QStringLiteral("Calculator"));
    m_calculator = new TMoneyCalculator(this);
    m_calculator->hide();
    connect(m_button, &QToolButton::clicked, this, &TMoneyEdit::showCalculator);
    // A result fills the box, closes the popup and gives focus back to the box.
    connect(m_calculator, &TMoneyCalculator::resultReady, this, [this](const QString& text) {
        setText(text);
        m_calculator->hide();
        setFocus();
    });
    setValue(Decimal4());
}

// A plain value drops any stored amount, so rate() parses the text from now on.
void TMoneyEdit::setValue(Decimal4 v)
{
    m_stored.reset();
    setText(v.formatPlain());
}

void TMoneyEdit::setStoredValue(Decimal4 v)
{
    // rate() gives back v with all four decimals as long as the text still equals this two-decimal
    // string.
    m_storedText = v.format2();
    setText(m_storedText);
    m_stored = v;
}

RateText::Result TMoneyEdit::rate() const
{
    // Any edit that changes the text, even to the same number written another way, switches to
    // parsing.
    if (m_stored && text() == m_storedText)
        return {m_stored, QString()};
    return RateText::parse(text());
}

void TMoneyEdit::showCalculator()
{
    m_calculator->start(text());
    m_calculator->adjustSize();
    // adjustSize first so width() is the popup's real width; the popup then sits just under the
    // box with right edges lined up.
    m_calculator->move(mapToGlobal(QPoint(width() - m_calculator->width(), height())));
    m_calculator->show();
    m_calculator->setFocus();
}

void TMoneyEdit::resizeEvent(QResizeEvent* event)
{
    QLineEdit::resizeEvent(event);
    // The button is a square as tall as the inside of the frame at the right edge, and the right
    // text margin keeps typed text from running under it.
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const int h = height() - 2 * frame;
    m_button->setGeometry(width() - frame - h, frame, h, h);
    setTextMargins(0, 0, h, 0);
}

void TMoneyEdit::keyPressEvent(QKeyEvent* event)
{
    // Alt+Down opens the calculator, as it opens a drop-down list.
    if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        showCalculator();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
