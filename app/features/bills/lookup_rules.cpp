/*
 * Decides what follows from a biller and a typed number: nothing yet, an error, form validation,
 * the details or an inquiry. decideLookup checks the number by the biller's rules; where the
 * number itself points to a biller, switchingTo may change it before proceed picks the final step.
 * No state is kept between calls.
 */
#include "lookup_rules.h"

namespace zivra::bills {

namespace {

LookupDecision stop()
{
    return {};
}

LookupDecision error(const char *message, bool dismiss = false)
{
    LookupDecision d;
    d.kind = LookupDecision::Kind::Error;
    d.message = QString::fromUtf8(message);
    d.dismissKeyboard = dismiss;
    return d;
}

const char *const kNotSupported = "Service provider not supported yet! please enter another phone number.";

// After the number checks: inquire when the biller has an inquiry.
LookupDecision proceed(const Biller &biller, LookupDecision d)
{
    // The decision comes in by value, so a switchTo or dismissKeyboard set earlier is kept.
    if (supportsInquiry(biller)) {
        d.kind = LookupDecision::Kind::Inquire;
        d.action = biller.id == 42103 ? 4006 : 4001;
    } else {
        d.kind = LookupDecision::Kind::ShowDetails;
    }
    return d;
}

LookupDecision switchingTo(const Biller &current, const Biller &target, const QList<Biller> &enabled)
{
    // Checked before anything else, so a biller that is not enabled is neither switched to nor
    // inquired.
    if (!enabledOrAll(enabled).contains(target))
        return error(kNotSupported, true);
    LookupDecision d;
    d.dismissKeyboard = true;
    if (!(target == current))
        d.switchTo = target;
    return proceed(target, d);
}

} // namespace

std::optional<Biller> operatorOfNumber(const QString &number)
{
    const QString prefix = number.left(2);
    if (prefix == QLatin1String("71"))
        return billerById(42101);
    if (prefix == QLatin1String("73"))
        return billerById(42102);
    if (prefix == QLatin1String("77") || prefix == QLatin1String("78"))
        return billerById(42103);
    if (prefix == QLatin1String("70"))
        return billerById(42104);
    return std::nullopt;
}

LookupDecision decideLookup(const Biller &current, const QString &number, const QList<Biller> &enabled,
                            const QVariantMap &extras)
{
    const qsizetype n = number.size();
    if (isMobileOperator(current)) {
        // An incomplete number is no error, as the customer may still be typing; only nine digits
        // with an unknown prefix are. With biller 42101, "771234567" switches to 42103.
        if (n != 9)
            return stop();
        const std::optional<Biller> op = operatorOfNumber(number);
        if (!op)
            return error("Phone number not correct!", true);
        return switchingTo(current, *op, enabled);
    }
    switch (current.id) {
    case 42106:
        return n == 8 ? proceed(current, {}) : stop();
    case 42113:
        return n == 9 && number.startsWith(QLatin1Char('1')) ? proceed(current, {}) : stop();
    case 42105:
    case 42112:
        // These two billers share a field, and the number's shape picks between them: nine digits
        // from 798 mean 42112, eight digits from 0 mean 42105.
        if (n == 9 && number.startsWith(QLatin1String("798")))
            return switchingTo(current, billerById(42112), enabled);
        if (n == 8 && number.startsWith(QLatin1Char('0')))
            return switchingTo(current, billerById(42105), enabled);
        return stop();
    case 42107:
    case 42108:
        if (n != 6 && n != 7)
            return stop();
        if (current.id == 42108 && !extras.contains(QStringLiteral("sac")))
            return stop();
        return proceed(current, {});
    case 1:
        // Without an "item" key the form must be validated first; once extras holds it, the lookup
        // goes ahead.
        if (!extras.contains(QStringLiteral("item"))) {
            LookupDecision d;
            d.kind = LookupDecision::Kind::ValidateForm;
            return d;
        }
        return proceed(current, {});
    default:
        return proceed(current, {});
    }
}

} // namespace zivra::bills
