/*
 * Installs an application-wide event filter that shows each widget's tool tip itself, with
 * ToolTips::hidePauseMs passed as the time the tip stays up, and makes TApplication::notify catch
 * any exception thrown while an event is delivered, report it through ProgramErrors and return
 * false for that event, so the exception never leaves the event loop.
 */
#include "Application.h"

#include "uikit/ProgramErrors.h"

#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace {

class ToolTipPause : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only tool tip events on widgets that have tip text are taken, and every other event goes
        // on to Qt unchanged; returning true below stops Qt from also showing its own tip.
        if (event->type() != QEvent::ToolTip)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->toolTip().isEmpty())
            return false;
        const auto* he = static_cast<QHelpEvent*>(event);
        QToolTip::showText(he->globalPos(), w->toolTip(), w, QRect(), ToolTips::hidePauseMs);
        return true;
    }
};

} // namespace

namespace ToolTips {
void install(QApplication& app)
{
    // The filter is parented to the application, which deletes it.
    app.installEventFilter(new ToolTipPause(&app));
}
} // namespace ToolTips

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    ToolTips::install(*this);
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& e) {
        ProgramErrors::report(e);
    } catch (...) {
        ProgramErrors::reportUnknown();
    }
    // Reached only after a caught exception: the event counts as not handled.
    return false;
}
