/*
 * Helpers between a server reply and a file on disk, none of which keeps state between calls.
 * documentOf decides whether a reply is the document at all, and replyObject reads a reply as a
 * JSON envelope. dispositionFileName only decodes what the header says, so its result may still
 * hold separators; safeReceiptFileName cuts such a name down to one segment, and saveDocument
 * refuses a name with "/" in it.
 */
#include "document_files.h"

#include "accounts_logging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>

namespace zivra::accounts {

QString statementMediaType(const QString &format)
{
    if (format == QLatin1String("pdf"))
        return QStringLiteral("application/pdf");
    return QStringLiteral("text/") + format;
}

QString statementCriteriaText(const TransactionSearchCriteria &criteria)
{
    TransactionSearchCriteria listed = criteria;
    listed.media.reset();
    listed.mediaFormat.reset();
    const QJsonObject query = listed.toJson();
    QStringList parts;
    // The fixed key order sets the order of the parts in the text. A criterion that is unset or
    // not a JSON string adds no part and no extra "_".
    for (const char *key : {"fromDate", "toDate", "searchBy", "transactionType", "fromAmount", "toAmount",
                            "noOfTransactions"}) {
        const QJsonValue value = query.value(QLatin1String(key));
        if (value.isString())
            parts << value.toString();
    }
    QString text = parts.join(QLatin1Char('_'));
    return text.remove(QStringLiteral(".0"));
}

QString dispositionFileName(const http::Headers &headers)
{
    const QStringList values = headers.values(QStringLiteral("content-disposition"));
    if (values.isEmpty())
        return QString();
    static const QRegularExpression pattern(QStringLiteral("filename\\*?=([^;]+)"));
    // The capture runs to the next ";". From "attachment; filename*=UTF-8''My%20File.pdf" it takes
    // "UTF-8''My%20File.pdf", which the lines below turn into "My File.pdf".
    const QRegularExpressionMatch match = pattern.match(values.join(QStringLiteral("; ")));
    if (!match.hasMatch())
        return QString();
    QString name = match.captured(1);
    name.remove(QStringLiteral("UTF-8''"));
    name.remove(QLatin1Char('"'));
    return QUrl::fromPercentEncoding(name.toUtf8());
}

QString safeReceiptFileName(const QString &name)
{
    QString cleaned;
    for (const QChar c : name) {
        if (c.category() == QChar::Other_Control || c == QChar(0x7f))
            continue;
        cleaned.append(c);
    }
    // Only the last path segment, whichever separator the server used.
    const qsizetype cut = std::max(cleaned.lastIndexOf(QLatin1Char('/')), cleaned.lastIndexOf(QLatin1Char('\\')));
    if (cut >= 0)
        cleaned = cleaned.mid(cut + 1);
    cleaned.remove(QStringLiteral(".."));
    cleaned.remove(QLatin1Char(':'));
    cleaned = cleaned.trimmed();
    while (cleaned.startsWith(QLatin1Char('.')))
        cleaned.remove(0, 1);
    // Only the last extension is replaced: "a/b.12.html" has become "b.12.html" by now and ends as
    // "b.12.pdf".
    const qsizetype dot = cleaned.lastIndexOf(QLatin1Char('.'));
    QString base = dot >= 0 ? cleaned.left(dot) : cleaned;
    base = base.trimmed();
    if (base.isEmpty())
        return QStringLiteral("receipt.pdf");
    return base + QStringLiteral(".pdf");
}

QJsonObject replyObject(const http::Response &response)
{
    // The exact type is tested as well, because other types can also convert to a JSON object.
    if (response.data.canConvert<QJsonObject>() && response.data.metaType().id() == QMetaType::QJsonObject)
        return response.data.toJsonObject();
    if (response.data.metaType().id() == QMetaType::QJsonValue)
        return response.data.toJsonValue().toObject();
    return QJsonDocument::fromJson(response.dataText().toUtf8()).object();
}

DocumentReply documentOf(const http::Response &response, DocumentKind kind)
{
    DocumentReply out;
    QByteArray bytes;
    if (response.data.metaType().id() == QMetaType::QByteArray)
        bytes = response.data.toByteArray();
    else
        bytes = response.dataText().toUtf8();
    const QJsonDocument asJson = QJsonDocument::fromJson(bytes);
    // Filled whatever the status is, so a refusal sent with status 200 still reaches the caller
    // with its reason.
    if (asJson.isObject())
        out.failureBody = asJson.object();
    if (response.statusCode.value_or(0) != 200 || asJson.isObject() || bytes.isEmpty())
        return out;
    if (kind == DocumentKind::Pdf && !bytes.startsWith("%PDF-"))
        return out;
    out.bytes = bytes;
    return out;
}

std::optional<QString> saveDocument(const QString &folder, const QString &fileName, const QByteArray &bytes)
{
    if (folder.isEmpty() || fileName.isEmpty() || fileName.contains(QLatin1Char('/')))
        return std::nullopt;
    const QString path = QDir(folder).filePath(fileName);
    // QSaveFile writes beside the target and renames only on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        qCWarning(lcAccounts) << "a document could not be written:" << file.errorString();
        return std::nullopt;
    }
    // Set before commit, so the file already has owner-only access when it appears under its final
    // name.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // A short write skips commit, and the existing target then stays as it was.
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        qCWarning(lcAccounts) << "a document could not be written:" << file.errorString();
        file.cancelWriting();
        return std::nullopt;
    }
    return path;
}

} // namespace zivra::accounts
