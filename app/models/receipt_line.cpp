/*
 * Converts review and receipt rows to and from JSON, and shapes the outcome of a preparation that
 * failed. A failing status goes in through PreparedTransaction::failed, and
 * transactionErrorMessage later turns it into text to show.
 */
#include "receipt_line.h"

#include "html_entities.h"
#include "json_fields.h"

namespace zivra {

ReceiptLine ReceiptLine::fromJson(const QJsonObject &obj)
{
    ReceiptLine line;
    line.type = json::text(json::at(obj, "type"));
    // A missing span becomes 4, the full width of the grid, but a span that is present is not
    // checked against that range.
    line.column_span = int(json::integer(json::at(obj, "column_span")).value_or(4));
    line.title = json::text(json::at(obj, "title")).value_or(QString());
    line.subtitle = json::text(json::at(obj, "subtitle")).value_or(QString());
    return line;
}

QJsonObject ReceiptLine::toJson() const
{
    QJsonObject obj;
    obj.insert(QStringLiteral("type"), json::orNull(type));
    obj.insert(QStringLiteral("column_span"), column_span);
    obj.insert(QStringLiteral("title"), title);
    obj.insert(QStringLiteral("subtitle"), subtitle);
    return obj;
}

QJsonArray receiptLinesToJson(const QList<ReceiptLine> &lines)
{
    return json::writeList(lines);
}

PreparedTransaction PreparedTransaction::failed(std::optional<ResponseStatus> status)
{
    PreparedTransaction p;
    p.status = std::move(status);
    return p;
}

QString transactionErrorMessage(const PreparedTransaction &prepared)
{
    if (!prepared.status || !prepared.status->message)
        return QStringLiteral("Unknown error");
    const ApiProblem &problem = *prepared.status->message;
    const QString title = problem.title ? decodeHtmlEntities(*problem.title).trimmed() : QString();
    // A title that is blank after decoding and trimming counts as missing, so a title of spaces
    // with code "17" gives "17".
    if (!title.isEmpty())
        return title;
    if (problem.code && !problem.code->isEmpty())
        return *problem.code;
    return QStringLiteral("Unknown error");
}

} // namespace zivra
