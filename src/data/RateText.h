#pragma once

#include "Decimal4.h"

#include <QLocale>
#include <QString>
#include <optional>

// A pay rate per hour as the user types it, in the shift dialog and in the
// employee editor alike. Nothing typed is dropped or read as another number:
// what is not plainly a rate is refused with a message that says why.
namespace RateText {

// The statistics add rate times hours over a whole schedule: a rate must
// leave room for that.
inline constexpr qint64 MaxRaw = Q_INT64_C(99999999); // 9999.9999

struct Result {
    std::optional<Decimal4> rate;
    QString message; // why there is none
};

// Digits with the point or the locale's decimal separator, at most four
// decimals, from 0 to 9999.9999. Blanks around the number are ignored.
Result parse(const QString& text, const QLocale& locale = QLocale());

} // namespace RateText
