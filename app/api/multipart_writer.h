// Form data and the multipart body written from it.
#pragma once

#include "http/headers.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <functional>
#include <memory>

namespace zivra {

// A file part: its own headers and a source that can be opened once.
class FilePart
{
public:
    FilePart(http::Headers headers, QByteArray content) : m_headers(std::move(headers)), m_content(std::move(content)) {}
    const http::Headers &headers() const { return m_headers; }
    bool opened() const { return m_opened; }
    // Gives the bytes once; a second opening is a state error (false).
    bool open(QByteArray *bytes);

private:
    http::Headers m_headers;
    QByteArray m_content;
    bool m_opened = false;
};

struct FormData
{
    QString boundary;
    QList<QPair<QString, QString>> fields;
    QList<QPair<QString, std::shared_ptr<FilePart>>> files;
};

// Writes the form's body chunk by chunk into the sink. Returns false, with
// the reason, when a file part had already been used.
bool writeMultipartBody(FormData &form, const std::function<void(const QByteArray &)> &sink, QString *error = nullptr);
// The whole body at once (the request client sends a complete body).
std::optional<QByteArray> multipartBody(FormData &form, QString *error = nullptr);

// "%0D%0A" for line breaks, "%22" for double quotes.
QString escapeFormName(const QString &name);

} // namespace zivra
