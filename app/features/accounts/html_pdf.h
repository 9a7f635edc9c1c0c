// A receipt the server sends as HTML, printed into a PDF on an A4 page with
// 2 cm margins. Nothing the HTML names (pictures, style sheets) is loaded.
#pragma once

#include <QByteArray>
#include <QString>

namespace zivra::accounts {

QByteArray htmlToPdf(const QString &html);

} // namespace zivra::accounts
