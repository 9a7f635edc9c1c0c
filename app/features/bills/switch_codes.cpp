/*
 * Keeps two fixed tables, each built on first use, and finds their rows by number. A lookup scans
 * from the top and returns a copy of the first match, or nothing for an unlisted code, so callers
 * must handle both results.
 */
#include "switch_codes.h"

namespace zivra::bills {

const QList<TopUpActionCode> &topUpActionCodes()
{
    static const QList<TopUpActionCode> table = {
        {4001, QStringLiteral("payment"), QStringLiteral("الرصيد")},
        {4003, QStringLiteral("payment"), QStringLiteral("تجديد باقة")},
        {4006, QStringLiteral("payment"), QStringLiteral("استعلام عن الرصيد وقائمة العروض")},
        {7100, QStringLiteral("payment"), QStringLiteral("سداد")},
        {7200, QStringLiteral("offers"), QStringLiteral("عروض وباقات")},
        {7600, QStringLiteral("wholesale"), QStringLiteral("بيع الجملة")},
        {7700, QStringLiteral("entertainment"), QStringLiteral("الخدمات الترفيهية والبطائق")},
    };
    return table;
}

// The code is compared at its full 64 bits, so 4294974396, which is 7100 plus 2 to the power of
// 32, is not mistaken for 7100.
std::optional<TopUpActionCode> actionCodeOf(qint64 code)
{
    for (const TopUpActionCode &row : topUpActionCodes()) {
        if (row.code == code)
            return row;
    }
    return std::nullopt;
}

TopUpActionCode paymentAction()
{
    // Dereferenced without a check, so the table must keep its 7100 row.
    return *actionCodeOf(7100);
}

const QList<SubscriberMode> &subscriberModes()
{
    // Modes 3 to 8 have an item code, here the mode plus 51: mode 5 has 56. Modes 0 to 2 have
    // none.
    static const QList<SubscriberMode> table = {
        {0, QStringLiteral("unspecified"), QStringLiteral("وحدات مفتوح"), std::nullopt},
        {1, QStringLiteral("prePaid"), QStringLiteral("دفع مسبق"), std::nullopt},
        {2, QStringLiteral("postPaid"), QStringLiteral("فوترة"), std::nullopt},
        {3, QStringLiteral("pubgBundles"), QStringLiteral("شدات بوبجي"), 54},
        {4, QStringLiteral("pubgSeasons"), QStringLiteral("بوبجي مواسم"), 55},
        {5, QStringLiteral("freeFire"), QStringLiteral("Free Fire"), 56},
        {6, QStringLiteral("razerGold"), QStringLiteral("Razer Gold"), 57},
        {7, QStringLiteral("googlePlay"), QStringLiteral("Google Play"), 58},
        {8, QStringLiteral("appleStore"), QStringLiteral("Apple Store"), 59},
    };
    return table;
}

std::optional<SubscriberMode> subscriberModeOf(qint64 code)
{
    for (const SubscriberMode &row : subscriberModes()) {
        if (row.code == code)
            return row;
    }
    return std::nullopt;
}

SubscriberMode unknownMode()
{
    return {-1, QStringLiteral("unknown"), QString(), std::nullopt};
}

} // namespace zivra::bills
