// The Setup step of a standing instruction: when it starts, how it ends
// (on a date, or after a number of instances) and the check under each of
// those fields. The payment frequency stays with the form.
#pragma once

#include "instruction_rules.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

namespace zivra::transfers {

// A date field's text read as the server's date ("yyyy-MM-dd", or with a
// time after it); none when it is empty or no date.
std::optional<QDateTime> readInstructionDate(const QString &text);

struct InstructionSchedule
{
    QString startDate; // "yyyy-MM-dd", as shown
    QString endDate;
    QString instances; // digits only
    bool endsOnDate = true;
    QString startDateError;
    QString endDateError;
    QString instancesError;

    // A new destination: the dates, the instances and their checks go
    // (the end kind stays).
    void clear();
    // The "On" (true) or "After" chip; false when it was chosen already.
    bool chooseEndKind(bool onDate);
    // The digits typed (Arabic ones read as Latin), checked while typing;
    // false when neither the text nor its check changed.
    bool setInstances(const QString &text, const Translate &translate);
    // A day picked in the calendar of "start" or "end".
    bool setPickedDate(const QString &which, const QDate &date);
    // The calendar of "start" or "end": {"start", "first", "last"} dates.
    QVariantMap pickerDates(const QString &which, const QDate &today) const;
    // The "On" and "After" chips.
    QVariantList endKindChips(const Translate &translate) const;
    // Checks every field of the step (only the end the chosen kind has);
    // true when all pass.
    bool validate(const Translate &translate);
    // The dates and the one end the chosen kind has, written into the
    // instruction: "On" leaves the instances out, "After" the end date.
    void applyTo(PaymentInstruction &instruction) const;
};

} // namespace zivra::transfers
