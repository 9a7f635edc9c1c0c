/*
 * Makes the standing-instruction form's decisions as functions without state: today's date and the
 * translation come in as arguments. Own accounts are narrowed by tests against the debit account,
 * while saved payees are reshaped into Account rows, so one row type serves both kinds of
 * destination. The checks answer with a message, or with an empty string when the input passes.
 * The texts for sheets and cards put empty text or a default in place of missing fields, so their
 * layout stays the same.
 */
#include "instruction_rules.h"

#include "account_filters.h"
#include "date_text.h"

#include <QLocale>

namespace zivra::transfers {

namespace {

// A missing id and an id without a value both read as empty text. Two accounts without a number
// therefore compare as the same account in notSameAccount.
QString idValue(const std::optional<AccountId> &id)
{
    return id ? id->value.value_or(QString()) : QString();
}

// Calling an empty std::function throws, so without a translation the key itself is shown.
QString tr(const Translate &translate, const QString &key)
{
    return translate ? translate(key) : key;
}

QString dateText(const std::optional<QDateTime> &date)
{
    return date && date->isValid() ? formatDate(*date) : QString();
}

QVariantMap cell(const QString &label, const QString &value)
{
    return QVariantMap{{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

} // namespace

QString instructionPath(InstructionKind kind)
{
    // The switch has no default, so a compiler can warn about a kind added later. Until it gets a
    // case, such a kind would take the self-transfer path below.
    switch (kind) {
    case InstructionKind::InternalFundTransfer:
        return QStringLiteral("payments/instructions/transfers/internal");
    case InstructionKind::DomesticTransfer:
        return QStringLiteral("payments/instructions/payouts/domestic");
    case InstructionKind::SelfTransfer:
        break;
    }
    return QStringLiteral("payments/instructions/transfers/self");
}

bool notSameAccount(const Account &candidate, const Account &from)
{
    return idValue(candidate.id) != idValue(from.id);
}

bool sameRialRegionByFlag(const Account &candidate, const Account &from)
{
    // For a rial candidate only the two north flags are compared; the debit account's own currency
    // plays no part. A north rial account is thus dropped for a debit account without the flag.
    if (candidate.currencyCode.value_or(QString()) == QLatin1String("YER"))
        return isNorthAccount(candidate) == isNorthAccount(from);
    // Here the currency is read from the id, not from currencyCode: a candidate whose currencyCode
    // is missing but whose id says YER is dropped, and one without an id passes.
    return !candidate.id || accountCurrency(*candidate.id) != QLatin1String("YER");
}

QList<Account> ownInstructionDestinations(const QList<Account> &own, const Account &from)
{
    QList<Account> out;
    for (const Account &candidate : own) {
        if (notSameAccount(candidate, from) && sameRialRegionByFlag(candidate, from))
            out.append(candidate);
    }
    return out;
}

bool sameAccountNumber(const Account &candidate, const Account &payeeRow)
{
    // The "d" keeps two missing numbers from matching: a candidate without one compares as "d", a
    // payee row without one as empty text.
    const QString mine = candidate.id && candidate.id->value ? *candidate.id->value : QStringLiteral("d");
    return mine == idValue(payeeRow.id);
}

Account payeeAsAccount(const Payee &payee, const Translate &translate)
{
    Account row;
    AccountId id;
    id.value = payee.accountNumber.value_or(QString());
    id.displayValue = payee.accountName.value_or(QString());
    QString label = payee.accountName.value_or(QString());
    if (payee.payeeType.value_or(QString()) == QLatin1String("DOMESTIC")) {
        // The part before the first dash is the translation key: "ABC-001" gives "ABC", and a code
        // without a dash is used whole.
        const QString bank = payee.bankCode.value_or(QString()).section(QLatin1Char('-'), 0, 0);
        label += QStringLiteral(" - ") + tr(translate, bank);
    }
    id.label = label;
    row.id = id;
    // The payee's id travels in partyId because id already holds the account number; payeeIdOf
    // reads it back from there.
    AccountId party;
    party.value = payee.id.value_or(QString());
    row.partyId = party;
    return row;
}

QList<Account> payeeRows(const QList<PayeeGroup> &groups, const Translate &translate)
{
    QList<Account> rows;
    for (const PayeeGroup &group : groups) {
        // A group without a list counts as an empty one and adds no rows.
        for (const Payee &payee : group.listPayees.value_or(QList<Payee>()))
            rows.append(payeeAsAccount(payee, translate));
    }
    return rows;
}

QString payeeIdOf(const Account &row)
{
    return idValue(row.partyId);
}

bool isInternalPayeeRow(const Account &row)
{
    // Only the length is tested, not whether the characters are digits. A row without a number has
    // length 0 and so is not internal.
    return idValue(row.id).size() == 20;
}

QDate firstInstructionDate(const QDate &today)
{
    return today.addDays(1);
}

QDate lastInstructionDate(const QDate &today)
{
    const int year = today.year();
    // year % 10 is the year's place in its decade: for 2026, 2026 + 10 - 6 gives 2030, and the day
    // before 1 January 2030 is 2029-12-31. For 2030 the remainder is 0, so the sum is 2040 and the
    // result 2039-12-31.
    return QDate(year + 10 - year % 10, 1, 1).addDays(-1);
}

QDate pickerStartDate(const QString &text, const QDate &today)
{
    if (const std::optional<QDateTime> parsed = parseServerDate(text); parsed && parsed->isValid())
        return parsed->date();
    return firstInstructionDate(today);
}

QString instancesError(const QString &text, const Translate &translate)
{
    if (text.trimmed().isEmpty())
        return tr(translate, QStringLiteral("This field is required"));
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Text that is no number, a number too large for 64 bits, 0 and negative numbers all end here;
    // 1 to 999 pass both checks.
    if (!ok || value < 1)
        return tr(translate, QStringLiteral("Minimum")) + QStringLiteral(" 1");
    if (value > 999)
        return tr(translate, QStringLiteral("Maximum")) + QStringLiteral(" 999");
    return QString();
}

QString endDateError(const QString &startText, const QString &endText, const Translate &translate)
{
    if (endText.trimmed().isEmpty())
        return tr(translate, QStringLiteral("This field is required"));
    const std::optional<QDateTime> start = parseServerDate(startText);
    const std::optional<QDateTime> end = parseServerDate(endText);
    // The order is checked only when both texts read as dates, and the same day for both passes. A
    // start that cannot be read is reported under its own field by InstructionSchedule::validate.
    if (start && end && start->isValid() && end->isValid() && end->date() < start->date())
        return tr(translate, QStringLiteral("End date can not be before start date"));
    return QString();
}

QString scheduleSummary(const QString &frequencyText, const QString &startText, bool endsOnDate,
                        const QString &endText, const QString &instances, const Translate &translate)
{
    // With untranslated keys, a monthly schedule of 12 reads "Payment frequency Monthly", then on
    // the next line "Start date 2026-01-05 - Instances 12".
    return tr(translate, QStringLiteral("Payment frequency")) + QLatin1Char(' ') + frequencyText + QLatin1Char('\n')
        + tr(translate, QStringLiteral("Start date")) + QLatin1Char(' ') + startText + QStringLiteral(" - ")
        + tr(translate, endsOnDate ? QStringLiteral("End date") : QStringLiteral("Instances")) + QLatin1Char(' ')
        + (endsOnDate ? endText : instances);
}

QVariantList instructionDetailsRows(const PaymentInstruction &instruction,
                                    const QList<EnumRepresentation> &frequencies, const Translate &translate)
{
    QString amount;
    if (instruction.amount)
        amount = instruction.amount->formatted() + QLatin1Char(' ') + (instruction.amount->currency.isEmpty() ? QStringLiteral("YER") : instruction.amount->currency);
    QString frequency;
    for (const EnumRepresentation &f : frequencies) {
        // The first test keeps an entry without a value from matching an instruction that has no
        // frequency. With no match the cell stays empty.
        if (f.value && f.value == instruction.frequency) {
            frequency = tr(translate, f.description.value_or(QString()));
            break;
        }
    }
    // The end kind is not stored in the instruction: a missing end date means it ends by
    // instances. InstructionSchedule::applyTo keeps to this by resetting the end that was not
    // chosen.
    const bool byInstances = !instruction.endDate;
    return QVariantList{
        QVariantList{cell(tr(translate, QStringLiteral("Amount")), amount),
                     cell(tr(translate, QStringLiteral("Payment frequency")), frequency)},
        QVariantList{cell(tr(translate, QStringLiteral("From account")), idValue(instruction.debitAccountId)),
                     cell(tr(translate, QStringLiteral("To account")), idValue(instruction.creditAccountId))},
        QVariantList{cell(tr(translate, QStringLiteral("Start date")), dateText(instruction.startDate)),
                     byInstances ? cell(tr(translate, QStringLiteral("Instances")), instruction.instances.value_or(QString()))
                                 : cell(tr(translate, QStringLiteral("End date")), dateText(instruction.endDate))},
    };
}

QString instructionErrorText(const PaymentInstruction &reply, const Translate &translate)
{
    // errorMessage() is asked only when the status holds a message; otherwise the text stays empty
    // and the fallbacks below decide.
    const QString text = reply.status && reply.status->message ? reply.errorMessage() : QString();
    if (!text.isEmpty())
        return text;
    if (reply.status && reply.status->message && reply.status->message->code
        && !reply.status->message->code->isEmpty())
        return *reply.status->message->code;
    return tr(translate, QStringLiteral("Unknown error"));
}

QVariantMap instructionCard(const PaymentInstruction &instruction, const Translate &translate)
{
    QVariantMap card;
    // A missing amount is shown as 0 in YER rather than leaving the card without a sum.
    const double amount = instruction.amount ? instruction.amount->amount.value_or(0.0) : 0.0;
    const QString currency = instruction.amount ? (instruction.amount->currency.isEmpty() ? QStringLiteral("YER") : instruction.amount->currency)
                                                : QStringLiteral("YER");
    card.insert(QStringLiteral("amount"), tr(translate, QStringLiteral("Amount")) + QStringLiteral(": "));
    // The English locale fixes Latin digits and comma grouping whatever the app's language, and
    // the shortest form adds no padding zeros: 1500.50 is shown as "1,500.5".
    card.insert(QStringLiteral("amountValue"),
                QLocale(QLocale::English).toString(amount, 'f', QLocale::FloatingPointShortest) + QLatin1Char(' ')
                    + tr(translate, currency));
    // After an Arabic label the digits of "2026-12-20" would be laid out
    // right to left ("20-12-2026"): a left-to-right mark keeps the date whole.
    const QString ltr(QChar(0x200E));
    card.insert(QStringLiteral("next"), tr(translate, QStringLiteral("Next date")) + QStringLiteral(": ") + ltr
                                            + dateText(instruction.nextExecutionDate));
    // An instruction that ends by instances has no end date, so only the label appears here.
    card.insert(QStringLiteral("expires"), tr(translate, QStringLiteral("Expired In")) + QStringLiteral(": ") + ltr
                                               + dateText(instruction.endDate));
    card.insert(QStringLiteral("fromLabel"), tr(translate, QStringLiteral("From account")));
    card.insert(QStringLiteral("from"), idValue(instruction.debitAccountId));
    card.insert(QStringLiteral("toLabel"), tr(translate, QStringLiteral("To account")));
    card.insert(QStringLiteral("to"), idValue(instruction.creditAccountId));
    card.insert(QStringLiteral("reference"), tr(translate, QStringLiteral("Reference Code")) + QStringLiteral(": ")
                                                 + instruction.externalReferenceNumber.value_or(QString()));
    card.insert(QStringLiteral("processType"),
                tr(translate, QStringLiteral("Process type")) + QStringLiteral(": ")
                    + tr(translate, instruction.paymentType.value_or(QString())));
    // The cancellation request builds its path from a reference, so a card without one is marked
    // as not cancellable.
    card.insert(QStringLiteral("cancellable"), !instruction.externalReferenceNumber.value_or(QString()).isEmpty());
    return card;
}

} // namespace zivra::transfers
