#pragma once

#include "data/FbConnection.h"

#include <QString>

// A fresh demo shop database on the Firebird server that ./test runs on
// loopback (QUENDAL_TEST_FB_HOST, QUENDAL_TEST_FB_FOLDER), with dmMain
// attached to it over TCP/IP; dropped again at the end. Without those
// settings the test is skipped, except under CI, where it fails.
class ServerDatabase {
public:
    // False, after QSKIP or QFAIL, when there is no server to use.
    static bool available();

    ServerDatabase();
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;

    // For the attachments of another workstation.
    FbConnection::Params params() const { return m_params; }

private:
    FbConnection::Params m_params;
};

// The server-side id of an attachment, and how another attachment ends it
// as an administrator would.
qint64 attachmentId(FbConnection& db);
void killAttachment(FbConnection& by, qint64 id);
