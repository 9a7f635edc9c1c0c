/*
 * Replaces part or all of a text with X characters while it is hidden, keeping its length.
 */
#include "text_mask.h"

#include <algorithm>

namespace zivra {

QString maskRange(bool hidden, const QString &text, int start, int end)
{
    int length = end - start;
    if (length < 1)
        length = int(text.size());
    if (!hidden || text.size() < end)
        return text;
    QString masked = text;
    // For "12345678" from 2 to 6, count is 4 and the result "12XXXX78".
    const int from = std::clamp(start, 0, int(text.size()));
    const int count = std::min(length, int(text.size()) - from);
    masked.replace(from, count, QString(count, QLatin1Char('X')));
    return masked;
}

} // namespace zivra
