/*
 * Brings the database schema up to the numbered SQL scripts stored as resources, so that
 * workstations starting together apply each step once between them. run() compares the steps in
 * the resource folder with the versions recorded in QS_SCHEMA_VERSION. Only when a step is missing
 * does it create that table and its version-0 row, then walk every step in order. Each step runs
 * in its own transaction, which locks row 0, skips the step when its version is already recorded,
 * and otherwise executes its statements and records the version. Conflicts with another
 * workstation are met by retrying the whole step.
 */
#include "Migrations.h"

#include "FbError.h"
#include "FbQuery.h"
#include "FbTransaction.h"
#include "ShopDatabase.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <functional>

namespace Migrations {

namespace {

const QString stepFolder = QStringLiteral(":/db/migrations");

// Another workstation migrating at the same moment shows up as a lock
// conflict, a duplicate key or "object exists"; the work is then looked at
// again from the start, which skips what the other one finished.
constexpr int attempts = 8;

// Makes up to attempts tries, sleeping 50 ms times the attempt number between them (50, 100 … 350
// ms, 1.4 s in all); a lost connection and the last failure go straight to the caller.
void retried(const std::function<void()>& work)
{
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return;
        } catch (const DatabaseError& e) {
            if (attempt == attempts || e.isConnectionLost())
                throw;
            QThread::msleep(50 * attempt);
        }
    }
}

bool exists(FbTransaction& tr, const QString& sql, const QString& name)
{
    FbQuery q(tr);
    q.setSql(sql);
    // Upper-cased to match the stored form of an unquoted identifier.
    q.setParam(QStringLiteral("NAME"), FbValue(name.toUpper()));
    q.open();
    const bool found = !q.eof();
    q.close();
    return found;
}

// The object a CREATE statement makes, with the query that finds it.
struct Made {
    QString lookup;
    QString name;
};

// Matches CREATE TABLE, CREATE [UNIQUE] [ASC…|DESC…] INDEX, GENERATOR and SEQUENCE, with a name
// that may be quoted. For CREATE UNIQUE DESC INDEX IX_A ON T (X) the kind is UNIQUE DESC INDEX,
// which ends with INDEX, so RDB$INDICES is searched for IX_A. Any other statement gives nullopt.
std::optional<Made> madeBy(const QString& statement)
{
    static const QRegularExpression create(
        QStringLiteral(R"(^\s*CREATE\s+(TABLE|(?:UNIQUE\s+)?(?:ASC\w*\s+|DESC\w*\s+)?INDEX|GENERATOR|SEQUENCE)\s+"?(\w+))"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = create.match(statement);
    if (!m.hasMatch())
        return std::nullopt;
    const QString kind = m.captured(1).toUpper();
    QString lookup;
    if (kind == u"TABLE")
        lookup = QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME");
    else if (kind.endsWith(u"INDEX"))
        lookup = QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :NAME");
    else
        lookup = QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = :NAME");
    return Made{lookup, m.captured(2)};
}

// A CREATE whose object already exists is skipped, so a step can be repeated after another
// workstation has made part of it; statements of any other kind always run.
void executeOnce(FbTransaction& tr, const QString& statement)
{
    const auto made = madeBy(statement);
    if (made && exists(tr, made->lookup, made->name))
        return;
    tr.execute(statement);
}

const QString versionTable = QStringLiteral("QS_SCHEMA_VERSION");

void ensureVersionTable(FbConnection& db)
{
    retried([&] {
        FbTransaction tr(db);
        tr.start();
        executeOnce(tr,
                    QStringLiteral("CREATE TABLE QS_SCHEMA_VERSION ("
                                   " VERSION INTEGER NOT NULL,"
                                   " NAME VARCHAR(100),"
                                   " APPLIED TIMESTAMP DEFAULT CURRENT_TIMESTAMP,"
                                   " CONSTRAINT PK_QS_SCHEMA_VERSION PRIMARY KEY (VERSION))"));
        tr.commit();
    });
    // Version 0 is the row every migrating workstation locks first.
    retried([&] {
        // Runs after the table has been committed in a transaction of its own. The NOT EXISTS over
        // the one-row RDB$DATABASE inserts row 0 only where it is missing, and a duplicate key
        // from a workstation doing the same is retried.
        FbTransaction tr(db);
        tr.start();
        tr.execute(QStringLiteral("INSERT INTO QS_SCHEMA_VERSION (VERSION, NAME)"
                                  " SELECT 0, 'migrations' FROM RDB$DATABASE"
                                  " WHERE NOT EXISTS (SELECT 1 FROM QS_SCHEMA_VERSION WHERE VERSION = 0)"));
        tr.commit();
    });
}

bool recorded(FbTransaction& tr, int version)
{
    FbQuery q(tr);
    q.setSql(QStringLiteral("SELECT 1 FROM QS_SCHEMA_VERSION WHERE VERSION = :V"));
    q.setParam(QStringLiteral("V"), FbValue(qint64(version)));
    q.open();
    const bool found = !q.eof();
    q.close();
    return found;
}

void runStep(FbConnection& db, const Step& step)
{
    retried([&] {
        FbTransaction tr(db);
        tr.start();
        // Waits for a workstation that is migrating; conflicts once it has
        // committed, and the next attempt sees its work.
        tr.execute(QStringLiteral("UPDATE QS_SCHEMA_VERSION SET APPLIED = CURRENT_TIMESTAMP WHERE VERSION = 0"));
        if (recorded(tr, step.version))
            return; // rolled back: nothing to do
        for (const QString& statement : ShopDatabase::splitScript(step.script))
            executeOnce(tr, statement);
        FbQuery q(tr);
        q.setSql(QStringLiteral("INSERT INTO QS_SCHEMA_VERSION (VERSION, NAME) VALUES (:V, :N)"));
        q.setParam(QStringLiteral("V"), FbValue(qint64(step.version)));
        q.setParam(QStringLiteral("N"), FbValue(step.name));
        q.execute();
        q.close();
        // The statements and the version row commit together, so a step is either recorded with
        // its work or tried again from the start.
        tr.commit();
    });
}

} // namespace

