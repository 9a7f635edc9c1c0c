#pragma once

// The keys of a JSON object text in the order they are written (Qt's JSON
// object sorts them, and the switch's descriptions are read in their order).

#include <QString>
#include <QStringList>

namespace zivra::bills {

// The top-level keys of a text that QJsonDocument reads as an object, each
// once (its first place); empty for any other text.
QStringList objectKeysInOrder(const QString &objectText);

} // namespace zivra::bills
