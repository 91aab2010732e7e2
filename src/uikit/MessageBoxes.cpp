/*
 * Implements the program's dialogs as free functions, each of which first checks the one hook
 * pointer set by setHook. With a hook, the question goes to it as a Shown record, its answer is
 * returned, and nothing appears on screen. Without one, the matching Qt box is shown, parented to
 * the active window and captioned with the application name. execModal does the same for whole
 * windows, letting the hook drive them.
 */
#include "MessageBoxes.h"

#include <QApplication>
#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <algorithm>
#include <vector>

namespace Messages {

namespace {

Hook* g_hook = nullptr;

QWidget* parentWindow()
{
    // Null when no window of the application is active, and the box then has no parent.
    return QApplication::activeWindow();
}

QString appTitle()
{
    return QApplication::applicationName();
}

} // namespace

void setHook(Hook* h) { g_hook = h; }
Hook* hook() { return g_hook; }

void error(const QString& text)
{
    if (g_hook) {
        g_hook->answer({Kind::Error, appTitle(), text});
        return;
    }
    QMessageBox::critical(parentWindow(), appTitle(), text, QMessageBox::Ok);
}

void information(const QString& text)
{
    if (g_hook) {
        g_hook->answer({Kind::Information, appTitle(), text});
        return;
    }
    QMessageBox::information(parentWindow(), appTitle(), text, QMessageBox::Ok);
}

bool confirm(const QString& text, Default byDefault)
{
    if (g_hook)
        return g_hook->answer({Kind::Confirmation, appTitle(), text, byDefault == Default::Yes});
    return QMessageBox::question(parentWindow(), appTitle(), text, QMessageBox::Yes | QMessageBox::No,
                                 byDefault == Default::Yes ? QMessageBox::Yes : QMessageBox::No)
        == QMessageBox::Yes;
}

int choose(const QString& text, const QStringList& buttons)
{
    if (g_hook)
        return g_hook->answerChoice({Kind::Choice, appTitle(), text}, buttons);
    // Every button but the last gets the accept role and the last gets the reject role; the first
    // answers Enter and the last answers Escape.
    QMessageBox box(QMessageBox::Question, appTitle(), text, QMessageBox::NoButton, parentWindow());
    std::vector<QAbstractButton*> pressable;
    for (qsizetype i = 0; i < buttons.size(); ++i)
        pressable.push_back(box.addButton(buttons[i], i + 1 == buttons.size() ? QMessageBox::RejectRole
                                                                              : QMessageBox::AcceptRole));
    box.setDefaultButton(static_cast<QPushButton*>(pressable.front()));
    box.setEscapeButton(pressable.back());
    box.exec();
    const auto it = std::find(pressable.begin(), pressable.end(), box.clickedButton());
    // Closing the box without a listed button finds nothing and returns the last index, which is 2
    // for three buttons.
    return it == pressable.end() ? int(buttons.size()) - 1 : int(it - pressable.begin());
}

std::optional<QString> inputQuery(const QString& caption, const QString& prompt, const QString& defaultText)
{
    if (g_hook)
        return g_hook->answerInput({Kind::Input, caption, prompt}, defaultText);
    bool ok = false;
    const QString text = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

int execModal(QDialog& dialog)
{
    if (g_hook) {
        // The window may free itself when it closes: keep its result apart.
        QPointer<QDialog> alive(&dialog);
        // The result starts as Rejected, so a window freed without ever reporting finished counts
        // as rejected.
        int result = QDialog::Rejected;
        bool finished = false;
        const auto c = QObject::connect(&dialog, &QDialog::finished, [&](int r) {
            result = r;
            finished = true;
        });
        g_hook->runModal(dialog);
        if (alive) {
            // Disconnecting stops the lambda, whose captured locals die on return, from running
            // later.
            QObject::disconnect(c);
            if (!finished)
                result = dialog.result();
        }
        return result;
    }
    return dialog.exec();
}

} // namespace Messages
