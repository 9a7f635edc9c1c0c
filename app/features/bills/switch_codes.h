#pragma once

// The top-up switch's code tables: what a request asks for (action codes)
// and what kind of subscriber or product it concerns (subscriber modes).

#include <QList>
#include <QString>

#include <optional>

namespace zivra::bills {

struct TopUpActionCode {
    int code = 7100;
    QString name;
    QString label; // Arabic, as the switch names it

    bool operator==(const TopUpActionCode &other) const { return code == other.code; }
};

// 4001 balance, 4003 bundle renewal, 4006 balance and offers, 7100 payment,
// 7200 offers and bundles, 7600 wholesale, 7700 entertainment cards.
const QList<TopUpActionCode> &topUpActionCodes();
std::optional<TopUpActionCode> actionCodeOf(qint64 code);
TopUpActionCode paymentAction(); // 7100

struct SubscriberMode {
    int code = -1;
    QString name;
    QString label;
    std::optional<int> itemCode; // the games' item codes

    bool operator==(const SubscriberMode &other) const { return code == other.code; }
};

// Rows 0 to 8; "unknown" (-1) is only the initial value of a selection and
// is never found by its code.
const QList<SubscriberMode> &subscriberModes();
std::optional<SubscriberMode> subscriberModeOf(qint64 code);
SubscriberMode unknownMode();

inline constexpr int kModeUnspecified = 0;
inline constexpr int kModePrePaid = 1;
inline constexpr int kModePostPaid = 2;

} // namespace zivra::bills
