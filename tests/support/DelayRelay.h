#pragma once

#include <QString>
#include <QtGlobal>
#include <memory>

class QThread;

// A TCP relay of our own in front of a database server: it adds a delay to
// every piece of data each way, as a slow network would, and counts round
// trips (each burst of client data the server answered). It runs on a
// thread of its own, so that a caller blocked on the database does not hold
// the traffic up.
class DelayRelay {
public:
    explicit DelayRelay(quint16 targetPort, const QString& targetHost = QStringLiteral("127.0.0.1"));
    ~DelayRelay();
    DelayRelay(const DelayRelay&) = delete;
    DelayRelay& operator=(const DelayRelay&) = delete;

    // The port of a server setting ("host" or "host/port").
    static quint16 portOf(const QString& server);

    quint16 port() const { return m_port; }
    // "127.0.0.1/port": the server setting that goes through the relay.
    QString host() const;

    // Milliseconds added each way; a round trip costs twice as much more.
    void setDelayMs(int eachWay);
    qint64 roundTrips() const;
    void resetRoundTrips();

    class Worker;

private:
    std::unique_ptr<QThread> m_thread;
    Worker* m_worker = nullptr;
    quint16 m_port = 0;
};