std::vector<Step> steps()
{
    static const QRegularExpression fileName(QStringLiteral(R"(^(\d+)_(\w+)\.sql$)"));
    std::vector<Step> out;
    const QStringList files = QDir(stepFolder).entryList(QDir::Files, QDir::Name);
    for (const QString& file : files) {
        const auto m = fileName.match(file);
        if (!m.hasMatch())
            continue;
        QFile f(stepFolder + u'/' + file);
        if (!f.open(QIODevice::ReadOnly))
            throw DatabaseError(QStringLiteral("Cannot read the database script %1").arg(file));
        out.push_back({m.captured(1).toInt(), m.captured(2), QString::fromUtf8(f.readAll())});
    }
    // Sorting by number rather than by file name keeps 10_x after 9_x; two files with the same
    // number are refused.
    std::sort(out.begin(), out.end(), [](const Step& a, const Step& b) { return a.version < b.version; });
    for (size_t i = 1; i < out.size(); ++i) {
        if (out[i].version == out[i - 1].version)
            throw DatabaseError(QStringLiteral("Two database steps have the number %1").arg(out[i].version));
    }
    return out;
}

std::vector<int> appliedVersions(FbConnection& db)
{
    std::vector<int> out;
    FbTransaction tr(db);
    tr.start();
    // On a database that never migrated the table is missing, so the result is empty and every
    // step counts as pending.
    if (exists(tr, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME"), versionTable)) {
        FbQuery q(tr);
        // VERSION > 0 leaves out the lock row.
        q.setSql(QStringLiteral("SELECT VERSION FROM QS_SCHEMA_VERSION WHERE VERSION > 0 ORDER BY VERSION"));
        for (q.open(); !q.eof(); q.next())
            out.push_back(int(q.field(0).asInteger()));
        q.close();
    }
    tr.commit();
    return out;
}

void run(FbConnection& db)
{
    const std::vector<Step> known = steps();
    const std::vector<int> applied = appliedVersions(db);
    // Recorded versions that have no script are ignored; only a script whose version is not
    // recorded makes work.
    const bool pending = std::any_of(known.begin(), known.end(), [&](const Step& s) {
        return std::find(applied.begin(), applied.end(), s.version) == applied.end();
    });
    if (!pending)
        return; // the usual start: one read, no lock
    ensureVersionTable(db);
    for (const Step& step : known)
        runStep(db, step);
}

} // namespace Migrations
