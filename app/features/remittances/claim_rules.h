// What Claim Money shows of a claim: its history card and its receipt.
#pragma once

#include "davel_rules.h"

namespace zivra::remittances {

inline constexpr auto kHarvestHistoryEvent = "HarvestHistoryController";

// "sender", "amount", "time", "toAccount", "reference".
QVariantMap harvestHistoryCard(const HarvestClaim &claim, const Translate &tr, const QString &languageCode);

// The receipt of a listed claim, with its document path under the service
// prefix ("harvest/receipt/" + the claim's id).
struct HarvestReceipt
{
    Receipt receipt;
    QString documentPath;
};
HarvestReceipt harvestReceipt(const HarvestClaim &claim, const Translate &tr);

// The lines of step 1's subtitle once a look-up found the remittance.
QString harvestLookupSummary(const HarvestClaim &found, const Translate &tr);

} // namespace zivra::remittances
