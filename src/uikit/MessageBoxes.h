#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QDialog;

// Every message box, question, text prompt and modal window of the program
// goes through here, so that tests can answer them instead of a person.
namespace Messages {

enum class Kind { Error, Information, Confirmation, Input, Choice };

struct Shown {
    Kind kind;
    QString caption;
    QString text;
    // For confirmations: the answer Enter gives.
    bool yesIsDefault = true;
};

// Which button of a confirmation Enter presses: No for questions whose Yes
// deletes or wipes something.
enum class Default { Yes, No };

void error(const QString& text);
void information(const QString& text);
// A Yes/No question; true for Yes.
bool confirm(const QString& text, Default byDefault = Default::Yes);
// A question with buttons of its own; the index of the one pressed, the
// last one (the way out) when the box is closed otherwise.
int choose(const QString& text, const QStringList& buttons);
// A text prompt with OK and Cancel; nullopt for Cancel.
std::optional<QString> inputQuery(const QString& caption, const QString& prompt, const QString& defaultText);
// Shows a window modally and returns its result (QDialog::Accepted/Rejected).
int execModal(QDialog& dialog);

// The test side: while a hook is set, no box or modal window is shown.
class Hook {
public:
    virtual ~Hook() = default;
    // For confirmations: true answers Yes. Ignored for other kinds.
    virtual bool answer(const Shown& shown) = 0;
    virtual std::optional<QString> answerInput(const Shown& shown, const QString& defaultText) = 0;
    // For choices: by default Yes is the first button, No the last.
    virtual int answerChoice(const Shown& shown, const QStringList& buttons)
    {
        return answer(shown) ? 0 : int(buttons.size()) - 1;
    }
    // Drives a modal window as the user would; returns when it is done.
    virtual void runModal(QDialog& dialog) = 0;
};
void setHook(Hook* hook);
Hook* hook();

} // namespace Messages
