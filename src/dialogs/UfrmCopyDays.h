#pragma once

#include <QDate>
#include <QDialog>
#include <QList>

class QCheckBox;
class QDateEdit;
class QDialogButtonBox;
class QLabel;

// "Copy Day": the other days of the schedule, each with a check box; the
// day's shifts go to every day ticked.
class TfrmCopyDay : public QDialog {
    Q_OBJECT
public:
    // The schedule's days first..last; day is the one copied.
    TfrmCopyDay(QDate day, QDate first, QDate last, QWidget* parent = nullptr);

    QLabel* lblCaption;
    QList<QCheckBox*> ckDays; // each carries its day as the "day" property
    QDialogButtonBox* buttons;

    QList<QDate> chosenDays() const;

private:
    void enableOk();
};

// "Copy a Week": the first of the seven days to copy into the open
// schedule, last week by default.
class TfrmCopyWeek : public QDialog {
    Q_OBJECT
public:
    TfrmCopyWeek(QDate defaultStart, QWidget* parent = nullptr);

    QLabel* lblCaption;
    QDateEdit* dtWeekStart;
    QLabel* lblWeek; // "Sun 3/1/2026 to Sat 3/7/2026"
    QDialogButtonBox* buttons;

    QDate weekStart() const;

private:
    void showWeek();
};
