#include "ShiftClipboard.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>

QString ShiftClipboard::mimeType()
{
    return QStringLiteral("application/x-quendal-shifts");
}

void ShiftClipboard::put(QMimeData& mime) const
{
    QJsonArray list;
    QStringList lines;
    for (const Entry& e : entries) {
        list.append(QJsonObject{{QStringLiteral("day"), e.dayOffset},
                                {QStringLiteral("server"), e.serverId},
                                {QStringLiteral("position"), e.positionId},
                                {QStringLiteral("start"), e.start.toString(QStringLiteral("HH:mm"))},
                                {QStringLiteral("minutes"), e.minutes},
                                {QStringLiteral("rate"), e.rate},
                                {QStringLiteral("closing"), e.closing}});
        lines << e.text;
    }
    mime.setData(mimeType(), QJsonDocument(list).toJson(QJsonDocument::Compact));
    mime.setText(lines.join(u'\n'));
}

std::optional<ShiftClipboard> ShiftClipboard::from(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(mimeType()))
        return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(mime->data(mimeType()));
    if (!doc.isArray())
        return std::nullopt;
    ShiftClipboard c;
    for (const QJsonValue& v : doc.array()) {
        const QJsonObject o = v.toObject();
        Entry e;
        e.dayOffset = o.value(QStringLiteral("day")).toInt();
        e.serverId = o.value(QStringLiteral("server")).toInt();
        e.positionId = o.value(QStringLiteral("position")).toInt();
        e.start = QTime::fromString(o.value(QStringLiteral("start")).toString(), QStringLiteral("HH:mm"));
        e.minutes = o.value(QStringLiteral("minutes")).toInt();
        e.rate = o.value(QStringLiteral("rate")).toString();
        e.closing = o.value(QStringLiteral("closing")).toBool();
        // Something else's idea of a shift is no shift to paste.
        if (!e.start.isValid() || e.minutes <= 0 || e.positionId <= 0)
            return std::nullopt;
        c.entries.append(e);
    }
    if (c.entries.isEmpty())
        return std::nullopt;
    return c;
}

QDateTime ShiftClipboard::startOn(const Entry& e, QDate first)
{
    return QDateTime(first.addDays(e.dayOffset), e.start, Qt::UTC);
}

QDateTime ShiftClipboard::endOn(const Entry& e, QDate first)
{
    return startOn(e, first).addSecs(qint64(e.minutes) * 60);
}
