#pragma once

#include "uikit/MessageBoxes.h"
#include "data/FbConnection.h"
#include "data/UdmMain.h"

#include <QString>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A fresh shop database file made from the project's scripts, with dmMain
// connected to it for the life of the fixture. One per test case.
class TestDatabase {
public:
    enum Contents { SchemaOnly, Demo };
    explicit TestDatabase(Contents contents = SchemaOnly);
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    FbConnection::Params params() const;

    // Plain helpers for arranging and checking, in transactions of their own.
    void exec(const QString& sql);
    FbValue scalar(const QString& sql);
    qint64 count(const QString& tableAndWhere); // SELECT COUNT(*) FROM ...
    std::vector<std::vector<FbValue>> rows(const QString& sql);

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// A shop database with the demo rows on the loopback server that ./test
// starts (QUENDAL_TEST_FB_HOST, QUENDAL_TEST_FB_FOLDER), dropped again when
// the object goes. Test cases check serverConfigured() first and fail under
// CI, skip elsewhere, when it is not.
class ServerDatabase {
public:
    static bool serverConfigured();
    // name: part of the file name, unique to the test program
    explicit ServerDatabase(const QString& name);
    ~ServerDatabase();
    ServerDatabase(const ServerDatabase&) = delete;
    ServerDatabase& operator=(const ServerDatabase&) = delete;
    const FbConnection::Params& params() const { return m_params; }

private:
    FbConnection::Params m_params;
};

// The check every server test case starts with.
#define QUENDAL_REQUIRE_SERVER()                                                              \
    do {                                                                                     \
        if (!ServerDatabase::serverConfigured()) {                                           \
            if (!qEnvironmentVariableIsEmpty("CI"))                                          \
                QFAIL("CI must run this test against the server that ./test starts");         \
            QSKIP("no Firebird server: ./test starts one and sets QUENDAL_TEST_FB_HOST");    \
        }                                                                                    \
    } while (false)

// Answers and records what the program shows (message boxes, questions,
// prompts, modal windows) for the life of the object.
class RecordingMessages : public Messages::Hook {
public:
    RecordingMessages();
    ~RecordingMessages() override;

    std::vector<Messages::Shown> shown;
    // Answers to confirmations, in order; then defaultAnswer.
    std::deque<bool> answers;
    bool defaultAnswer = true;
    // Buttons pressed in choices, by index, in order; then from answers as
    // a confirmation (Yes: the first button); then the last, the way out.
    std::deque<int> choices;
    // Answers to text prompts (nullopt: Cancel); then the default text.
    std::deque<std::optional<QString>> inputs;
    // Drivers for modal windows, in order; a window with none is rejected.
    std::deque<std::function<void(QDialog&)>> modals;

    QStringList texts() const;
    QStringList errors() const;

    bool answer(const Messages::Shown& s) override;
    std::optional<QString> answerInput(const Messages::Shown& s, const QString& defaultText) override;
    int answerChoice(const Messages::Shown& s, const QStringList& buttons) override;
    void runModal(QDialog& dialog) override;

private:
    Messages::Hook* m_previous;
};
