/*
 * Builds a new shop database from SQL scripts kept as Qt resources. create makes the empty
 * database, connects to it, and then runs the schema script, Migrations::run, and the demo script
 * only when asked, in that order so that each step finds the tables of the one before. splitScript
 * cuts a script into statements in one pass, and runScript commits each statement on its own, so a
 * failure stops the run with the earlier statements already kept.
 */
#include "ShopDatabase.h"

#include "FbError.h"
#include "FbTransaction.h"
#include "Migrations.h"

#include <QFile>

namespace ShopDatabase {

namespace {

// An unreadable resource raises DatabaseError rather than giving an empty script that would run as
// nothing.
QString resourceText(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw DatabaseError(QStringLiteral("Cannot read the database script %1").arg(path));
    return QString::fromUtf8(f.readAll());
}

} // namespace

QString schemaScript() { return resourceText(QStringLiteral(":/db/schema.sql")); }
QString demoScript() { return resourceText(QStringLiteral(":/db/demo.sql")); }

QStringList splitScript(const QString& script)
{
    QStringList out;
    QString current;
    const int n = int(script.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = script[i];
        // A quoted run is copied whole up to its matching quote, so a semicolon inside a literal
        // does not end the statement; an unclosed quote takes the rest of the script.
        if (c == u'\'' || c == u'"') {
            const int end = script.indexOf(c, i + 1);
            const int stop = end < 0 ? n - 1 : end;
            current += script.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            // The comment is dropped but its newline is kept, so the lines around it do not join:
            // "a -- x\nb" keeps "a \nb".
            const int end = script.indexOf(u'\n', i);
            i = end < 0 ? n - 1 : end;
            current += u'\n';
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            // A block comment vanishes entirely, with i left on its closing slash; an unclosed one
            // swallows the rest.
            const int end = script.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n - 1 : end + 1;
        } else if (c == u';') {
            // Empty pieces, such as those from ";;" or a trailing semicolon, give no statement.
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

void runScript(FbConnection& db, const QString& script)
{
    for (const QString& statement : splitScript(script)) {
        // DDL must be committed before later statements can use it.
        FbTransaction tr(db);
        tr.execute(statement);
        tr.commit();
    }
}

void create(const FbConnection::Params& p, bool withDemo)
{
    FbConnection::createDatabase(p);
    FbConnection db;
    db.setParams(p);
    db.open();
    runScript(db, schemaScript());
    Migrations::run(db);
    if (withDemo)
        runScript(db, demoScript());
}

} // namespace ShopDatabase
