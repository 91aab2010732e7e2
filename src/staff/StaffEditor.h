#pragma once

#include "data/StaffData.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <utility>
#include <vector>

class FbDataSet;
class FbTransaction;

// What the employee and positions editors share about closing. Escape drops
// the edit in progress; Close and the title-bar box keep it. A new record
// left without a name is dropped, never stored blank. Then the window's
// transaction is committed; when that fails the user may try again, discard
// the changes and go (being told what was not saved), or go back to the
// window: nobody is held in it.
class TStaffEditor : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void done(int r) override;

    // After the transaction ended, committed or discarded.
    virtual void FormClose() = 0;

protected:
    // From the editor's constructor: its records, the fields that name a
    // record, and what is lost when its changes are discarded.
    void setEditedRecords(FbTransaction* trans, FbDataSet* records, const QStringList& nameFields,
                          const QString& notSaved);
    // The record's key, and the fields shown (with their captions) when
    // another workstation changed a record this window could not save.
    void setRecordFields(const QString& keyField, const QList<std::pair<QString, QString>>& captions);
    void keyPressEvent(QKeyEvent* event) override;

    // The shifts that name a record: their number, and the schedules they
    // are in with the number in each, as "Week 1 (3), Week 2 (1)".
    struct ShiftUse {
        qint64 shifts = 0;
        int schedules = 0;
        QString list;
    };
    static ShiftUse shiftUse(const std::vector<StaffData::ScheduleUse>& schedules);

private:
    enum class Outcome { Saved, Discarded, Stay };
    Outcome saveOrDiscard(bool dropEdit);
    bool nothingNamed() const;
    void readAgainAfterConflict();

    FbTransaction* m_trans = nullptr;
    FbDataSet* m_records = nullptr;
    QStringList m_nameFields;
    QString m_notSaved;
    QString m_keyField;
    QList<std::pair<QString, QString>> m_captions;
    bool m_savedOnRetry = false;
    bool m_escape = false;
};
