#pragma once

// The rows of the inquiry result table on the service details page: what
// the switch said about the subscriber, two cells a row.

#include "biller_catalog.h"
#include "subscriber_inquiry.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>

namespace zivra::bills {

struct SummaryCell {
    QString label;  // a text key; may be empty
    QVariant value; // text, number, or (the "Bill Details" cell) the list of entries
};

struct InquirySummaryRow {
    QString kind; // "", "header", "error" or "button"
    QList<SummaryCell> cells;
};

// `subscriberText` is the subscriber-number field's text; `translate`
// gives the biller's title in the customer's language.
QList<InquirySummaryRow> buildInquirySummary(const Biller &biller, const SubscriberInquiryResponse &reply,
                                             const QString &subscriberText,
                                             const std::function<QString(const QString &)> &translate);

// The message above the "Bill Details" button; empty when none is needed.
QString billChoiceMessage(const Biller &biller, const QList<QJsonObject> &entries, const QString &subscriberText);
// Whether a bill entry offers "Select" (commercial electricity, another counter).
bool entryOffersSelect(const Biller &biller, const QJsonObject &entry, const QString &subscriberText);

} // namespace zivra::bills
