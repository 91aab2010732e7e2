/*
 * Turns typed text into either a pay rate or a message saying why it was refused. The text is
 * trimmed and the locale's decimal separator becomes a point. It must then match whole digits with
 * an optional fraction before Decimal4 reads it and the range is checked.
 */
#include "RateText.h"

#include <QRegularExpression>

namespace RateText {

namespace {

Result refused(const QString& message)
{
    return {std::nullopt, message};
}

} // namespace

Result parse(const QString& text, const QLocale& locale)
{
    QString t = text.trimmed();
    const QString decimal = locale.decimalPoint();
    // A lone separator would pass the pattern below with both groups empty, so it is refused here.
    if (t.isEmpty() || t == QLatin1String(".") || t == decimal)
        return refused(QStringLiteral("Please enter a rate of at least zero (0)."));
    // Where the locale's separator is not a point, a typed point still passes, since the pattern
    // reads points.
    if (decimal != QLatin1String("."))
        t.replace(decimal, QStringLiteral("."));
    else if (t.contains(u','))
        // "12,50" could be 12.50 or 1250: neither is taken for the other.
        return refused(QStringLiteral("\"%1\" is not a valid pay rate: use a point (.) for the decimals, for example 12.50.")
                           .arg(text.trimmed()));
    static const QRegularExpression number(QStringLiteral("^(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return refused(QStringLiteral("\"%1\" is not a valid pay rate. Enter the rate per hour as a number, "
                                      "for example 12.50.")
                           .arg(text.trimmed()));
    if (m.captured(2).size() > 4)
        return refused(QStringLiteral("\"%1\" is not a valid pay rate: it has more than four decimals.")
                           .arg(text.trimmed()));
    QString whole = m.captured(1);
    while (whole.size() > 1 && whole.startsWith(u'0'))
        whole.remove(0, 1);
    // Leading zeros are dropped only to count the whole digits: "0012.5" counts 2 and is read,
    // while "12345" counts 5 and is refused before Decimal4::parse sees it.
    const std::optional<Decimal4> value = whole.size() <= 4 ? Decimal4::parse(t) : std::nullopt;
    if (!value || value->raw() < 0 || value->raw() > MaxRaw)
        return refused(QStringLiteral("\"%1\" is not a valid pay rate. A rate is from 0 to 9999.9999 an hour.")
                           .arg(text.trimmed()));
    return {value, QString()};
}

} // namespace RateText
