// Masking of a secret shown on screen (balances, card numbers, codes) until
// the customer reveals it.
#pragma once

#include <QString>

namespace zivra {

// While hidden, the characters from `start` up to `end` become "X"; without
// a range (end <= start) every character does. A text shorter than `end`
// is shown as it is.
QString maskRange(bool hidden, const QString &text, int start = 0, int end = 0);

} // namespace zivra
