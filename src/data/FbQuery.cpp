/*
 * Runs one SQL statement through a transaction that is either borrowed or owned by the query, and
 * keeps its whole result in memory. setSql() turns each :NAME parameter into a ? place and resets
 * the values; prepare() takes a prepared statement from the connection for the current attachment.
 * run() builds an input message typed after each value's own kind, executes or opens a cursor, and
 * decodes every row into FbValues. next(), row(), field() and takeRows() then walk those buffered
 * rows, and a read in the shared reading transaction is retried once on a fresh attachment when
 * the connection was lost.
 */
#include "FbQuery.h"

#include "FbApi.h"
#include "FbConnection.h"
#include "FbError.h"
#include "FbPrepared.h"
#include "FbTransaction.h"

#include <cstring>
#include <utility>

using namespace Firebird;

namespace {

// Text in the octets charset is read and written as raw bytes; any other charset is taken as
// UTF-8.
constexpr unsigned charsetOctets = 1;
constexpr unsigned charsetUtf8 = 4;

// ISC dates count days from 17 November 1858; times are 1/10000 seconds.
constexpr qint64 iscDateJulianOffset = 2400001;

// Day 0 becomes Julian day 2400001; a time of 45000000 ten-thousandths becomes 4500000 ms
// (01:15:00), so digits below a millisecond are dropped on read.
QDate decodeDate(ISC_DATE d) { return QDate::fromJulianDay(qint64(d) + iscDateJulianOffset); }
QTime decodeTime(ISC_TIME t) { return QTime::fromMSecsSinceStartOfDay(int(t / 10)); }
ISC_DATE encodeDate(QDate d) { return ISC_DATE(d.toJulianDay() - iscDateJulianOffset); }
// Milliseconds times 10, so a written time never carries digits below a millisecond.
ISC_TIME encodeTime(QTime t) { return ISC_TIME(t.msecsSinceStartOfDay()) * 10; }

// Splits :NAME parameters out of a statement, outside quotes and comments.
// In an EXECUTE BLOCK a :NAME is one of the block's own variables: its
// inputs are bare ? bound by place.
QString translateParams(const QString& sql, QStringList& names)
{
    QString out;
    names.clear();
    // Only a statement whose trimmed text starts with EXECUTE BLOCK switches :NAME translation
    // off.
    const bool block = sql.trimmed().startsWith(QLatin1String("EXECUTE BLOCK"), Qt::CaseInsensitive);
    const int n = int(sql.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = sql[i];
        // A quoted run is copied whole up to the next same quote, or to the end when unclosed; a
        // doubled quote simply starts a new run, so the copy stays exact.
        if (c == u'\'' || c == u'"') {
            const int end = sql.indexOf(c, i + 1);
            const int stop = end < 0 ? n - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // A line comment is copied up to and including its line break.
            const int end = sql.indexOf(u'\n', i);
            const int stop = end < 0 ? n - 1 : end;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const int end = sql.indexOf(QLatin1String("*/"), i + 2);
            const int stop = end < 0 ? n - 1 : end + 1;
            out += sql.mid(i, stop - i + 1);
            i = stop;
        } else if (!block && c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            int j = i + 1;
            while (j < n && (sql[j].isLetterOrNumber() || sql[j] == u'_' || sql[j] == u'$'))
                ++j;
            names << sql.mid(i + 1, j - i - 1).toUpper();
            out += u'?';
            i = j - 1;
        } else {
            // A bare ? gets an empty name so that names stays one entry per place and index
            // binding lines up with the rewritten text.
            if (c == u'?')
                names << QString();
            out += c;
        }
    }
    return out;
}

FbValue decodeField(const FbQuery::Column& c, const unsigned char* buf)
{
    // A nonzero null indicator means SQL NULL, returned as an empty FbValue.
    if (*reinterpret_cast<const short*>(buf + c.nullOffset))
        return {};
    const unsigned char* p = buf + c.offset;
    const unsigned type = c.type;
    const int scale = c.scale;
    const unsigned charset = c.charset;
    switch (type) {
    case SQL_VARYING: {
        // A VARYING value is a 2-byte length followed by that many bytes.
        const auto len = *reinterpret_cast<const unsigned short*>(p);
        const char* s = reinterpret_cast<const char*>(p + 2);
        if (charset == charsetOctets)
            return QByteArray(s, len);
        return QString::fromUtf8(s, len);
    }
    case SQL_TEXT: {
        // CHAR is fixed length, so any padding in the column's bytes stays in the returned text.
        const unsigned len = c.length;
        const char* s = reinterpret_cast<const char*>(p);
        if (charset == charsetOctets)
            return QByteArray(s, int(len));
        return QString::fromUtf8(s, int(len));
    }
    // Integers keep their raw value and scale: a NUMERIC 12.34 with scale -2 arrives as 1234.
    case SQL_SHORT:
        return FbValue::Scaled{*reinterpret_cast<const qint16*>(p), scale};
    case SQL_LONG:
        return FbValue::Scaled{*reinterpret_cast<const qint32*>(p), scale};
    case SQL_INT64:
        return FbValue::Scaled{*reinterpret_cast<const qint64*>(p), scale};
    case SQL_FLOAT:
        return double(*reinterpret_cast<const float*>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return *reinterpret_cast<const double*>(p);
    case SQL_BOOLEAN:
        return *p != 0;
    case SQL_TYPE_DATE:
        return decodeDate(*reinterpret_cast<const ISC_DATE*>(p));
    case SQL_TYPE_TIME:
        return decodeTime(*reinterpret_cast<const ISC_TIME*>(p));
    case SQL_TIMESTAMP: {
        const auto* ts = reinterpret_cast<const ISC_TIMESTAMP*>(p);
        // Timestamps are built as UTC date-times from the stored date and time.
        return QDateTime(decodeDate(ts->timestamp_date), decodeTime(ts->timestamp_time), Qt::UTC);
    }
    default:
        // Any type not listed throws, naming the column and the type number.
        throw DatabaseError(QStringLiteral("Column %1 has a data type this program does not read (%2)")
                                .arg(c.name)
                                .arg(type));
    }
}

// The message type that carries a value of v's kind to the database, which
// converts it to the parameter's own type.
struct InputSlot {
    // A null value has no kind of its own and takes the parameter's declared type; bytes holds the
    // encoded text that encodeValue later copies.
    unsigned type = SQL_VARYING;
    int scale = 0;
    unsigned length = 0;
    unsigned charset = charsetUtf8;
    QByteArray bytes;
};

InputSlot slotFor(const FbValue& v, IMessageMetadata* declared, unsigned i)
{
    InputSlot s;
    std::visit([&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
            FbApi::Status status;
            // The low bit of a type marks it nullable; it is cleared here and set again for every
            // slot in buildInput.
            s.type = declared->getType(&status, i) & ~1u;
            s.scale = declared->getScale(&status, i);
            s.length = declared->getLength(&status, i);
            s.charset = declared->getCharSet(&status, i);
        } else if constexpr (std::is_same_v<T, FbValue::Scaled>) {
            // Every scaled number is sent as INT64 with its own scale, and the database converts
            // it to the column's type.
            s.type = SQL_INT64; s.scale = x.scale; s.length = 8;
        } else if constexpr (std::is_same_v<T, double>) {
            s.type = SQL_DOUBLE; s.length = 8;
        } else if constexpr (std::is_same_v<T, bool>) {
            s.type = SQL_BOOLEAN; s.length = 1;
        } else if constexpr (std::is_same_v<T, QString>) {
            // The slot length is the UTF-8 byte count, raised to 1 for an empty text: "abc" gets
            // 3, "" gets 1.
            s.bytes = x.toUtf8(); s.type = SQL_VARYING; s.length = unsigned(qMax<qsizetype>(1, s.bytes.size()));
        } else if constexpr (std::is_same_v<T, QByteArray>) {
            s.bytes = x; s.type = SQL_VARYING; s.charset = charsetOctets; s.length = unsigned(qMax<qsizetype>(1, x.size()));
        } else if constexpr (std::is_same_v<T, QDate>) {
            s.type = SQL_TYPE_DATE; s.length = 4;
        } else if constexpr (std::is_same_v<T, QTime>) {
            s.type = SQL_TYPE_TIME; s.length = 4;
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            s.type = SQL_TIMESTAMP; s.length = 8;
        }
    }, v.variant());
    return s;
}

// Writes v at p in the slot's layout; only called for non-null values, so a monostate needs no
// branch.
void encodeValue(const FbValue& v, const InputSlot& s, unsigned char* p)
{
    std::visit([&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, FbValue::Scaled>) {
            std::memcpy(p, &x.raw, 8);
        } else if constexpr (std::is_same_v<T, double>) {
            std::memcpy(p, &x, 8);
        } else if constexpr (std::is_same_v<T, bool>) {
            *p = x ? 1 : 0;
        } else if constexpr (std::is_same_v<T, QString> || std::is_same_v<T, QByteArray>) {
            const auto len = static_cast<unsigned short>(s.bytes.size());
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, s.bytes.constData(), len);
        } else if constexpr (std::is_same_v<T, QDate>) {
            const ISC_DATE d = encodeDate(x);
            std::memcpy(p, &d, 4);
        } else if constexpr (std::is_same_v<T, QTime>) {
            const ISC_TIME t = encodeTime(x);
            std::memcpy(p, &t, 4);
        } else if constexpr (std::is_same_v<T, QDateTime>) {
            ISC_TIMESTAMP ts{encodeDate(x.date()), encodeTime(x.time())};
            std::memcpy(p, &ts, 8);
        }
    }, v.variant());
}

} // namespace

