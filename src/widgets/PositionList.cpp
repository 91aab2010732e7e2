/*
 * Fills a list with the shop's positions, each shown with a colour swatch, and makes every drag
 * out of it carry the position's id. The id is written as decimal text under the list's own MIME
 * type. putPosition writes that form and positionIn reads it back, so the drag source and any drop
 * target share one encoding.
 */
#include "PositionList.h"

#include <QMimeData>
#include <QPainter>
#include <QPixmap>

TPositionList::TPositionList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

void TPositionList::addPosition(int id, const QString& name, const QColor& color)
{
    QPixmap swatch(12, 12);
    swatch.fill(Qt::transparent);
    {
        // The painter sits in its own block so that it is done with the pixmap before the icon is
        // made from it.
        QPainter p(&swatch);
        p.fillRect(QRect(1, 1, 10, 10), color);
        p.setPen(color.darker(150));
        p.drawRect(QRect(1, 1, 9, 9));
    }
    auto* item = new QListWidgetItem(QIcon(swatch), name);
    item->setData(Qt::UserRole, id);
    item->setToolTip(QStringLiteral("Drag onto the timeline or the week's Open row for a new open shift of ") + name);
    addItem(item);
}

std::optional<int> TPositionList::positionIn(const QMimeData* mime)
{
    if (!mime || !mime->hasFormat(QLatin1String(MimeType)))
        return std::nullopt;
    bool ok = false;
    const int id = QString::fromLatin1(mime->data(QLatin1String(MimeType))).toInt(&ok);
    // Text that does not parse, and ids of zero or below, both count as no position: "7" gives 7,
    // while "abc" or "0" give none.
    return ok && id > 0 ? std::optional<int>(id) : std::nullopt;
}

void TPositionList::putPosition(QMimeData& mime, int id)
{
    mime.setData(QLatin1String(MimeType), QByteArray::number(id));
}

QStringList TPositionList::mimeTypes() const
{
    return {QLatin1String(MimeType)};
}

QMimeData* TPositionList::mimeData(const QList<QListWidgetItem*>& items) const
{
    if (items.isEmpty())
        return nullptr;
    auto* mime = new QMimeData;
    // Only the first item counts, and with single selection it is the only one. Its text also goes
    // along as plain text for targets that read nothing else.
    putPosition(*mime, items.first()->data(Qt::UserRole).toInt());
    mime->setText(items.first()->text());
    return mime;
}
