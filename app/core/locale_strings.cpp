#include "locale_strings.h"
#include "locale_notifier.h"

#include "app_environment.h"
#include "core_logging.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>

namespace zivra {

namespace {

QPointer<LocaleStrings> &currentSlot()
{
    static QPointer<LocaleStrings> slot;
    return slot;
}

// Asset texts by path: a language loaded a second time reads no file.
QHash<QString, QByteArray> &assetCache()
{
    static QHash<QString, QByteArray> cache;
    return cache;
}

std::optional<QJsonObject> readTable(const QString &path, QString *error)
{
    auto &cache = assetCache();
    auto it = cache.constFind(path);
    QByteArray text;
    if (it != cache.constEnd()) {
        text = *it;
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            if (error)
                *error = QStringLiteral("cannot read ") + path;
            return std::nullopt;
        }
        text = file.readAll();
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("malformed table ") + path;
        return std::nullopt;
    }
    cache.insert(path, text);
    return doc.object();
}

} // namespace

LocaleStrings::LocaleStrings(QString languageCode, QJsonObject table, QObject *parent)
    : QObject(parent)
    , m_languageCode(std::move(languageCode))
    , m_table(std::move(table))
{
}

QString LocaleStrings::translate(const QString &key, const std::optional<QStringList> &values,
                                 const std::optional<QStringList> &placeholders) const
{
    const QJsonValue entry = m_table.value(key);
    QString text = entry.isString() ? entry.toString() : key;
    if (values && placeholders && values->size() == placeholders->size()) {
        for (qsizetype i = 0; i < values->size(); ++i) {
            if (!placeholders->at(i).isEmpty())
                text.replace(placeholders->at(i), values->at(i));
        }
    }
    return text;
}

QObject *LocaleStrings::notifier()
{
    static LocaleNotifier notifier;
    return &notifier;
}

LocaleStrings *LocaleStrings::current()
{
    auto &slot = currentSlot();
    if (!slot)
        setCurrent(new LocaleStrings(QString()));
    return slot;
}

void LocaleStrings::setCurrent(LocaleStrings *strings)
{
    auto &slot = currentSlot();
    if (slot == strings)
        return;
    LocaleStrings *old = slot;
    slot = strings;
    // The tables live as long as the process wants them; the notifier owns them.
    strings->setParent(notifier());
    Q_EMIT static_cast<LocaleNotifier *>(notifier())->currentChanged();
    if (old)
        old->deleteLater();
}

QString translate(const QString &key, const std::optional<QStringList> &values,
                  const std::optional<QStringList> &placeholders)
{
    return LocaleStrings::current()->translate(key, values, placeholders);
}

QString canonicalLanguageCode(const QString &localeName)
{
    QString code = localeName.section(QLatin1Char('_'), 0, 0).section(QLatin1Char('-'), 0, 0).toLower();
    static const QHash<QString, QString> deprecated = {
        {QStringLiteral("in"), QStringLiteral("id")}, {QStringLiteral("iw"), QStringLiteral("he")},
        {QStringLiteral("ji"), QStringLiteral("yi")}, {QStringLiteral("jw"), QStringLiteral("jv")},
        {QStringLiteral("mo"), QStringLiteral("ro")}, {QStringLiteral("sh"), QStringLiteral("sr")},
        {QStringLiteral("tl"), QStringLiteral("fil")},
    };
    return deprecated.value(code, code);
}

bool isSupportedLocale(const QString &localeName)
{
    const QString code = canonicalLanguageCode(localeName);
    return code == QLatin1String("en") || code == QLatin1String("ar");
}

LocaleStrings *loadTranslations(const QString &localeName, const QString &assetsRoot, QString *error)
{
    const QString canonical = canonicalLanguageCode(localeName);
    qCInfo(lcCore).noquote() << canonical + QStringLiteral(" ------- lang");
    const QString code = isSupportedLocale(canonical) ? canonical : QStringLiteral("en");

    const QString base = assetsRoot + QStringLiteral("/packages/common/config/locales/") + code + QStringLiteral(".json");
    const QString own = assetsRoot + QStringLiteral("/packages/") + AppEnvironment::instance().packageName
                        + QStringLiteral("/config/locales/") + code + QStringLiteral(".json");
    const auto baseTable = readTable(base, error);
    if (!baseTable)
        return nullptr;
    auto table = readTable(own, error);
    if (!table)
        return nullptr;
    // The application's table is the large one and wins: the base adds only
    // the keys it lacks. (Laying hundreds of keys one by one into the small
    // base table was most of the start-up's translation time.)
    for (auto it = baseTable->constBegin(); it != baseTable->constEnd(); ++it) {
        if (!table->contains(it.key()))
            table->insert(it.key(), it.value());
    }
    auto *strings = new LocaleStrings(code, std::move(*table));
    LocaleStrings::setCurrent(strings);
    return strings;
}

} // namespace zivra
