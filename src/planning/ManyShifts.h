#pragma once

#include "Rules.h"
#include "data/ShiftStore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The rules asked once for several shifts written together (a paste, a
// copied day or week, a move of a selection): each shift is checked against
// what is already there and against the ones before it in the same write,
// so that two pasted shifts that overlap each other are caught too.
namespace Planning {

struct ManyVerdict {
    int row = 0; // index into the candidates
    QList<Verdict> verdicts;
    bool doubleBooks() const;
};

// Only the shifts that break something, in the candidates' order. facts
// holds every candidate's employee; rows a candidate replaces (its id) no
// longer count for those after it.
QList<ManyVerdict> checkMany(const QList<Candidate>& candidates, QHash<int, EmployeeFacts> facts, const Limits& limits);

// The candidate of a shift row: its own id when it replaces itself.
Candidate candidateOf(const ShiftStore::Shift& s);

// "Ann Lee, Sat 3/7/2026 9:00 AM-5:00 PM: Ann Lee is already on ..." one
// line per shift that breaks something; rowText names row i.
QStringList summaryLines(const QList<ManyVerdict>& found, const std::function<QString(int)>& rowText);

// Reads what the rules need about the candidates' employees around their
// days (every schedule), then checks them.
QList<ManyVerdict> checkManyInShop(const QList<Candidate>& candidates, const Limits& limits);

} // namespace Planning
