/*
 * Holds the Setup step's dates and count as the text its fields show, and turns the dates into
 * QDateTime only when the instruction is filled in. The setters renew or clear the error of what
 * they change, validate renews all three errors at once, and applyTo copies the result out.
 * applyTo checks nothing itself, so validate has to pass first. The end kind decides which of the
 * two ends counts; the other keeps its text but has no say.
 */
#include "instruction_schedule.h"

#include "date_text.h"

namespace zivra::transfers {

namespace {

const QString kRequired = QStringLiteral("This field is required");

QString tr(const Translate &translate, const QString &key)
{
    return translate ? translate(key) : key;
}

} // namespace

std::optional<QDateTime> readInstructionDate(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    std::optional<QDateTime> parsed = parseServerDate(text.trimmed());
    // An invalid date is turned into none here, so callers need to test only the optional.
    if (!parsed || !parsed->isValid())
        return std::nullopt;
    return parsed;
}

void InstructionSchedule::clear()
{
    startDate.clear();
    endDate.clear();
    instances.clear();
    startDateError.clear();
    endDateError.clear();
    instancesError.clear();
}

bool InstructionSchedule::chooseEndKind(bool onDate)
{
    if (onDate == endsOnDate)
        return false;
    endsOnDate = onDate;
    // Both messages go, but both texts stay, so switching back shows what was entered before.
    endDateError.clear();
    instancesError.clear();
    return true;
}

bool InstructionSchedule::setInstances(const QString &text, const Translate &translate)
{
    QString digits;
    for (const QChar c : text) {
        // Anything but a digit is dropped, a minus sign included, so "-5" becomes "5".
        // digitValue() gives 3 for an Arabic three as well, and u'0' + 3 is the Latin "3".
        if (c.isDigit())
            digits.append(QChar(u'0' + c.digitValue()));
    }
    // Inside the struct the bare name means the QString member, so the free function has to be
    // named with its namespace.
    const QString error = transfers::instancesError(digits, translate);
    // The error is compared as well because it can change while the digits do not: a letter typed
    // into a fresh empty field leaves the digits empty but brings up the required message.
    if (digits == instances && error == instancesError)
        return false;
    instances = digits;
    instancesError = error;
    return true;
}

bool InstructionSchedule::setPickedDate(const QString &which, const QDate &date)
{
    if (!date.isValid())
        return false;
    const QString text = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Any name other than "start" means the end date. The order of the two dates is not checked
    // here but in validate.
    if (which == QLatin1String("start")) {
        startDate = text;
        startDateError.clear();
    } else {
        endDate = text;
        endDateError.clear();
    }
    return true;
}

QVariantMap InstructionSchedule::pickerDates(const QString &which, const QDate &today) const
{
    const QString text = which == QLatin1String("start") ? startDate : endDate;
    return QVariantMap{{QStringLiteral("start"), pickerStartDate(text, today)},
                       {QStringLiteral("first"), firstInstructionDate(today)},
                       {QStringLiteral("last"), lastInstructionDate(today)}};
}

QVariantList InstructionSchedule::endKindChips(const Translate &translate) const
{
    return QVariantList{
        QVariantMap{{QStringLiteral("value"), QStringLiteral("On")}, {QStringLiteral("label"), tr(translate, QStringLiteral("On"))},
                    {QStringLiteral("selected"), endsOnDate}},
        QVariantMap{{QStringLiteral("value"), QStringLiteral("After")},
                    {QStringLiteral("label"), tr(translate, QStringLiteral("After"))},
                    {QStringLiteral("selected"), !endsOnDate}},
    };
}

bool InstructionSchedule::validate(const Translate &translate)
{
    // A start that cannot be read gets the same message as an empty one.
    startDateError = readInstructionDate(startDate) ? QString() : tr(translate, kRequired);
    if (endsOnDate) {
        endDateError = transfers::endDateError(startDate, endDate, translate);
        // An error left under the end not in use would otherwise make the result below false.
        instancesError.clear();
    } else {
        instancesError = transfers::instancesError(instances, translate);
        endDateError.clear();
    }
    return startDateError.isEmpty() && endDateError.isEmpty() && instancesError.isEmpty();
}

void InstructionSchedule::applyTo(PaymentInstruction &instruction) const
{
    // The end that was not chosen is reset, not just skipped, since the instruction passed in may
    // already carry one.
    instruction.startDate = readInstructionDate(startDate);
    if (endsOnDate) {
        instruction.endDate = readInstructionDate(endDate);
        instruction.instances.reset();
    } else {
        instruction.endDate.reset();
        instruction.instances = instances;
    }
}

} // namespace zivra::transfers
