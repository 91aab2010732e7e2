/*
 * A TCP relay on its own thread. It listens on a free loopback port and, for each incoming client,
 * opens a connection to the target and copies bytes both ways, holding each chunk back by the
 * current delay. It counts round trips: a client send followed by the server's first reply. The
 * constructor blocks until the worker listens, or throws. The delay and the count are atomics
 * because the owner's thread sets and reads them while the worker thread uses them.
 */
#include "DelayRelay.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <stdexcept>

class DelayRelay::Worker : public QObject {
public:
    Worker(QString host, quint16 port) : m_host(std::move(host)), m_targetPort(port) {}

    // Port 0 lets the system choose a free port. A return of 0 means failure, which the
    // constructor checks.
    quint16 listen()
    {
        m_server = new QTcpServer(this);
        if (!m_server->listen(QHostAddress::LocalHost, 0))
            return 0;
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            // The loop takes every pending connection, not just one per signal.
            while (QTcpSocket* client = m_server->nextPendingConnection())
                pair(client);
        });
        return m_server->serverPort();
    }

    std::atomic<int> delayMs{0};
    std::atomic<qint64> roundTrips{0};

private:
    // A pair's own state: whether the client spoke and waits for an answer.
    struct Pair : QObject {
        bool awaitingAnswer = false;
    };

    // The target socket and the Pair are both children of the client socket, so deleting the
    // client removes all three together.
    void pair(QTcpSocket* client)
    {
        auto* state = new Pair;
        state->setParent(client);
        auto* server = new QTcpSocket(client);
        server->connectToHost(m_host, m_targetPort);
        // The delay is read for each chunk, so a new setDelayMs applies to the next chunk. With a
        // delay, the timer's context is the target and the QPointer skips a write once that socket
        // is gone.
        const auto forward = [this](QTcpSocket* from, QTcpSocket* to) {
            const QByteArray data = from->readAll();
            const int delay = delayMs.load();
            if (delay <= 0) {
                to->write(data);
                return;
            }
            QPointer<QTcpSocket> target(to);
            QTimer::singleShot(delay, Qt::PreciseTimer, to, [target, data] {
                if (target)
                    target->write(data);
            });
        };
        connect(client, &QTcpSocket::readyRead, this, [=] {
            state->awaitingAnswer = true;
            forward(client, server);
        });
        // Only the first server chunk after a client send counts. For example, a request answered
        // in two chunks adds 1, not 2.
        connect(server, &QTcpSocket::readyRead, this, [=, this] {
            if (state->awaitingAnswer) {
                ++roundTrips;
                state->awaitingAnswer = false;
            }
            forward(server, client);
        });
        // Either side going ends the pair, after what is still on its way.
        const auto end = [this, client, server] {
            // Once only, and nothing of the pair reaches us while it goes.
            QObject::disconnect(server, nullptr, this, nullptr);
            QObject::disconnect(client, nullptr, this, nullptr);
            // The close waits delay + 1 ms so chunks still on their timers are written first; the
            // client's deleteLater then takes the server socket and Pair too.
            QTimer::singleShot(delayMs.load() + 1, client, [client] {
                client->disconnectFromHost();
                client->deleteLater();
            });
        };
        connect(client, &QTcpSocket::disconnected, this, end);
        connect(server, &QTcpSocket::disconnected, this, end);
        connect(server, &QTcpSocket::errorOccurred, this, end);
    }

    QString m_host;
    quint16 m_targetPort;
    QTcpServer* m_server = nullptr;
};

DelayRelay::DelayRelay(quint16 targetPort, const QString& targetHost)
    : m_thread(std::make_unique<QThread>())
{
    m_worker = new Worker(targetHost, targetPort);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // The blocking call runs listen on the worker thread and waits, so m_port is set before the
    // check below.
    QMetaObject::invokeMethod(m_worker, [this] { m_port = m_worker->listen(); }, Qt::BlockingQueuedConnection);
    // Stopping the thread fires finished, which deletes the worker.
    if (m_port == 0) {
        m_thread->quit();
        m_thread->wait();
        throw std::runtime_error("the relay cannot listen");
    }
}

DelayRelay::~DelayRelay()
{
    m_thread->quit();
    m_thread->wait();
}

// Reads the "host/port" form, e.g. "localhost/3051" gives 3051; a bare host gives 3050.
quint16 DelayRelay::portOf(const QString& server)
{
    return server.contains(u'/') ? quint16(server.section(u'/', 1).toUInt()) : quint16(3050);
}

QString DelayRelay::host() const
{
    // In the same "host/port" form portOf reads.
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

// The delay is per direction: a round trip waits twice this.
void DelayRelay::setDelayMs(int eachWay)
{
    m_worker->delayMs = eachWay;
}

qint64 DelayRelay::roundTrips() const
{
    return m_worker->roundTrips.load();
}

void DelayRelay::resetRoundTrips()
{
    m_worker->roundTrips = 0;
}
