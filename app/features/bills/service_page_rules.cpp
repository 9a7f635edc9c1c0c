/*
 * Answers the service pages' questions about a biller from its id, its kind and the route's
 * parameters. The functions share no state and do not call one another, so each can be changed
 * alone. Hints and offers are chosen by fixed ids with a default branch: an id not listed gets no
 * hint, keeps the contact picker and offers saved subscribers to customers.
 */
#include "service_page_rules.h"

#include "digit_formatters.h"

#include <algorithm>

namespace zivra::bills {

int serviceGridColumns(double width)
{
    return width >= 1200 ? 6 : 4;
}

double billDetailsMaxHeight(double viewHeight)
{
    // A view 700 high allows 400; one of 250 gives 0 instead of a negative height.
    return std::max(0.0, viewHeight - 300);
}

QString serviceDetailsTitle(const Biller &biller, const QString &routeTitle)
{
    if (!routeTitle.isEmpty())
        return routeTitle;
    // Tested before the kind, so an operator takes this title whatever its kind says.
    if (isMobileOperator(biller))
        return QStringLiteral("Mobile phone recharge");
    if (biller.kind == QLatin1String("internet"))
        return QStringLiteral("Internet recharge");
    return biller.title;
}

std::optional<QString> subscriberNumberHint(const Biller &biller)
{
    switch (biller.id) {
    case 42101:
    case 42102:
    case 42103:
    case 42104:
    case 50000:
        return QStringLiteral("Subscriber number is a mobile number");
    case 50001:
        return QStringLiteral("Subscriber number is a mobile number, you will get the service code to your mobile as sms message.");
    case 50006:
        return QStringLiteral("Subscriber number is a clipboard number");
    case 50005:
        return QStringLiteral("Subscriber number is a car plate number");
    case 1:
        return QStringLiteral("Subscriber number is a counter number, if you query by phone number you need to select the counter number from bill details");
    case 42106:
        return QStringLiteral("Subscriber number is a phone number");
    case 42105:
    case 42112:
        return QStringLiteral("Subscriber number is a phone number for ADSL or subscriber number Aden Net");
    default:
        return std::nullopt;
    }
}

bool offersSavedSubscribers(const Biller &biller, bool nonCustomer, const QVariantMap &routeParameters)
{
    if (nonCustomer)
        return false;
    const bool hasCardNumber = routeParameters.contains(QStringLiteral("cardNumber"));
    switch (biller.id) {
    case 50001:
        // Only the key's presence counts, so an empty filter also passes.
        return routeParameters.contains(QStringLiteral("filter"));
    case 50006:
    case 50005:
    case 80003:
        return false;
    case 80002:
        // A card number in the route or the processing type ISSUEANCE is each enough to withdraw
        // the offer.
        return !hasCardNumber
            && routeParameters.value(QStringLiteral("processingType")).toString() != QLatin1String("ISSUEANCE");
    case 80001:
        return !hasCardNumber;
    default:
        return true;
    }
}

bool offersContactPicker(const Biller &biller)
{
    switch (biller.id) {
    case 42108:
    case 1:
    case 42107:
    case 50006:
    case 50005:
        return false;
    default:
        return true;
    }
}

QString digitsOnlyText(const QString &text)
{
    QString out;
    // Converted before filtering, because the range test below admits only ASCII 0 to 9 and would
    // drop digits of another script. "77-1 2a" comes out as "7712".
    for (const QChar c : latinDigits(text)) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            out.append(c);
    }
    return out;
}


} // namespace zivra::bills
