#include "StaffEditor.h"

#include "app/MessageBoxes.h"
#include "app/ProgramErrors.h"
#include "data/FbDataSet.h"
#include "data/FbTransaction.h"
#include "data/SqlText.h"
#include "data/ScopedQuery.h"

#include <QKeyEvent>

void TStaffEditor::setEditedRecords(FbTransaction* trans, FbDataSet* records, const QStringList& nameFields,
                                    const QString& notSaved)
{
    m_trans = trans;
    m_records = records;
    m_nameFields = nameFields;
    m_notSaved = notSaved;
}

void TStaffEditor::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        m_escape = true;
        reject();
        m_escape = false;
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TStaffEditor::nothingNamed() const
{
    for (const QString& field : m_nameFields)
        if (!m_records->fieldValue(field).asString().trimmed().isEmpty())
            return false;
    return true;
}

TStaffEditor::Outcome TStaffEditor::saveOrDiscard(bool dropEdit)
{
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
            const int choice = Messages::choose(
                QStringLiteral("The changes could not be saved:\n\n%1\n\nRetry, discard the changes and close the "
                               "window, or cancel to go back to it.")
                    .arg(QString::fromUtf8(e.what())),
                {QStringLiteral("Retry"), QStringLiteral("Discard changes"), QStringLiteral("Cancel")});
            if (choice == 0)
                continue;
            if (choice == 2)
                return Outcome::Stay;
            if (m_records && m_records->isEditing())
                m_records->cancel();
            if (m_trans)
                m_trans->rollbackQuietly();
            Messages::information(m_notSaved);
            return Outcome::Discarded;
        }
    }
}

void TStaffEditor::done(int r)
{
    Outcome outcome = Outcome::Stay;
    ProgramErrors::run([&] { outcome = saveOrDiscard(m_escape); });
    if (outcome == Outcome::Stay)
        return;
    ProgramErrors::run([this] { FormClose(); });
    QDialog::done(r);
}

TStaffEditor::ShiftUse TStaffEditor::shiftUse(const QString& column, qint64 id)
{
    ShiftUse use;
    QStringList parts;
    ScopedQuery q(QStringLiteral("SELECT Scheduler.Scheduler_Name, COUNT(*) AS Shifts FROM Schedule LEFT JOIN Scheduler ON "
                                 "Scheduler.Scheduler_ID = Schedule.Scheduler_ID WHERE Schedule.%1 = %2 GROUP BY "
                                 "Schedule.Scheduler_ID, Scheduler.Scheduler_Name ORDER BY Scheduler.Scheduler_Name")
                      .arg(column, SqlText::integer(id)));
    for (; !q->eof(); q->next()) {
        const qint64 n = q->fieldByName(QStringLiteral("Shifts")).asInteger();
        const FbValue& name = q->fieldByName(QStringLiteral("Scheduler_Name"));
        parts << (name.isNull() ? QStringLiteral("(no schedule)") : name.asString()) + QStringLiteral(" (%1)").arg(n);
        use.shifts += n;
        ++use.schedules;
    }
    q.close();
    use.list = parts.join(QStringLiteral(", "));
    return use;
}