FbPrepared::~FbPrepared()
{
    // Destruction only drops the handles and asks nothing of the server.
    free(false);
}

// outMeta is released either way; with the attachment alive the server is asked to free the
// statement, and if that throws, release() still drops the handle.
void FbPrepared::free(bool attached) noexcept
{
    if (outMeta) {
        outMeta->release();
        outMeta = nullptr;
    }
    if (!stmt)
        return;
    if (!attached) {
        stmt->release();
        stmt = nullptr;
        return;
    }
    try {
        FbApi::Status status;
        stmt->free(&status);
    } catch (const FbException&) {
        stmt->release();
    }
    stmt = nullptr;
}

bool FbPrepared::returnsRows() const
{
    return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
}

FbQuery::FbQuery(FbTransaction& tr) : m_tr(&tr) {}

FbQuery::FbQuery(FbConnection& db, FbTransaction::Kind kind)
    : m_ownTr(std::make_unique<FbTransaction>(db, kind)), m_tr(m_ownTr.get())
{
}

FbQuery::~FbQuery()
{
    // Hands the statement back to the connection before the query goes.
    releaseStatement();
}

void FbQuery::setSql(const QString& sql)
{
    // Any earlier statement is given back first, since its text no longer matches.
    releaseStatement();
    m_sql = sql;
    m_prepared = translateParams(sql, m_paramOfPlace);
    // One null value per place, bare ? places included.
    m_params.assign(m_paramOfPlace.size(), FbValue());
}

