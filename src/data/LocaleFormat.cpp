#include "LocaleFormat.h"

#include <QLocale>
#include <QRegularExpression>

#include <optional>

namespace LocaleFormat {

namespace {

// Some CLDR versions put a narrow no-break space before AM/PM; the texts of
// this program use a plain blank.
QString plainBlanks(QString s)
{
    s.replace(QChar(0x202F), u' ');
    s.replace(QChar(0x00A0), u' ');
    return s;
}

// The formats are worked out once per locale: every shift's sentence and
// every list of days asks for them.
struct Formats {
    QLocale locale;
    QString shortDate;
    QString longTime;
};

const Formats& formats()
{
    static thread_local std::optional<Formats> cached;
    const QLocale now;
    if (!cached || cached->locale != now) {
        QString date = now.dateFormat(QLocale::ShortFormat);
        if (!date.contains(QLatin1String("yyyy")))
            date.replace(QRegularExpression(QStringLiteral("y+")), QStringLiteral("yyyy"));
        QString time = now.timeFormat(QLocale::LongFormat);
        time.remove(QRegularExpression(QStringLiteral("\\s*t+")));
        cached = Formats{now, date, plainBlanks(time.trimmed())};
    }
    return *cached;
}

} // namespace

QString shortDateFormat()
{
    return formats().shortDate;
}

QString longTimeFormat()
{
    return formats().longTime;
}

QString shortDate(QDate d)
{
    return QLocale().toString(d, shortDateFormat());
}

QDate parseShortDate(const QString& text)
{
    return QLocale().toDate(text, shortDateFormat());
}

QString longTime(QTime t)
{
    return plainBlanks(QLocale().toString(t, longTimeFormat()));
}

QString weekdayName(QDate d)
{
    return QLocale().toString(d, QStringLiteral("dddd"));
}

} // namespace LocaleFormat
