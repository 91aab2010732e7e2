#pragma once

#include <QColor>
#include <QListWidget>
#include <optional>

class QMimeData;

// The shop's positions, each entry with its colour, dragged onto the
// timeline or the week grid's open row to make an open shift of that
// position. A drag carries the position's id under a type of its own, so
// that a drop can tell it from an employee's.
class TPositionList : public QListWidget {
    Q_OBJECT
public:
    static constexpr const char* MimeType = "application/x-quendal-position";

    explicit TPositionList(QWidget* parent = nullptr);

    void addPosition(int id, const QString& name, const QColor& color);
    // The position a drag carries; none when it carries something else.
    static std::optional<int> positionIn(const QMimeData* mime);
    static void putPosition(QMimeData& mime, int id);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};
