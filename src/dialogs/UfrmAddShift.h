#pragma once

#include "data/Decimal4.h"
#include "data/ShiftStore.h"

#include <QDateTime>
#include <QDialog>
#include <QStringList>
#include <functional>
#include <optional>

#include "ShiftTimes.h"

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTimeEdit;
class TLinkLabel;
class TMoneyEdit;

// The shift dialog: adds a shift for one employee to the open schedule, or
// changes an existing shift. The caller sets the inputs, calls
// FillPositions and shows it modally; it frees itself when it closes.
class TfrmAddShift : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAddShift(QWidget* parent = nullptr);
    ~TfrmAddShift() override;

    // Inputs
    bool IsEditing = false;
    int ShiftSchedulerID = 0; // the schedule a new shift goes to
    int ShiftScheduleID = 0;  // the shift being changed
    int ShiftServerID = 0;
    QDateTime ShiftStartDate; // its date is the shift's day
    QDateTime ShiftEndDate;   // its date is the day the end is counted from
    // The shift being changed as it was loaded: saved over only while it
    // is still so in the database.
    std::optional<ShiftStore::Shift> LoadedShift;
    // Told the shift as written, after a save went through (for undo).
    std::function<void(const ShiftStore::Shift&)> OnSaved;
    // What to ask before a shift of serverId on day, from start to end, is
    // saved in place of shift replacing (0 for a new one); read from the
    // database when not set.
    using Questions = std::function<QStringList(int serverId, QDate day, const QDateTime& start, const QDateTime& end,
                                                Decimal4 hours, int replacing)>;
    Questions QuestionsBeforeSave;

    QFrame* AdvToolPanel1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QComboBox* cboPositions;
    TMoneyEdit* meRate;
    QTimeEdit* dpStart;
    QTimeEdit* dpEnd;
    QComboBox* cboClosing;
    QLabel* lblNote;
    QLineEdit* eNote; // the shift's note, saved with it
    TLinkLabel* lblAdd;
    TLinkLabel* lblCancel;
    TLinkLabel* lblWhoCanTake; // "Who Can Take It?"

    void FillPositions();
    void cboPositionsChange();
    void lblAddClick();
    void lblCancelClick();
    // Lists who can take the shift as it stands; the one clicked gets it,
    // saved as by "Save Changes".
    void lblWhoCanTakeClick();

    // Told when the times give a shift that does not end after its start.
    static QString endNotAfterStartMessage();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    // The rate and closing flag to write: a null loaded with the shift stays
    // null while the user leaves what the dialog opened with.
    FbValue rateToWrite(const QString& typed) const;
    FbValue closingToWrite() const;

    // What the dialog opened with, taken when it is first shown.
    bool m_opened = false;
    QString m_rateAsOpened;
    int m_closingAsOpened = 0;
    bool m_rateLookedUp = false;
    // Asks about a double booking or a limit crossed; false when the user
    // answers No to any, and nothing is written.
    bool confirmDoubleBookingAndLimits(const ShiftTimes::Span& span, const QString& hours);
};

extern TfrmAddShift* frmAddShift;
