#pragma once

#include <QString>

namespace zivra {

// The visible text of an HTML text such as the privacy notice: "<br>" and
// the end of every block become line breaks, the body's text is taken, then
// read as HTML once more, so character references are decoded twice. Empty
// when nothing is left; no line breaks at either end.
QString htmlToPlainText(const QString &html);

} // namespace zivra
