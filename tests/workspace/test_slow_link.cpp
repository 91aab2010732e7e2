// The workspace over a slow link: a relay in front of the loopback server
// delays every message, and the window must keep answering while it waits.

#include "data/UdmMain.h"
#include "support/DelayRelay.h"
#include "support/TestDatabase.h"
#include "support/TestMain.h"
#include "widgets/ColumnComboBox.h"
#include "widgets/LinkLabel.h"
#include "widgets/Planner.h"
#include "workspace/UfrmSchedule.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>
#include <memory>

class TestSlowLink : public QObject {
    Q_OBJECT
private slots:
    void windowAnswersWhileAReadWaits();
};

void TestSlowLink::windowAnswersWhileAReadWaits()
{
    QUENDAL_REQUIRE_SERVER();
    ServerDatabase db(QStringLiteral("slow-link"));
    DelayRelay relay(DelayRelay::portOf(db.params().server));
    delete dmMain;
    dmMain = new TdmMain;
    dmMain->SetHost(relay.host());
    dmMain->SetDatabasePath(db.params().path);
    QVERIFY(dmMain->Connect());
    RecordingMessages messages;
    auto w = std::make_unique<TfrmSchedule>();
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->show();
    w->ccboSchedules->setCurrentIndex(0);
    w->ccboSchedulesChange();
    const size_t bars = w->Planner->items().size();
    QVERIFY(bars > 0);

    // A quarter of a second each way: every round trip is half a second.
    relay.setDelayMs(250);
    relay.resetRoundTrips();
    QElapsedTimer sinceTick;
    qint64 longestGap = 0;
    bool busyShown = false;
    QTimer probe;
    probe.setInterval(10);
    connect(&probe, &QTimer::timeout, this, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        if (const QCursor* c = QGuiApplication::overrideCursor())
            busyShown = busyShown || c->shape() == Qt::BusyCursor;
    });
    sinceTick.start();
    probe.start();
    QElapsedTimer clock;
    clock.start();
    emit w->lblUpdate->clicked();
    const qint64 waited = clock.elapsed();
    longestGap = std::max(longestGap, sinceTick.elapsed());
    probe.stop();
    relay.setDelayMs(0);

    QVERIFY2(messages.shown.empty(), qPrintable(messages.texts().join(u'|')));
    QCOMPARE(w->Planner->items().size(), bars);
    // The read did wait on the network, for at least one round trip.
    QVERIFY2(relay.roundTrips() >= 1 && waited >= 500, qPrintable(QString::number(waited)));
    qInfo("the load waited %lld ms over %lld round trips; longest pause of the window: %lld ms", waited,
          relay.roundTrips(), longestGap);
    QVERIFY2(longestGap < 100, qPrintable(QString::number(longestGap)));
    QVERIFY(busyShown);
    QVERIFY(!QGuiApplication::overrideCursor());
    w.reset();
    delete dmMain;
    dmMain = nullptr;
}

QUENDAL_TEST_MAIN(TestSlowLink)
#include "test_slow_link.moc"
