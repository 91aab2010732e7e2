#pragma once

#include "FbTransaction.h"
#include "FbValue.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class FbConnection;
struct FbPrepared;
namespace Firebird {
class IMessageMetadata;
}

// One SQL statement in a transaction: a result set to step through, or a
// statement to execute. Named parameters (:NAME) are bound by name. The
// statement is prepared once per connection and text; open() reads all
// rows at once, so that stepping through them costs no round trip.
class FbQuery {
public:
    // Where one output column lies in the row buffer.
    struct Column {
        QString name;
        unsigned type = 0;
        int scale = 0;
        unsigned charset = 0;
        unsigned length = 0;
        unsigned offset = 0;
        unsigned nullOffset = 0;
    };

    // Works in tr, which outlives the query.
    explicit FbQuery(FbTransaction& tr);
    // Owns a transaction of its own on db, of the given kind.
    explicit FbQuery(FbConnection& db, FbTransaction::Kind kind = FbTransaction::Kind::Snapshot);
    ~FbQuery();
    FbQuery(const FbQuery&) = delete;
    FbQuery& operator=(const FbQuery&) = delete;

    FbTransaction& transaction() const { return *m_tr; }

    // A new text closes the query and forgets the prepared statement.
    void setSql(const QString& sql);
    // Prepares the statement now (a round trip), so that its first run
    // later costs none for it.
    void prepareAhead() { prepare(); }
    const QString& sql() const { return m_sql; }

    // Runs the statement; for a SELECT the first row, if any, is current.
    void open();
    // Runs a statement that returns no rows (or a single row, as
    // EXECUTE PROCEDURE does).
    void execute();
    // Runs an INSERT, UPDATE or DELETE and gives the number of rows it
    // inserted, changed or deleted.
    qint64 executeCounted();
    void close();
    bool isOpen() const { return m_open; }

    bool eof() const { return m_pos >= m_rows.size(); }
    void next();

    int fieldCount() const { return int(m_columns.size()); }
    QString fieldName(int i) const { return m_columns.at(i).name; }
    int fieldIndex(const QString& name) const; // -1 when there is none
    const FbValue& field(int i) const;
    const FbValue& fieldByName(const QString& name) const;
    const std::vector<FbValue>& row() const;
    // The rows from the current one on, handed over; the query is at its end.
    std::vector<std::vector<FbValue>> takeRows();

    // Parameter names in order of first appearance, upper case.
    QStringList paramNames();
    void setParam(const QString& name, const FbValue& v);
    void setParam(int index, const FbValue& v);
    void clearParams();

private:
    void prepare();
    void run();
    void runOnce();
    void releaseStatement() noexcept;
    std::vector<unsigned char> buildInput(Firebird::IMessageMetadata*& meta);

    std::unique_ptr<FbTransaction> m_ownTr;
    FbTransaction* m_tr;
    QString m_sql;
    QString m_prepared; // m_sql with :NAME turned into ?
    QStringList m_paramOfPlace; // the name behind each ?, or empty for a bare ?
    std::vector<FbValue> m_params; // by place
    FbPrepared* m_stmt = nullptr; // the connection's
    quint64 m_generation = 0; // of the connection when m_stmt was taken
    std::vector<Column> m_columns;
    std::vector<std::vector<FbValue>> m_rows;
    size_t m_pos = 0;
    bool m_open = false;
    bool m_wantCount = false;
    qint64 m_rowsAffected = -1;
};