void FbQuery::releaseStatement() noexcept
{
    // Closing drops the buffered rows along with the statement.
    close();
    if (m_stmt) {
        FbConnection& db = m_tr->connection();
        // A statement of an attachment that has gone went with it.
        if (db.generation() == m_generation)
            db.releaseStatement(m_stmt);
        m_stmt = nullptr;
    }
    m_columns.clear();
}

void FbQuery::prepare()
{
    FbConnection& db = m_tr->connection();
    // A handle from an earlier attachment went with it, so it is forgotten without being given
    // back.
    if (m_stmt && db.generation() != m_generation)
        m_stmt = nullptr;
    if (m_stmt)
        return;
    if (m_sql.trimmed().isEmpty())
        throw DatabaseError(QStringLiteral("The statement text is empty"));
    // The transaction is started before the connection is asked for the statement, which it is
    // given as a handle.
    m_tr->start();
    m_stmt = db.takeStatement(m_prepared, m_tr->handle());
    m_generation = db.generation();
    // Columns are copied so that fieldIndex() works without touching the prepared statement.
    m_columns = m_stmt->columns;
}

std::vector<unsigned char> FbQuery::buildInput(IMessageMetadata*& meta)
{
    // With no parameters, meta stays null and the buffer empty.
    meta = nullptr;
    std::vector<unsigned char> buf;
    FbApi::Status status;
    IMessageMetadata* declared = m_stmt->stmt->getInputMetadata(&status);
    const unsigned n = declared->getCount(&status);
    if (n == 0) {
        declared->release();
        return buf;
    }
    std::vector<InputSlot> inSlots;
    IMetadataBuilder* b = declared->getBuilder(&status);
    for (unsigned i = 0; i < n; ++i) {
        // A place beyond the bound values is sent as null.
        const FbValue v = i < m_params.size() ? m_params[i] : FbValue();
        inSlots.push_back(slotFor(v, declared, i));
        const InputSlot& s = inSlots.back();
        b->setType(&status, i, s.type | 1u);
        b->setScale(&status, i, s.scale);
        // Every slot gets its own length: an INT64 sent for an INTEGER
        // column would otherwise spill into the next parameter.
        b->setLength(&status, i, s.length);
        if (s.type == SQL_VARYING || s.type == SQL_TEXT)
            b->setCharSet(&status, i, s.charset);
    }
    // Offsets and the message length come from the rebuilt metadata, not the declared one.
    meta = b->getMetadata(&status);
    b->release();
    buf.assign(meta->getMessageLength(&status), 0);
    for (unsigned i = 0; i < n; ++i) {
        const FbValue v = i < m_params.size() ? m_params[i] : FbValue();
        auto* nullFlag = reinterpret_cast<short*>(buf.data() + meta->getNullOffset(&status, i));
        *nullFlag = v.isNull() ? -1 : 0;
        if (!v.isNull())
            encodeValue(v, inSlots[i], buf.data() + meta->getOffset(&status, i));
    }
    declared->release();
    return buf;
}

