#pragma once

#include "data/OpenShiftStore.h"
#include "planning/ProposalTotals.h"
#include "planning/WorkHours.h"
#include "planning/autofill/Instance.h"

#include <QDialog>
#include <atomic>
#include <memory>

class QComboBox;
class QDateEdit;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableWidget;
class QThread;
class QTimeEdit;
class QUndoStack;

// The open shifts of a schedule and their fill: new open shifts, "Fill open
// shifts" solved off the window's thread with a Cancel, the proposal marked
// with its totals against the current plan and the reasons for the shifts
// left open, then Accept (one undoable step) or Discard. "Re-plan" also
// gives out again the schedule's shifts that are not locked, each staying
// with its employee unless a move gains something.
class TfrmFill : public QDialog {
    Q_OBJECT
public:
    // The accepted fill goes onto undoStack; what its undo or redo refuses is
    // told in *undoRefusal. Both outlive the window.
    TfrmFill(int schedulerId, QUndoStack* undoStack, QString* undoRefusal, QWidget* parent = nullptr);
    ~TfrmFill() override;

    // Waits for a running fill; for tests and the window's close.
    void waitForFill();
    const Autofill::Result& proposal() const { return m_result; }

    QTableWidget* gridOpen;
    QTableWidget* gridWeek;
    QComboBox* cboPosition;
    QDateEdit* dtDay;
    QTimeEdit* dtStart;
    QTimeEdit* dtEnd;
    QPushButton* btnNewOpen;
    QPushButton* btnFill;
    QPushButton* btnReplan;
    QPushButton* btnCancel;
    QPushButton* btnAccept;
    QPushButton* btnDiscard;
    QProgressBar* pbFill;
    QLabel* lblTotals;

signals:
    // Shifts were written: the workspace shows them.
    void written();
    // The proposal shown, priced; empty once it is accepted or discarded.
    void proposalChanged(const QList<Planning::ProposedShift>& proposal);

private:
    void btnNewOpenClick();
    void btnFillClick();
    void btnReplanClick();
    void propose(bool replan);
    void btnCancelClick();
    void btnAcceptClick();
    void btnDiscardClick();
    void fillFinished();
    void loadOpen(bool replan = false);
    void showRows();
    void setBusy(bool busy);
    // Whether accepting the proposal would write anything.
    bool proposesChange() const;

    int m_schedulerId;
    QUndoStack* m_undoStack;
    QString* m_undoRefusal;
    OpenShiftStore m_store;
    Planning::Limits m_limits;
    Autofill::ShopRules m_rules;
    Autofill::Instance m_instance;
    Autofill::Result m_result;
    bool m_proposed = false;
    bool m_replan = false; // the instance and proposal are a re-plan's
    std::atomic_bool m_cancel{false};
    QThread* m_thread = nullptr;
    std::shared_ptr<Autofill::Result> m_pending;
};
