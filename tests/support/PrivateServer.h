#pragma once

#include "data/FbConnection.h"

#include <QString>
#include <QTemporaryDir>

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