void FbQuery::run()
{
    try {
        runOnce();
    } catch (const DatabaseError& e) {
        // The reading transaction stands for as long as the attachment: a
        // connection that broke while idle shows only now. A read is
        // simply tried again on a new one, once.
        FbConnection& db = m_tr->connection();
        // Anything other than a lost connection on the shared reading transaction, or a call that
        // lastCallCutOff() reports, is passed on unchanged.
        if (!m_tr->isSharedRead() || !e.isConnectionLost() || db.lastCallCutOff())
            throw;
        // The old statement belonged to the lost attachment; after reconnecting the second
        // attempt's error, if any, reaches the caller.
        releaseStatement();
        db.ensureOpen();
        runOnce();
    }
}

void FbQuery::runOnce()
{
    // The previous result is dropped first, so a failure leaves the query closed with no rows.
    close();
    m_rowsAffected = -1;
    // The count request is read once here, before anything that could throw.
    const bool counted = m_wantCount;
    prepare();
    // A statement that writes or locks does not run in the shared reading
    // transaction, but in one of its own.
    if (m_tr->isSharedRead()
        && (!m_stmt->returnsRows() || m_stmt->type == isc_info_sql_stmt_select_for_upd
            || m_sql.contains(QLatin1String("WITH LOCK"), Qt::CaseInsensitive)
            || m_sql.contains(QLatin1String("GEN_ID"), Qt::CaseInsensitive)))
        m_tr->leaveSharedRead();
    m_tr->start();
    // Before a DDL statement runs, the connection is told to let go of its schema via
    // releaseSchema().
    if (m_stmt->type == isc_info_sql_stmt_ddl)
        m_tr->connection().releaseSchema();
    FbPrepared& p = *m_stmt;
    std::vector<std::vector<FbValue>> rows;
    m_tr->connection().run([&] {
        FbApi::Status status;
        IMessageMetadata* inMeta = nullptr;
        auto inBuf = buildInput(inMeta);
        // One output buffer is reused for every fetch, so each row's values are copied out by
        // decodeRow.
        std::vector<unsigned char> buffer(p.bufferLength, 0);
        const auto decodeRow = [&] {
            std::vector<FbValue> row;
            row.reserve(p.columns.size());
            for (const Column& c : p.columns)
                row.push_back(decodeField(c, buffer.data()));
            rows.push_back(std::move(row));
        };
        try {
            if (p.returnsRows()) {
                IResultSet* cursor = p.stmt->openCursor(&status, m_tr->handle(), inMeta, inBuf.data(), p.outMeta, 0);
                try {
                    while (cursor->fetchNext(&status, buffer.data()) == IStatus::RESULT_OK)
                        decodeRow();
                    // On success close() ends the cursor; on an error only release() is called
                    // before rethrowing.
                    cursor->close(&status); // releases the cursor
                } catch (...) {
                    cursor->release();
                    throw;
                }
            } else {
                p.stmt->execute(&status, m_tr->handle(), inMeta, inBuf.data(), p.outMeta, buffer.data());
                // An executed statement that still has output columns gives exactly one row.
                if (!p.columns.empty())
                    decodeRow();
                // Asking the count is a round trip of its own: only when wanted.
                if (counted)
                    m_rowsAffected = qint64(p.stmt->getAffectedRecords(&status));
            }
        } catch (...) {
            // The rebuilt input metadata is released on both the failing and the normal path.
            if (inMeta)
                inMeta->release();
            throw;
        }
        if (inMeta)
            inMeta->release();
    });
    // Rows reach the query only after the whole run succeeded.
    m_rows = std::move(rows);
    m_pos = 0;
    m_open = true;
}

