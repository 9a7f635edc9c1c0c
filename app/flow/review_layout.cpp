#include "review_layout.h"

#include "html_entities.h"

#include <algorithm>

namespace zivra::flow {

double ReviewLayout::tileWidth(double gridWidth, int span, double spacing)
{
    const int s = std::clamp(span, 1, 4);
    const double column = std::max(0.0, (gridWidth - 3 * spacing) / 4);
    // A hair less than the exact width, so that two halves always share a line.
    return std::max(0.0, column * s + spacing * (s - 1) - 0.01);
}

QString ReviewLayout::decoded(const QString &text)
{
    return decodeHtmlEntities(text);
}

} // namespace zivra::flow
