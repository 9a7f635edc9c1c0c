#pragma once

// Keeps the catalogue in step with a subscriber: each inquiry starts from
// the catalogue as the switch last sent it, keeps the products of the
// subscriber's type and marks their current offers.

#include "subscriber_inquiry.h"
#include "switch_records.h"

#include <QList>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace zivra::bills {

// The catalogue read from its stored text; none when it is unreadable or
// has no "ExtData".
std::optional<QList<BundleCatalog>> readCatalogue(const QString &catalogueText);

// Applies a reply carrying subscriber details to the biller's entry of a
// fresh copy of the catalogue (the remembered region kept). A reply without
// details, or a catalogue without the biller, changes nothing.
void applyInquiry(std::optional<QList<BundleCatalog>> &catalogue, const QString &catalogueText, const Biller &biller,
                  const SubscriberInquiryResponse &reply, const QVariantMap &extras);

// Drops the selections of earlier forms and inquiries; for the two
// electricity billers the chosen station ("item", "sac") is kept.
void restoreCatalogSelection(std::optional<QList<BundleCatalog>> &catalogue, const QString &catalogueText,
                             const Biller &biller, const QVariantMap &values);

// The station an electricity page shows as chosen: the default region's
// selected product or else its first one; none for another biller or
// for the commercial biller, whose page starts without a station.
std::optional<QString> shownStation(const std::optional<QList<BundleCatalog>> &catalogue, const Biller &biller);
// Makes the electricity page show `station`; false when the biller's
// region has no such product.
bool showStation(std::optional<QList<BundleCatalog>> &catalogue, const Biller &biller, const QString &station);

} // namespace zivra::bills
