#pragma once

// The billers the bill module knows, and the rules keyed by biller id:
// subscriber-number length, action codes, category names by banking unit
// and the server's biller codes.

#include "switch_codes.h"

#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace zivra::bills {

struct Biller {
    qint64 id = -1; // the switch's service code ("SC") and the route's ":service"
    QString key;
    QString title;
    QString icon; // file under the module's picture folder; empty for "undefined"
    QString kind; // "phone", "internet", "virtual", "wallet" or ""

    bool isUndefined() const { return id == -1; }
    bool operator==(const Biller &other) const { return id == other.id; }
};

// Every biller in table order ("undefined" excluded).
const QList<Biller> &builtInBillers();
Biller undefinedBiller();
// The billers that start enabled, in the order start-up passes them.
QList<Biller> startUpBillers();
// An empty list stands for every built-in biller.
QList<Biller> enabledOrAll(const QList<Biller> &billers);

// The built-in biller of a whole-number id; a text ("42101") never matches.
Biller billerById(const QJsonValue &id);
Biller billerById(qint64 id);
// A route's ":service" segment read as a whole number.
Biller billerFromRouteText(const QString &text);

// The icon, an asset path the page resolves (App.assetUrl).
QString billerIconPath(const Biller &biller);

std::optional<int> subscriberNumberLength(const Biller &biller);
bool isMobileOperator(const Biller &biller);
bool isLandline(const Biller &biller);
// One code per biller; empty for an id the table lacks.
QList<TopUpActionCode> actionCodesForBiller(const Biller &biller);

// Details come without a subscriber lookup.
bool isFormDriven(const Biller &biller);
bool supportsInquiry(const Biller &biller);
bool isCardService(const Biller &biller); // 80001, 80002, 80003

// The server category of a biller id (decimal text) in a banking unit.
std::optional<QString> billerCategory(const QString &idText, const QString &unit);
// The server biller code of idText + suffix in a banking unit.
std::optional<QString> billerCode(const QString &idText, const QString &unit, const QString &suffix = QString());

// The built-in billers of one kind in table order; all of them when the kind
// is empty. Case-sensitive.
QList<Biller> billersOfKind(const QString &kind);

} // namespace zivra::bills
