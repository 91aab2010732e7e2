/*
 * Writes dates, timestamps, string literals and employee-name expressions as SQL text, for
 * statements that are built by concatenation.
 */
#include "SqlText.h"

namespace SqlText {

QString date(QDate d)
{
    // Each part is zero-padded, so month 3, day 5 and year 987 give "03/05/0987".
    return QStringLiteral("%1/%2/%3")
        .arg(d.month(), 2, 10, QLatin1Char('0'))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(d.year(), 4, 10, QLatin1Char('0'));
}

QString dateTime(const QDateTime& dt)
{
    const QTime t = dt.time();
    return date(dt.date()) + QStringLiteral(" %1:%2:%3")
        .arg(t.hour(), 2, 10, QLatin1Char('0'))
        .arg(t.minute(), 2, 10, QLatin1Char('0'))
        .arg(t.second(), 2, 10, QLatin1Char('0'));
}

QString quoted(const QString& text)
{
    QString s = text;
    // Doubling the quote is the only escaping done, so it's becomes 'it''s'.
    s.replace(u'\'', QStringLiteral("''"));
    return u'\'' + s + u'\'';
}

QString personName(const QString& firstColumn, const QString& lastColumn, const QString& numberColumn)
{
    const QString first = QStringLiteral("TRIM(COALESCE(%1, ''))").arg(firstColumn);
    const QString last = QStringLiteral("TRIM(COALESCE(%1, ''))").arg(lastColumn);
    // Each part is trimmed before the join, so a missing first name leaves no leading blank;
    // NULLIF turns an all-blank result into NULL, and COALESCE then falls back to the number as
    // text.
    return QStringLiteral("COALESCE(NULLIF(TRIM(%1 || ' ' || %2), ''), CAST(%3 AS VARCHAR(11)))").arg(first, last, numberColumn);
}

QString employeeName(const QString& table)
{
    // With a table given, each column is qualified as "table.", which a join with other tables
    // needs.
    const QString q = table.isEmpty() ? QString() : table + u'.';
    return personName(q + QStringLiteral("ServerFirst"), q + QStringLiteral("ServerLast"), q + QStringLiteral("ServerNumber"));
}

} // namespace SqlText
