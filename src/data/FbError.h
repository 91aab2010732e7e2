#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

// An error the database reported, carrying Firebird's own message text and
// the status codes (gds codes) behind it, so that callers can tell a lock
// conflict or a broken connection from a failed statement.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, std::vector<long> codes = {})
        : std::runtime_error(message.toStdString()), m_codes(std::move(codes)), m_databaseText(message) {}
    QString message() const { return QString::fromStdString(what()); }
    // The same error told plainly first, with the database's own text below.
    static DatabaseError explained(const QString& plain, const DatabaseError& e);
    // Firebird's own text, without a plain line put before it.
    const QString& databaseText() const { return m_databaseText; }

    const std::vector<long>& codes() const { return m_codes; }
    bool hasCode(long code) const;

    // Another transaction holds or changed the row (lock wait ran out,
    // deadlock, update conflict).
    bool isLockConflict() const;
    // The attachment cannot be used any more: network error, shut down
    // server or database, connection closed by the client.
    bool isConnectionLost() const;
    // A text longer than its column, or a number out of its column's range.
    bool isValueTooLarge() const;
    // The database file is held by another process that is not a server
    // this program can reach.
    bool isFileInUse() const;

private:
    std::vector<long> m_codes;
    QString m_databaseText;
};

// A value that cannot be read as the asked type.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& message)
        : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
