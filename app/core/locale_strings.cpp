/*
 * Supplies the texts behind `translate` from JSON tables read off the assets folder.
 * loadTranslations settles the language code, reads the base and application files through the
 * text cache, and gives setCurrent a LocaleStrings that holds either the merged table or a parser
 * to run later. setCurrent swaps the shared slot, announces it through the notifier, and schedules
 * the old tables for deletion. The free `translate` asks current() at each call, so it follows a
 * language change by itself. The slot, the cache and the delayed parse take no lock, so their use
 * has to stay on one thread.
 */
#include "locale_strings.h"
#include "locale_notifier.h"

#include "app_environment.h"
#include "core_logging.h"

#include <QFile>
#include <QJsonDocument>
#include <QPointer>

#include <utility>

namespace zivra {

namespace {

// A QPointer, so the slot turns null if the tables are deleted elsewhere; current() then makes an
// empty set instead of returning a dangling pointer.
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

// Does not cache what it reads: parseTable does that, once the text has proved to be a table.
std::optional<QByteArray> readText(const QString &path, QString *error)
{
    auto &cache = assetCache();
    auto it = cache.constFind(path);
    if (it != cache.constEnd())
        return *it;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("cannot read ") + path;
        return std::nullopt;
    }
    return file.readAll();
}

std::optional<QJsonObject> parseTable(const QString &path, const QByteArray &text, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &parseError);
    // Valid JSON with an array at the top is refused too, since the lookup by key needs an object.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
        if (error)
            *error = QStringLiteral("malformed table ") + path;
        return std::nullopt;
    }
    // A malformed text never gets this far, so the next load reads that file from disk again.
    assetCache().insert(path, text);
    return doc.object();
}

std::optional<QJsonObject> readTable(const QString &path, QString *error)
{
    const auto text = readText(path, error);
    return text ? parseTable(path, *text, error) : std::nullopt;
}

// The application's table is the large one and wins: the base adds only the
// keys it lacks. (Laying hundreds of keys one by one into the small base
// table was most of the start-up's translation time.)
QJsonObject merged(QJsonObject table, const QJsonObject &base)
{
    // With {a: 1} as the application's table and {a: 2, b: 3} as the base, the result is {a: 1, b:
    // 3}.
    for (auto it = base.constBegin(); it != base.constEnd(); ++it) {
        if (!table.contains(it.key()))
            table.insert(it.key(), it.value());
    }
    return table;
}

} // namespace

LocaleStrings::LocaleStrings(QString languageCode, QJsonObject table, QObject *parent)
    : QObject(parent)
    , m_languageCode(std::move(languageCode))
    , m_table(std::move(table))
{
}

LocaleStrings::LocaleStrings(QString languageCode, std::function<QJsonObject()> parse, QObject *parent)
    : QObject(parent)
    , m_languageCode(std::move(languageCode))
    , m_parse(std::move(parse))
{
}

const QJsonObject &LocaleStrings::table() const
{
    // The parser is moved out of m_parse before it runs, so it runs once even if it fails, and the
    // file texts it captured are released right after.
    if (m_parse)
        m_table = std::exchange(m_parse, nullptr)();
    return m_table;
}

QString LocaleStrings::translate(const QString &key, const std::optional<QStringList> &values,
                                 const std::optional<QStringList> &placeholders) const
{
    // An entry that is not a string counts as absent, and the key is shown.
    const QJsonValue entry = table().value(key);
    QString text = entry.isString() ? entry.toString() : key;
    if (values && placeholders && values->size() == placeholders->size()) {
        // The pairs are applied in order to the same text, so a later placeholder is also replaced
        // inside an earlier value: with {x} given as "{y}" and {y} as "5", the text "{x}" ends as
        // "5".
        for (qsizetype i = 0; i < values->size(); ++i) {
            // QString::replace with an empty search string would insert the value between all the
            // characters.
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

// Do not keep the pointer across a language change: setCurrent deletes the replaced tables once
// control returns to the event loop.
LocaleStrings *LocaleStrings::current()
{
    auto &slot = currentSlot();
    if (!slot)
        setCurrent(new LocaleStrings(QString()));
    return slot;
}

// Takes ownership of `strings`, which is used unchecked and so must not be null.
void LocaleStrings::setCurrent(LocaleStrings *strings)
{
    auto &slot = currentSlot();
    // Setting the same tables again must stop here, or they would be deleted below as the old
    // ones.
    if (slot == strings)
        return;
    LocaleStrings *old = slot;
    slot = strings;
    // The tables live as long as the process wants them; the notifier owns them.
    strings->setParent(notifier());
    // Emitted after the swap, so a receiver that calls current() gets the new tables, while the
    // old ones still exist until the deferred deletion.
    Q_EMIT static_cast<LocaleNotifier *>(notifier())->currentChanged();
    if (old)
        old->deleteLater();
}

QString translate(const QString &key, const std::optional<QStringList> &values,
                  const std::optional<QStringList> &placeholders)
{
    return LocaleStrings::current()->translate(key, values, placeholders);
}

// "IW-IL" is cut to "IW", lowered to "iw" and mapped to "he"; a code that is not in the list comes
// back as it is.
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

LocaleStrings *loadTranslations(const QString &localeName, const QString &assetsRoot, QString *error,
                                TableParse parse)
{
    const QString canonical = canonicalLanguageCode(localeName);
    const QString code = isSupportedLocale(canonical) ? canonical : QStringLiteral("en");

    const QString base = assetsRoot + QStringLiteral("/packages/common/config/locales/") + code + QStringLiteral(".json");
    const QString own = assetsRoot + QStringLiteral("/packages/") + AppEnvironment::instance().packageName
                        + QStringLiteral("/config/locales/") + code + QStringLiteral(".json");
    LocaleStrings *strings = nullptr;
    if (parse == TableParse::OnFirstText) {
        // Both files are read now even though parsing waits, so a missing one still fails the load
        // and leaves the current tables in place.
        const auto baseText = readText(base, error);
        if (!baseText)
            return nullptr;
        const auto ownText = readText(own, error);
        if (!ownText)
            return nullptr;
        // Captures copies and reports into its own `failure`, because the caller's `error` may be
        // gone by the time a text is asked for.
        strings = new LocaleStrings(code, [base, own, baseText = *baseText, ownText = *ownText] {
            QString failure;
            const auto baseTable = parseTable(base, baseText, &failure);
            auto table = baseTable ? parseTable(own, ownText, &failure) : std::nullopt;
            if (!table) {
                qCWarning(lcCore) << "translations not loaded:" << failure;
                return QJsonObject();
            }
            return merged(std::move(*table), *baseTable);
        });
    } else {
        const auto baseTable = readTable(base, error);
        if (!baseTable)
            return nullptr;
        auto table = readTable(own, error);
        if (!table)
            return nullptr;
        strings = new LocaleStrings(code, merged(std::move(*table), *baseTable));
    }
    LocaleStrings::setCurrent(strings);
    return strings;
}

} // namespace zivra
