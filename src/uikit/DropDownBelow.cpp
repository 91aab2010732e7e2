/*
 * Gives combo boxes a shared proxy style whose only change is answering 0 to the combo-box popup
 * hint. The style is created once, parented to the application, and reused for every box.
 */
#include "DropDownBelow.h"

#include <QApplication>
#include <QComboBox>
#include <QPointer>
#include <QProxyStyle>

namespace {

class BelowStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void dropDownBelow(QComboBox* box)
{
    // One style for all boxes, living as long as the application.
    static QPointer<BelowStyle> style;
    // The QPointer turns null if the style is ever deleted, and a new style is made then.
    if (!style) {
        style = new BelowStyle;
        style->setParent(qApp);
    }
    box->setStyle(style);
}
