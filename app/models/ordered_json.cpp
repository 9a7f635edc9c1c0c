#include "ordered_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace zivra::json {

namespace {

// The end (one past) of the string that starts at `i` (its opening quote).
qsizetype stringEnd(const QByteArray &utf8, qsizetype i)
{
    qsizetype end = i + 1;
    while (end < utf8.size() && utf8.at(end) != '"')
        end += utf8.at(end) == '\\' ? 2 : 1;
    return end + 1;
}

// The end (one past) of the value that starts at `i`, or the end of the
// enclosing container.
qsizetype valueEnd(const QByteArray &utf8, qsizetype i)
{
    int depth = 0;
    for (qsizetype j = i; j < utf8.size(); ++j) {
        const char c = utf8.at(j);
        if (c == '"') {
            j = stringEnd(utf8, j) - 1;
            if (depth == 0)
                return j + 1;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            if (depth == 0)
                return j;
            if (--depth == 0)
                return j + 1;
        } else if (c == ',' && depth == 0) {
            return j;
        }
    }
    return utf8.size();
}

qsizetype skipBlanks(const QByteArray &utf8, qsizetype i)
{
    while (i < utf8.size() && (utf8.at(i) == ' ' || utf8.at(i) == '\n' || utf8.at(i) == '\r' || utf8.at(i) == '\t'))
        ++i;
    return i;
}

// The parts of a container text (valid JSON): for an object each key with
// its value's text, for an array each element's text with no key.
QList<std::pair<QString, QString>> parts(const QByteArray &utf8, bool object)
{
    QList<std::pair<QString, QString>> out;
    qsizetype i = skipBlanks(utf8, 0) + 1; // past the opening bracket
    while (true) {
        i = skipBlanks(utf8, i);
        if (i >= utf8.size() || utf8.at(i) == '}' || utf8.at(i) == ']')
            break;
        QString key;
        if (object) {
            const qsizetype end = stringEnd(utf8, i);
            // Strings are decoded by the JSON reader itself.
            key = QJsonDocument::fromJson('[' + utf8.mid(i, end - i) + ']').array().at(0).toString();
            i = skipBlanks(utf8, end) + 1; // past the colon
            i = skipBlanks(utf8, i);
        }
        const qsizetype end = valueEnd(utf8, i);
        out.append({key, QString::fromUtf8(utf8.mid(i, end - i)).trimmed()});
        i = skipBlanks(utf8, end);
        if (i < utf8.size() && utf8.at(i) == ',')
            ++i;
    }
    return out;
}

} // namespace

QList<std::pair<QString, QString>> objectMembersInOrder(const QString &objectText)
{
    const QByteArray utf8 = objectText.toUtf8();
    if (!QJsonDocument::fromJson(utf8).isObject())
        return {};
    QList<std::pair<QString, QString>> members;
    QStringList seen;
    for (auto &member : parts(utf8, true)) {
        if (seen.contains(member.first))
            continue;
        seen.append(member.first);
        members.append(std::move(member));
    }
    return members;
}

QStringList objectKeysInOrder(const QString &objectText)
{
    QStringList keys;
    for (const auto &member : objectMembersInOrder(objectText))
        keys.append(member.first);
    return keys;
}

QStringList arrayElementsInOrder(const QString &arrayText)
{
    const QByteArray utf8 = arrayText.toUtf8();
    if (!QJsonDocument::fromJson(utf8).isArray())
        return {};
    QStringList elements;
    for (const auto &element : parts(utf8, false))
        elements.append(element.second);
    return elements;
}

} // namespace zivra::json
