#pragma once

#include <QObject>

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the event loop, so that the
// program can close its windows as the user would. Where there are no POSIX
// signals this does nothing.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // Whether one of the signals has arrived.
    bool received() const { return m_received; }

    // Closes the program as closing its windows does: open dialogs and
    // editors first, innermost first, each as when the user closes it (an
    // editor commits or rolls back), then the workspace, or the welcome
    // window while the workspace is not open.
    static void closeProgram();

signals:
    void quitRequested();

private:
    void readSignal();
    bool m_received = false;
};
