#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QTest>

namespace zivra::test {

// A JSON object from the text of a table row; fails the test on bad JSON.
inline QJsonObject obj(const QString &text)
{
    QJsonParseError err{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &err);
    if (err.error != QJsonParseError::NoError || !doc.isObject())
        qFatal("bad JSON in test table: %s", qPrintable(text));
    return doc.object();
}

inline QString compact(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

// A fixture file of tests/models/data.
inline QByteArray fixture(const QString &name)
{
    QFile f(QString::fromLocal8Bit(qgetenv("ZIVRA_SOURCE_DIR")) + QStringLiteral("/tests/models/data/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

} // namespace zivra::test
