// The string tables of the current language and `translate`.
#pragma once

#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zivra {

class LocaleStrings : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("loaded by the application")
    Q_PROPERTY(QString languageCode READ languageCode CONSTANT FINAL)
    Q_PROPERTY(bool rightToLeft READ rightToLeft CONSTANT FINAL)
public:
    explicit LocaleStrings(QString languageCode, QJsonObject table = {}, QObject *parent = nullptr);
    // Tables that `parse` gives the first time a text is asked for.
    LocaleStrings(QString languageCode, std::function<QJsonObject()> parse, QObject *parent = nullptr);

    QString languageCode() const { return m_languageCode; }
    bool rightToLeft() const { return m_languageCode == QLatin1String("ar"); }
    const QJsonObject &table() const;

    // The key's text (the key itself when absent). The placeholders are
    // replaced only when both lists are given and equally long.
    QString translate(const QString &key, const std::optional<QStringList> &values,
                      const std::optional<QStringList> &placeholders) const;
    Q_INVOKABLE QString tr(const QString &key) const { return translate(key, std::nullopt, std::nullopt); }
    Q_INVOKABLE QString trWith(const QString &key, const QStringList &values, const QStringList &placeholders) const
    {
        return translate(key, values, placeholders);
    }

    // The process-wide current tables; an empty one with the empty code
    // when none was made yet.
    static LocaleStrings *current();
    static void setCurrent(LocaleStrings *strings);
    // Emits `currentChanged` whenever the current tables are replaced.
    static QObject *notifier();

private:
    QString m_languageCode;
    mutable std::function<QJsonObject()> m_parse;
    mutable QJsonObject m_table;
};

QString translate(const QString &key, const std::optional<QStringList> &values = std::nullopt,
                  const std::optional<QStringList> &placeholders = std::nullopt);

// The language part of a locale name ("ar_YE", "ar-YE", "ar"), lower case,
// with deprecated codes replaced by their current form ("iw" becomes "he").
QString canonicalLanguageCode(const QString &localeName);
bool isSupportedLocale(const QString &localeName);

// When loadTranslations parses the tables it has read.
enum class TableParse {
    // Now: a malformed table fails the load.
    Now,
    // The first time a text is asked for (the start: the first frame shows
    // none, and the application's table is every feature's texts). A
    // malformed table then gives no texts and a warning.
    OnFirstText,
};

// Loads the base table and the application's table laid over it for the
// locale (English for anything unsupported) from the assets folder and
// makes them current. On a missing file, or a malformed one parsed now, the
// current tables stay and `error` says why.
LocaleStrings *loadTranslations(const QString &localeName, const QString &assetsRoot, QString *error = nullptr,
                                TableParse parse = TableParse::Now);

} // namespace zivra
