#pragma once
// One row of a transaction's review or receipt, and what a transaction's
// preparatory step gives back.

#include "response_status.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

namespace zivra {

struct ReceiptLine {
    std::optional<QString> type; // "Header", "Note", "Transaction" or none
    int column_span = 4;         // out of four grid columns
    QString title;
    QString subtitle;

    static ReceiptLine fromJson(const QJsonObject &obj);
    // {"type", "column_span", "title", "subtitle"}, the type null when none.
    QJsonObject toJson() const;
    bool operator==(const ReceiptLine &) const = default;
};

QJsonArray receiptLinesToJson(const QList<ReceiptLine> &lines);

// The result of a process's preparatory step: the prepared payment's id and
// review rows on success, only the failing status otherwise.
struct PreparedTransaction {
    std::optional<QString> id;
    QList<ReceiptLine> rows;
    std::optional<ResponseStatus> status;

    // Exactly the problem code "0".
    bool isSuccess() const { return status && status->isSuccess(); }
    static PreparedTransaction failed(std::optional<ResponseStatus> status);
};

// The text of a failed preparation: the problem's title (references decoded,
// trimmed), else its code, else "Unknown error".
QString transactionErrorMessage(const PreparedTransaction &prepared);

} // namespace zivra
