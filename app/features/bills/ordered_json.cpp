#include "ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zivra::bills {

QStringList objectKeysInOrder(const QString &objectText)
{
    const QByteArray utf8 = objectText.toUtf8();
    if (!QJsonDocument::fromJson(utf8).isObject())
        return {};
    // The text is valid JSON: walk it, and at depth 1 the string that follows
    // "{" or "," is a key. Strings are decoded by the JSON reader itself.
    QStringList keys;
    int depth = 0;
    bool expectKey = false;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (c == '"') {
            qsizetype end = i + 1;
            while (end < utf8.size() && utf8.at(end) != '"')
                end += utf8.at(end) == '\\' ? 2 : 1;
            if (depth == 1 && expectKey) {
                const QByteArray wrapped = '[' + utf8.mid(i, end - i + 1) + ']';
                const QString key = QJsonDocument::fromJson(wrapped).array().at(0).toString();
                if (!keys.contains(key))
                    keys.append(key);
                expectKey = false;
            }
            i = end;
        } else if (c == '{' || c == '[') {
            ++depth;
            expectKey = depth == 1 && c == '{';
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return keys;
}

} // namespace zivra::bills
