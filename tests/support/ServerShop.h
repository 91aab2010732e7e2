#pragma once

#include "TestDatabase.h"
#include "data/FbConnection.h"
#include "data/FbValue.h"

#include <QString>

// A fresh demo shop database on the Firebird server that ./test runs on
// loopback (QUENDAL_TEST_FB_HOST, QUENDAL_TEST_FB_FOLDER), with dmMain
// attached to it over TCP/IP; dropped again at the end. Without those
// settings a test case that starts with QUENDAL_REQUIRE_SERVER() is
// skipped, except under CI, where it fails.
class ServerShop {
public:
    ServerShop();
    ~ServerShop();
    ServerShop(const ServerShop&) = delete;
    ServerShop& operator=(const ServerShop&) = delete;

    // For the attachments of another workstation.
    FbConnection::Params params() const { return m_db.params(); }
    // The first value of a statement's first row, read through dmMain's
    // connection in a transaction of its own.
    static FbValue scalar(const QString& sql);

private:
    ServerDatabase m_db;
};

// Another workstation's attachment to the same shop.
struct OtherWorkstation {
    FbConnection db;
    explicit OtherWorkstation(const FbConnection::Params& p);
    void exec(const QString& sql);
};

// The server-side id of an attachment, and how another attachment ends it
// as an administrator would.
qint64 attachmentId(FbConnection& db);
void killAttachment(FbConnection& by, qint64 id);
