/*
 * Gives the employee and position editors one way of closing. done() calls saveOrDiscard, which
 * drops the edit on Escape or for a new unnamed record, then posts and commits in a loop. A
 * failure offers Retry, Discard or Cancel. A lock conflict on an edited row with a known key goes
 * to readAgainAfterConflict instead of retrying blindly. The editor must call setEditedRecords and
 * setRecordFields from its constructor. FormClose runs only once the transaction has been
 * committed or discarded.
 */
#include "StaffEditor.h"

#include "uikit/MessageBoxes.h"
#include "uikit/ProgramErrors.h"
#include "data/FbDataSet.h"
#include "data/FbError.h"
#include "data/FbTransaction.h"

#include <QKeyEvent>
#include <stdexcept>

void TStaffEditor::setEditedRecords(FbTransaction* trans, FbDataSet* records, const QStringList& nameFields,
                                    const QString& notSaved)
{
    m_trans = trans;
    m_records = records;
    m_nameFields = nameFields;
    m_notSaved = notSaved;
    // Every road to a stored record (Post, a move, Insert, closing) comes
    // through here: none stores a record without a name.
    records->beforePost = [this] {
        if (nothingNamed())
            throw std::runtime_error("No Name Provided.");
    };
}

void TStaffEditor::setRecordFields(const QString& keyField, const QList<std::pair<QString, QString>>& captions)
{
    m_keyField = keyField;
    m_captions = captions;
}

// The window's snapshot can never write a row that another workstation has
// changed since it began: what else was posted is saved, the records are
// read afresh, and the user sees what changed, with their own changes put
// back, to save over it or to drop with Escape.
void TStaffEditor::readAgainAfterConflict()
{
    // Old values are the row as it was read. Fields whose current value differs are the user's own
    // changes, kept in mine to be put back after the refresh.
    const FbValue key = m_records->oldFieldValue(m_keyField);
    std::vector<std::pair<QString, FbValue>> seen, mine;
    for (const QString& field : m_records->fieldNames()) {
        seen.emplace_back(field, m_records->oldFieldValue(field));
        if (!(m_records->fieldValue(field) == m_records->oldFieldValue(field)))
            mine.emplace_back(field, m_records->fieldValue(field));
    }
    m_records->cancel();
    // Cancelling the failed edit first lets the commit keep everything else posted in the window's
    // transaction. m_savedOnRetry records that, so a later discard tells the user that part stays.
    m_trans->commit();
    m_savedOnRetry = true;
    m_records->refresh();
    if (key.isNull() || !m_records->locate(m_keyField, key)) {
        Messages::information(QStringLiteral("Another workstation has deleted this record since this window opened, so "
                                             "your changes to it cannot be saved. Your other changes were saved."));
        return;
    }
    const auto shown = [](const FbValue& v) { return v.isNull() ? QStringLiteral("(empty)") : u'"' + v.asString() + u'"'; };
    QStringList changed;
    // Only captioned fields are reported. Names are matched without regard to case because callers
    // spell them differently, such as ServerID and SERVERID.
    for (const auto& [field, before] : seen) {
        const FbValue now = m_records->fieldValue(field);
        for (const auto& [captioned, caption] : m_captions)
            if (captioned.compare(field, Qt::CaseInsensitive) == 0 && !(now == before))
                changed << QStringLiteral("%1: %2, now %3").arg(caption, shown(before), shown(now));
    }
    // The row is left in Edit with the user's values, so closing again posts them over the other
    // workstation's and Escape drops them.
    m_records->edit();
    for (const auto& [field, value] : mine)
        m_records->setFieldValue(field, value);
    Messages::information(
        (changed.isEmpty() ? QStringLiteral("Another workstation is still changing this record.")
                           : QStringLiteral("Another workstation has changed this record since this window opened:\n\n")
                 + changed.join(u'\n'))
        + QStringLiteral("\n\nYour changes are shown again, and your other changes were saved. Close the window to "
                         "save these over the other workstation's, or press Escape to keep theirs."));
}

void TStaffEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // m_escape is true only for the duration of reject(), whose call to done() reads it to
        // drop the edit in progress; other closes keep it.
        m_escape = true;
        reject();
        m_escape = false;
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TStaffEditor::nothingNamed() const
{
    // A record counts as named if any one name field has text after trimming. With no name fields
    // configured, every record counts as unnamed.
    for (const QString& field : m_nameFields)
        if (!m_records->fieldValue(field).asString().trimmed().isEmpty())
            return false;
    return true;
}

TStaffEditor::Outcome TStaffEditor::saveOrDiscard(bool dropEdit)
{
    // An edit dropped by Escape, or a new record with no name, is cancelled before posting, so the
    // blank record never reaches beforePost's error.
    if (m_records && m_records->isEditing()
        && (dropEdit || (m_records->state() == FbDataSet::State::Insert && nothingNamed())))
        m_records->cancel();
    for (;;) {
        try {
            if (m_records && m_records->isEditing())
                m_records->post();
            if (m_trans)
                m_trans->commit();
            return Outcome::Saved;
        } catch (const std::exception& e) {
            const auto* dbError = dynamic_cast<const DatabaseError*>(&e);
            // The conflict path needs the row still in Edit after the failed post, plus a key
            // field to find it again after the refresh.
            const bool conflict = dbError && dbError->isLockConflict() && m_records && m_trans
                && m_records->state() == FbDataSet::State::Edit && !m_keyField.isEmpty();
            const int choice = Messages::choose(
                QStringLiteral("The changes could not be saved:\n\n%1\n\nRetry, discard the changes and close the "
                               "window, or cancel to go back to it.")
                    .arg(QString::fromUtf8(e.what())),
                {QStringLiteral("Retry"), QStringLiteral("Discard changes"), QStringLiteral("Cancel")});
            // Retry on a conflict reads again and keeps the window open rather than looping, since
            // posting the same row would hit the same lock.
            if (choice == 0 && conflict) {
                readAgainAfterConflict();
                return Outcome::Stay;
            }
            if (choice == 0)
                continue;
            if (choice == 2)
                return Outcome::Stay;
            // Every choice other than Retry and Cancel discards: the edit is cancelled, the
            // transaction rolled back, and the user told what was lost.
            if (m_records && m_records->isEditing())
                m_records->cancel();
            if (m_trans)
                m_trans->rollbackQuietly();
            Messages::information(m_savedOnRetry ? m_notSaved
                                          + QStringLiteral(" What was saved when Retry read the records again stays.")
                                                 : m_notSaved);
            return Outcome::Discarded;
        }
    }
}

void TStaffEditor::done(int r)
{
    // outcome starts as Stay, so if the lambda does not finish the window stays open.
    Outcome outcome = Outcome::Stay;
    ProgramErrors::run([&] { outcome = saveOrDiscard(m_escape); });
    if (outcome == Outcome::Stay)
        return;
    // FormClose runs only after the transaction has been committed or rolled back, and before the
    // dialog actually closes.
    ProgramErrors::run([this] { FormClose(); });
    QDialog::done(r);
}

TStaffEditor::ShiftUse TStaffEditor::shiftUse(const std::vector<StaffData::ScheduleUse>& schedules)
{
    ShiftUse use;
    QStringList parts;
    for (const StaffData::ScheduleUse& s : schedules) {
        // For example, three shifts in one schedule on file and one in none give "name (3), (no
        // schedule) (1)", with shifts 4 and schedules 2.
        parts << (s.scheduleOnFile ? s.scheduleName : QStringLiteral("(no schedule)"))
                + QStringLiteral(" (%1)").arg(s.shifts);
        use.shifts += s.shifts;
        ++use.schedules;
    }
    use.list = parts.join(QStringLiteral(", "));
    return use;
}
