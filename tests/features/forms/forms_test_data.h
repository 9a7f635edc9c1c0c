/*
 * Turns JSON text and fixture files into the Qt values the form tests feed in and compare, and
 * ends the whole run through qFatal on a missing file or malformed JSON, so callers need no error
 * path.
 */
#pragma once

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTest>

namespace zivra::forms::test {

// A JSON object from a test's text; stops the test run on bad JSON.
inline QJsonObject object(const QString &text)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        qFatal("bad JSON in test: %s", qPrintable(text));
    return doc.object();
}

// Takes an array as well as an object at the top level, where object() stops on an array.
inline QJsonValue value(const QString &text)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError)
        qFatal("bad JSON in test: %s", qPrintable(text));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

// QJsonObject keeps its keys sorted, so equal objects give equal text whatever order they were
// filled in.
inline QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A fixture of tests/features/forms/data.
inline QJsonValue fixture(const char *name)
{
    // ZIVRA_FORMS_TEST_DATA must be a string literal, since it is joined to the slash at compile
    // time.
    QFile f(QStringLiteral(ZIVRA_FORMS_TEST_DATA "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &err);
    if (err.error != QJsonParseError::NoError)
        qFatal("bad JSON in fixture %s: %s", name, qPrintable(err.errorString()));
    return doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object());
}

inline QJsonArray fixtureList(const char *name) { return fixture(name).toArray(); }

} // namespace zivra::forms::test
