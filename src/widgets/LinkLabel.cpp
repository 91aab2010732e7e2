/*
 * A QLabel made to act as a link. The constructor underlines the font, sets the hand cursor and
 * strong focus, and keeps the text colour in the palette's WindowText role, which enter and leave
 * events switch between the hover and normal constants. A left-button release inside the label, or
 * an unmodified Return, Enter or Space, emits clicked(). While the label has focus, a style focus
 * frame is painted over its contents after the label's own painting.
 */
#include "LinkLabel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setTextColor(normalColor);
}

QColor TLinkLabel::textColor() const
{
    return palette().color(QPalette::WindowText);
}

void TLinkLabel::setTextColor(QRgb rgb)
{
    QPalette p = palette();
    p.setColor(QPalette::WindowText, QColor::fromRgb(rgb));
    setPalette(p);
}

void TLinkLabel::enterEvent(QEnterEvent* event)
{
    setTextColor(hoverColor);
    QLabel::enterEvent(event);
}

void TLinkLabel::leaveEvent(QEvent* event)
{
    setTextColor(normalColor);
    QLabel::leaveEvent(event);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // A press dragged out of the label before its release is not a click, since the release point
    // must lie in rect().
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

void TLinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // Any modifier other than the keypad flag, such as Ctrl+Space, passes the key on to
        // QLabel; keypad Enter carries KeypadModifier and still clicks.
        if (event->modifiers() & ~Qt::KeypadModifier)
            break;
        event->accept();
        emit clicked();
        return;
    default:
        break;
    }
    QLabel::keyPressEvent(event);
}

void TLinkLabel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    if (!hasFocus())
        return;
    // Where the keyboard is: the usual dotted frame round the text.
    QStylePainter p(this);
    QStyleOptionFocusRect opt;
    opt.initFrom(this);
    opt.rect = contentsRect();
    p.drawPrimitive(QStyle::PE_FrameFocusRect, opt);
}
