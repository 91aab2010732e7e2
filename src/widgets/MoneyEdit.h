#pragma once

#include "data/Decimal4.h"
#include "data/RateText.h"

#include <QFrame>
#include <QLineEdit>
#include <QMap>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;

// The small calculator that drops down from a money box. Keys: digits, ".",
// "+", "-", "*", "/", "=", "C" (clear); Enter is "=", Escape closes it.
class TMoneyCalculator : public QFrame {
    Q_OBJECT
public:
    explicit TMoneyCalculator(QWidget* parent = nullptr);

    // Starts a new calculation from the box's text.
    void start(const QString& text);
    void press(QChar key);
    QString display() const;
    QPushButton* button(QChar key) const { return m_buttons.value(key); }

signals:
    // "=" gave an amount the box can hold.
    void resultReady(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showEntry();
    bool applyPending();

    QLabel* m_display;
    QMap<QChar, QPushButton*> m_buttons;
    QString m_entry;             // digits being typed; empty after an operator
    std::optional<Decimal4> m_acc; // left operand
    QChar m_op;                  // pending operator, null when none
    bool m_error = false;
};

// A money box for a rate per hour. It keeps every character typed; what is
// not a rate is refused, with its reason, when the value is asked for. Its
// button opens the calculator, whose result replaces the text.
class TMoneyEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TMoneyEdit(QWidget* parent = nullptr);

    void setValue(Decimal4 v);
    // A stored amount, shown with two decimals; while the text stays as
    // shown, the value is the stored amount, not the rounded text.
    void setStoredValue(Decimal4 v);
    // The rate, or why the text is none.
    RateText::Result rate() const;
    std::optional<Decimal4> value() const { return rate().rate; }

    QToolButton* btnCalculator() const { return m_button; }
    TMoneyCalculator* calculator() const { return m_calculator; }
    void showCalculator();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QToolButton* m_button;
    TMoneyCalculator* m_calculator;
    std::optional<Decimal4> m_stored;
    QString m_storedText;
};
