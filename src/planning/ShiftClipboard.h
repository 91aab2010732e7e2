#pragma once

#include "data/Decimal4.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

class QMimeData;

// Shifts copied to the clipboard: each with its day as an offset from the
// first copied day, its times of day and length, so that a paste can put
// them on other days or another employee. Also carried as plain text, one
// shift a line, for a spreadsheet or a note.
struct ShiftClipboard {
    struct Entry {
        int dayOffset = 0; // from the first copied day
        int serverId = 0;  // whose it was
        int positionId = 0;
        QTime start;
        int minutes = 0; // length; past midnight it ends the next day
        QString rate;    // as stored; empty when the database held none
        bool closing = false;
        QString text;    // "Mon 11a-7:30p Cook", for the plain text
    };
    QList<Entry> entries;

    static QString mimeType();
    void put(QMimeData& mime) const;
    static std::optional<ShiftClipboard> from(const QMimeData* mime);

    // The start and end of entry e pasted with its first day at day.
    static QDateTime startOn(const Entry& e, QDate first);
    static QDateTime endOn(const Entry& e, QDate first);
};
