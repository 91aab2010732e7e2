#pragma once

#include "TestDatabase.h"
#include "data/FbConnection.h"

#include <QString>
#include <QTemporaryDir>
#include <optional>

// A Firebird server of the test's own, for stopping, restarting and freezing
// without disturbing the shared one: its own port, lock folder, security
// database and data folder, all in a temporary folder. Always stopped (and
// resumed first, if frozen) when the object goes.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    void start(); // waits until it listens
    void stop();  // waits until the process is gone
    void freeze(); // SIGSTOP
    void resume(); // SIGCONT

    quint16 port() const { return m_port; }
    // "127.0.0.1/port", the Server setting that reaches it.
    QString host() const;
    // A database path in the server's data folder.
    QString databasePath(const QString& name) const;
    FbConnection::Params params(const QString& name) const;

private:
    QTemporaryDir m_dir;
    quint16 m_port = 0;
    qint64 m_pid = 0;
    bool m_frozen = false;
};

// A fresh demo shop database on a server: the loopback one ./test starts
// when it is configured (QUENDAL_TEST_FB_HOST, QUENDAL_TEST_FB_FOLDER), a
// private one otherwise. For the benches that measure the wire.
class SomeServerShop {
public:
    explicit SomeServerShop(const QString& name);
    ~SomeServerShop();
    SomeServerShop(const SomeServerShop&) = delete;
    SomeServerShop& operator=(const SomeServerShop&) = delete;

    const FbConnection::Params& params() const { return m_params; }
    quint16 port() const { return m_port; }

private:
    std::optional<PrivateServer> m_private;
    std::optional<ServerDatabase> m_shared;
    FbConnection::Params m_params;
    quint16 m_port = 3050;
};
