/*
 * Turns an inquiry reply into table rows of one or two cells. buildInquirySummary feeds a Packer
 * in display order, so the order of its calls decides which single cells end up side by side. A
 * failed reply with a message gives one error row and nothing else. Bill entries add a closing
 * button row, whose message comes from billChoiceMessage, which in turn asks entryOffersSelect.
 */
#include "inquiry_summary.h"

#include "switch_dates.h"

#include <QVariantList>

namespace zivra::bills {

namespace {

// Provider, Remain and Balance added as single cells give one row with Provider and Remain and a
// second with Balance alone. If a two-cell row follows, Balance stays alone, because only the last
// row can be joined.
class Packer
{
public:
    // A cell of its own row: two-cell entries always start a row.
    void row(const QString &kind, const SummaryCell &a, const SummaryCell &b)
    {
        m_rows.append({kind, {a, b}});
    }
    // A single cell joins a last row that holds one cell.
    void cell(const SummaryCell &c)
    {
        if (!m_rows.isEmpty() && m_rows.last().cells.size() == 1)
            m_rows.last().cells.append(c);
        else
            m_rows.append({QString(), {c}});
    }
    QList<InquirySummaryRow> rows() const { return m_rows; }

private:
    QList<InquirySummaryRow> m_rows;
};

SummaryCell cell(const char *label, const QVariant &value)
{
    return {QString::fromUtf8(label), value};
}

} // namespace

bool entryOffersSelect(const Biller &biller, const QJsonObject &entry, const QString &subscriberText)
{
    if (biller.id != 1)
        return false;
    // Only a counter of its own can be taken over as the number.
    const QJsonValue meter = entry.value(QStringLiteral("METER_ID"));
    // A METER_ID that is not a string, is empty or equals the number already typed offers nothing
    // to take over.
    return meter.isString() && !meter.toString().isEmpty() && meter.toString() != subscriberText;
}

QString billChoiceMessage(const Biller &biller, const QList<QJsonObject> &entries, const QString &subscriberText)
{
    // Two or more entries ask for a choice whatever the biller; a single entry does so only when
    // it offers another counter.
    if (entries.size() >= 2)
        return QStringLiteral("You have multiple counters linked to your account, please choose one from bill details!");
    if (entries.size() == 1 && entryOffersSelect(biller, entries.first(), subscriberText))
        return QStringLiteral("You need to choose counter id from bill details!");
    return QString();
}

QList<InquirySummaryRow> buildInquirySummary(const Biller &biller, const SubscriberInquiryResponse &reply,
                                             const QString &subscriberText,
                                             const std::function<QString(const QString &)> &translate)
{
    Packer packer;
    // A failed reply without a message does not stop here: its rows are built from whatever data
    // it carries.
    if (!reply.succeeded() && !reply.msg.value_or(QString()).isEmpty()) {
        packer.row(QStringLiteral("error"), cell("Failed", QString()), cell("", *reply.msg));
        return packer.rows();
    }
    const SubscriberInfo sd = reply.sd.value_or(SubscriberInfo());
    if (isMobileOperator(biller)) {
        packer.cell(cell("Provider", translate(biller.title)));
    } else if (biller.id == 42108 || biller.id == 42107 || biller.id == 1) {
        if (sd.name)
            packer.row(QStringLiteral("header"), cell("Subscriber", QString()), cell("", *sd.name));
        if (sd.message)
            packer.row(QString(), cell("Details", QString()), cell("", *sd.message));
        if (sd.balance)
            packer.cell(cell("Bill amount", *sd.balance));
    }
    if (sd.remain)
        packer.cell(cell("Remain", *sd.remain));
    // reply.bal decides whether the row appears, but the subscriber's own balance is shown in
    // preference to it.
    if (reply.bal)
        packer.cell(cell("Balance", sd.balance.value_or(*reply.bal)));
    if (sd.expiryDate)
        packer.cell(cell("Expire date", entryDateText(*sd.expiryDate)));
    if (sd.lendAmount.value_or(0) > 0)
        packer.row(QString(), cell("Lend", QString()), cell("", *sd.lendAmount));
    QList<BundleOffer> priced;
    for (const BundleOffer &o : sd.offers) {
        // Offers with no cost or a cost of zero are dropped, and the header row is written only if
        // some offer remains.
        if (o.cost.value_or(0) > 0)
            priced.append(o);
    }
    if (!priced.isEmpty()) {
        packer.row(QStringLiteral("header"), cell("Offer", QString()), cell("Expire date", QString()));
        for (const BundleOffer &o : priced) {
            const QString expiry = o.expiry ? o.expiry->toString(QStringLiteral("yyyy-MM-dd HH:mm")) : QString();
            packer.row(QString(), cell("", o.name.value_or(QString())), cell("", expiry));
        }
    }
    if (!reply.extData.isEmpty()) {
        QVariantList entries;
        for (const QJsonObject &e : reply.extData)
            entries.append(e.toVariantMap());
        // The second cell's value is the list of entries itself, not a text.
        packer.row(QStringLiteral("button"), cell("MustChoose", billChoiceMessage(biller, reply.extData, subscriberText)),
                   cell("Bill Details", entries));
    }
    return packer.rows();
}

} // namespace zivra::bills
