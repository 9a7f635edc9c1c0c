#pragma once

// JSON texts read in the order they are written: Qt's JSON object sorts its
// keys, and the server's lists of named values (a bill's details, the
// switch's descriptions, the closing prices) are shown in their order.

#include <QString>
#include <QStringList>

#include <utility>

namespace zivra::json {

// The top-level keys of a text that QJsonDocument reads as an object, each
// once (its first place); empty for any other text.
QStringList objectKeysInOrder(const QString &objectText);

// The top-level members of an object text, each key once (its first place)
// with the text of its value as written; empty for any other text.
QList<std::pair<QString, QString>> objectMembersInOrder(const QString &objectText);

// The texts of the elements of an array text, in order; empty for any other text.
QStringList arrayElementsInOrder(const QString &arrayText);

} // namespace zivra::json
