#pragma once

#include <QString>

namespace zivra {

// The visible text of an HTML text such as the privacy notice: "<br>" becomes
// a line break, the body's text is taken, then read as HTML once more, so
// character references are decoded twice. Empty when nothing is left.
QString htmlToPlainText(const QString &html);

} // namespace zivra
