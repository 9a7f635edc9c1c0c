/*
 * Turns available widths into column counts and segment widths, and maps keyboard and element
 * kinds to input hints and view file names. Results depend on the arguments alone; FormLayout
 * offers them to QML.
 */
#include "form_layout.h"

#include <QHash>

#include <algorithm>

namespace zivra::forms {

int chipColumns(double width)
{
    if (width >= 1170)
        return 6;
    if (width >= 700)
        return 4;
    if (width >= 500)
        return 3;
    return 2;
}

int gridColumns(double width, int baseColumns)
{
    // Zero or a negative count means unset: a width of 700 then gives 4 + 4 = 8.
    const int base = baseColumns > 0 ? baseColumns : 4;
    if (width >= 700)
        return base + 4;
    if (width >= 500)
        return base + 2;
    return base;
}

int listColumns(double width)
{
    if (width >= 700)
        return 4;
    if (width >= 500)
        return 3;
    return 1;
}

double filterSegmentWidth(double innerWidth, int count)
{
    if (count <= 0)
        return 0;
    // 400 units for 4 segments give 100 - 13 = 87; a narrow bar stops at 0 instead of going
    // negative.
    return std::max(0.0, innerWidth / count - 13);
}

int FormLayout::inputHints(const QString &keyboard) const
{
    static const QHash<QString, int> hints{
        {QStringLiteral("number"), Qt::ImhDigitsOnly},
        {QStringLiteral("phone"), Qt::ImhDialableCharactersOnly},
        {QStringLiteral("emailAddress"), Qt::ImhEmailCharactersOnly},
        {QStringLiteral("url"), Qt::ImhUrlCharactersOnly},
        {QStringLiteral("datetime"), Qt::ImhDate | Qt::ImhTime},
        {QStringLiteral("multiline"), Qt::ImhMultiLine},
        {QStringLiteral("visiblePassword"), Qt::ImhNoPredictiveText | Qt::ImhNoAutoUppercase},
    };
    // An unknown or empty kind sets no hints.
    return hints.value(keyboard, Qt::ImhNone);
}

QString FormLayout::viewFor(const QString &kind) const
{
    if (kind.isEmpty())
        return {};
    return kind.at(0).toUpper() + kind.mid(1) + QStringLiteral("ElementView.qml");
}

} // namespace zivra::forms
