// Statement and receipt files: their names, the checks a reply passes
// before it counts as the document, and writing it into the documents
// folder so that no half-written file is ever left under the final name.
#pragma once

#include "transaction_item.h"

#include "http/request.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace zivra::accounts {

// "csv" -> "text/csv", "pdf" -> "application/pdf".
QString statementMediaType(const QString &format);

// The criteria's set values (without media and mediaFormat) joined by "_",
// every ".0" removed: "CPR_A", "2024-01-01_2024-01-31_SPD_C_100_0".
QString statementCriteriaText(const TransactionSearchCriteria &criteria);

// The name the reply's "content-disposition" header gives, as written
// there (quotes and "UTF-8''" removed, percent escapes decoded); "" when
// the header names none.
QString dispositionFileName(const http::Headers &headers);

// A name that stays inside the folder: its last path segment, without
// "..", separators or control characters, ending in ".pdf";
// "receipt.pdf" when nothing is left.
QString safeReceiptFileName(const QString &name);

// A JSON reply's object (text or decoded), empty for anything else.
QJsonObject replyObject(const http::Response &response);

// What a download gave: the document's bytes, or nothing with the reason.
struct DocumentReply
{
    std::optional<QByteArray> bytes;
    QJsonObject failureBody; // the reply as an envelope when it was not the document
};

// Status 200, not a JSON envelope, and for PDF the "%PDF-" mark; text
// documents (CSV, HTML) only need to be non-empty.
enum class DocumentKind { Pdf, Text };
DocumentReply documentOf(const http::Response &response, DocumentKind kind);

// Writes under a temporary name in the folder and renames when complete;
// the final path, or none (nothing left behind) on a failure.
std::optional<QString> saveDocument(const QString &folder, const QString &fileName, const QByteArray &bytes);

} // namespace zivra::accounts
