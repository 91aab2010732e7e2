#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Values written into SQL text. The shop database reads dates month first.
namespace SqlText {

// "mm/dd/yyyy"
QString date(QDate d);
// "mm/dd/yyyy hh:nn:ss", 24-hour clock
QString dateTime(const QDateTime& dt);
// The text inside single quotes, any single quote doubled.
QString quoted(const QString& text);
inline QString quotedDate(QDate d) { return quoted(date(d)); }
inline QString quotedDateTime(const QDateTime& dt) { return quoted(dateTime(dt)); }
inline QString integer(qint64 v) { return QString::number(v); }

// An employee's name as one SQL expression over the given columns: first and
// last joined by a blank, either one alone when the other is missing or
// blank, the number when both are. A plain || would give NULL for a missing
// name, and the employee would show as a blank line.
QString personName(const QString& firstColumn, const QString& lastColumn, const QString& numberColumn);
// personName over SERVERS' columns, qualified by table when it is given.
QString employeeName(const QString& table = QString());

} // namespace SqlText