void FbQuery::open()
{
    run();
}

void FbQuery::execute()
{
    run();
}

qint64 FbQuery::executeCounted()
{
    m_wantCount = true;
    try {
        run();
    } catch (...) {
        m_wantCount = false;
        throw;
    }
    m_wantCount = false;
    return m_rowsAffected;
}

// The position stops at the row count, which means past the last row.
void FbQuery::next()
{
    if (m_pos < m_rows.size())
        ++m_pos;
}

void FbQuery::close()
{
    m_open = false;
    m_rows.clear();
    m_pos = 0;
}

const std::vector<FbValue>& FbQuery::row() const
{
    // Past the end, or before any run, row() gives this shared empty row.
    static const std::vector<FbValue> none;
    return m_pos < m_rows.size() ? m_rows[m_pos] : none;
}

// Hands over the rows from the current position on: with 5 rows at position 2, 3 rows are returned
// and the query is left empty.
std::vector<std::vector<FbValue>> FbQuery::takeRows()
{
    std::vector<std::vector<FbValue>> out = std::move(m_rows);
    out.erase(out.begin(), out.begin() + std::ptrdiff_t(std::min(m_pos, out.size())));
    m_rows.clear();
    m_pos = 0;
    return out;
}

int FbQuery::fieldIndex(const QString& name) const
{
    // The first column whose name matches without regard to case wins.
    for (int i = 0; i < fieldCount(); ++i)
        if (m_columns[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const FbValue& FbQuery::field(int i) const
{
    const std::vector<FbValue>& r = row();
    // An empty current row reports "No current row" rather than a bad index.
    if (i < 0 || i >= int(r.size()))
        throw DatabaseError(r.empty() ? QStringLiteral("No current row")
                                      : QStringLiteral("Field index %1 out of range").arg(i));
    return r[i];
}

const FbValue& FbQuery::fieldByName(const QString& name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw DatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return field(i);
}

// Each name once, in order of first use; bare ? places are left out.
QStringList FbQuery::paramNames()
{
    QStringList out;
    for (const QString& n : m_paramOfPlace)
        if (!n.isEmpty() && !out.contains(n))
            out << n;
    return out;
}

void FbQuery::setParam(const QString& name, const FbValue& v)
{
    const QString key = name.toUpper();
    bool found = false;
    // Every place with that name gets the value, so ":ID ... :ID" binds both.
    for (qsizetype i = 0; i < m_paramOfPlace.size(); ++i)
        if (m_paramOfPlace[i] == key) {
            m_params[i] = v;
            found = true;
        }
    if (!found)
        throw DatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

// The index counts places, named ones included, as in the rewritten text.
void FbQuery::setParam(int index, const FbValue& v)
{
    if (index < 0 || index >= int(m_params.size()))
        throw DatabaseError(QStringLiteral("Parameter index %1 out of range").arg(index));
    m_params[index] = v;
}

void FbQuery::clearParams()
{
    // Every place goes back to null, keeping the count from the last setSql().
    m_params.assign(m_paramOfPlace.size(), FbValue());
}
