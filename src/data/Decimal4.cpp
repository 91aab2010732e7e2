/*
 * Fixed-point numbers with four decimals, held as one 64-bit raw count of ten-thousandths.
 * Database scales, doubles and text all end in fromRaw. Formatting rounds half away from zero
 * through divRound, and multiplication does the same in 128 bits.
 */
#include "Decimal4.h"

#include <cmath>

namespace {

qint64 pow10(int n)
{
    qint64 p = 1;
    while (n-- > 0)
        p *= 10;
    return p;
}

// Integer division rounding half away from zero.
qint64 divRound(qint64 num, qint64 den)
{
    const qint64 q = num / den;
    const qint64 r = num % den;
    // Compares twice the remainder's size with the divisor: -250/100 gives q -2 and r -50, and 100
    // >= 100 moves the result to -3.
    if (2 * (r < 0 ? -r : r) >= den)
        return q + (num < 0 ? -1 : 1);
    return q;
}

} // namespace

Decimal4 Decimal4::fromScaled(qint64 raw, int scale)
{
    // scale is zero or negative (Firebird's convention)
    const int decimals = -scale;
    if (decimals == 4)
        return fromRaw(raw);
    // Fewer decimals are padded: raw 12345 at scale -2 is 123.45, stored as 1234500. More decimals
    // are rounded: 1234567 at scale -6 becomes 12346.
    if (decimals < 4)
        return fromRaw(raw * pow10(4 - decimals));
    return fromRaw(divRound(raw, pow10(decimals - 4)));
}

Decimal4 Decimal4::fromDouble(double v)
{
    return fromRaw(qint64(std::llround(v * 10000.0)));
}

std::optional<Decimal4> Decimal4::parse(const QString& input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    int i = 0;
    bool negative = false;
    if (text[0] == u'-' || text[0] == u'+') {
        negative = text[0] == u'-';
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < text.size() && text[i].isDigit(); ++i, ++wholeDigits) {
        if (whole > (Q_INT64_C(922337203685477) - 9) / 10)
            return std::nullopt;
        whole = whole * 10 + text[i].digitValue();
    }
    qint64 frac = 0;
    int fracDigits = 0;
    bool roundUp = false;
    if (i < text.size() && text[i] == u'.') {
        ++i;
        for (; i < text.size() && text[i].isDigit(); ++i, ++fracDigits) {
            // Digits after the fourth count only at the fifth, which rounds. "1.23456" keeps 2345
            // and adds one, giving raw 12346. A carry such as "0.99995" lands on 10000.
            if (fracDigits < 4)
                frac = frac * 10 + text[i].digitValue();
            else if (fracDigits == 4)
                roundUp = text[i].digitValue() >= 5;
        }
    }
    // Trailing characters fail, and so does a text with no digit at all, such as "-" or "."; "12."
    // and ".5" pass.
    if (i != text.size() || wholeDigits + fracDigits == 0)
        return std::nullopt;
    for (int k = fracDigits; k < 4; ++k)
        frac *= 10;
    qint64 raw = whole * 10000 + frac + (roundUp ? 1 : 0);
    return fromRaw(negative ? -raw : raw);
}

QString Decimal4::format2() const
{
    // The sign follows the rounded cents, so raw -40 prints "0.00" while raw -50 prints "-0.01".
    const qint64 cents = divRound(m_raw, 100);
    const qint64 a = cents < 0 ? -cents : cents;
    // By hand rather than through arg(): the lists format thousands of these.
    QString s;
    s.reserve(24);
    if (cents < 0)
        s += u'-';
    s += QString::number(a / 100);
    s += u'.';
    s += QChar(u'0' + int(a % 100 / 10));
    s += QChar(u'0' + int(a % 10));
    return s;
}

QString Decimal4::formatPlain() const
{
    const qint64 a = m_raw < 0 ? -m_raw : m_raw;
    QString s = QString::number(a / 10000);
    qint64 frac = a % 10000;
    if (frac != 0) {
        // The fraction is padded to four digits before its zeros are trimmed: raw 10500 gives
        // "1.05", and raw 10000 gives "1".
        QString f = QStringLiteral("%1").arg(frac, 4, 10, QLatin1Char('0'));
        while (f.endsWith(u'0'))
            f.chop(1);
        s += u'.' + f;
    }
    return m_raw < 0 ? u'-' + s : s;
}

Decimal4 Decimal4::operator*(Decimal4 o) const
{
    // Both operands hold four decimals: the product holds eight.
    const __int128 p = __int128(m_raw) * o.m_raw;
    const __int128 den = 10000;
    // Uses the same half-away-from-zero rounding as divRound, but in __int128 so that the product
    // of two large values fits. For example, 1.5 × 2.25 is 15000 × 22500 = 337500000, which comes
    // back as 33750.
    __int128 q = p / den;
    const __int128 r = p % den;
    if (2 * (r < 0 ? -r : r) >= den)
        q += (p < 0 ? -1 : 1);
    return fromRaw(qint64(q));
}
