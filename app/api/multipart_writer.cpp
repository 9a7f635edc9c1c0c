/*
 * Serialises a form into a multipart body: fields first, then files, each after a boundary line,
 * with a closing boundary at the end. writeMultipartBody pushes the pieces into a callback, and
 * multipartBody gathers them into one array. Writing uses up the file parts, so a form with files
 * can be written once, while one with fields only can be written again.
 */
#include "multipart_writer.h"

#include <QRegularExpression>

namespace zivra {

namespace {

const QByteArray kCrlf = "\r\n";

bool isPlainAscii(const QString &value)
{
    // An empty value counts as not plain, so its field gets the charset headers too.
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        if (c.unicode() >= 128)
            return false;
    }
    return true;
}

} // namespace

bool FilePart::open(QByteArray *bytes)
{
    if (m_opened)
        return false;
    m_opened = true;
    *bytes = m_content;
    return true;
}

QString escapeFormName(const QString &name)
{
    // The pair stands first in the alternation, so CR LF becomes one "%0D%0A" and not two.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\r|\n"));
    QString escaped = name;
    escaped.replace(breaks, QStringLiteral("%0D%0A"));
    escaped.replace(QLatin1Char('"'), QStringLiteral("%22"));
    return escaped;
}

bool writeMultipartBody(FormData &form, const std::function<void(const QByteArray &)> &sink, QString *error)
{
    const QByteArray delimiter = "--" + form.boundary.toUtf8() + kCrlf;
    for (const auto &field : form.fields) {
        QByteArray head = delimiter + "content-disposition: form-data; name=\"" + escapeFormName(field.first).toUtf8() + "\"";
        if (!isPlainAscii(field.second))
            head += kCrlf + "content-type: text/plain; charset=utf-8" + kCrlf + "content-transfer-encoding: binary";
        sink(head + kCrlf + kCrlf);
        sink(field.second.toUtf8());
        sink(kCrlf);
    }
    for (const auto &file : form.files) {
        QByteArray head = delimiter + "content-disposition: form-data; name=\"" + escapeFormName(file.first).toUtf8() + "\"";
        for (const auto &entry : file.second->headers().entries()) {
            for (const QString &value : entry.second)
                head += kCrlf + entry.first.toUtf8() + ": " + value.toUtf8();
        }
        sink(head + kCrlf + kCrlf);
        QByteArray bytes;
        // By now the sink has taken the earlier parts and this part's head. After a false return
        // its content is incomplete and must be dropped, as multipartBody does.
        if (!file.second->open(&bytes)) {
            if (error)
                *error = QStringLiteral("The FilePart has already been finalized. This typically means you are using the same FilePart in repeated requests.");
            return false;
        }
        sink(bytes);
        sink(kCrlf);
    }
    sink("--" + form.boundary.toUtf8() + "--" + kCrlf);
    return true;
}

std::optional<QByteArray> multipartBody(FormData &form, QString *error)
{
    QByteArray body;
    if (!writeMultipartBody(form, [&body](const QByteArray &chunk) { body += chunk; }, error))
        return std::nullopt;
    return body;
}

} // namespace zivra
