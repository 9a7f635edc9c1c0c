/*
 * Turns an element's JSON record into what the views show and into the maps a form hands on. The
 * free functions are shared tools: they build and merge nested maps, filter typed text, run
 * validation rules and shape options for display. An element is parsed first; typing then changes
 * m_text, validate() runs the subclass's check and publishes its message through m_error, and a
 * subclass's save() can move the text into m_item. Messages pass through one process-wide
 * translation function that setFormTranslate() replaces.
 */
#include "form_element.h"

#include "currency.h"
#include "dynamic_form_builder.h"

#include <QDateTime>
#include <QRegularExpression>

namespace zivra::forms {

namespace {
std::function<QString(const QString &)> &translateHook()
{
    static std::function<QString(const QString &)> hook;
    return hook;
}
} // namespace

QString formTranslate(const QString &text)
{
    const auto &hook = translateHook();
    return hook ? hook(text) : text;
}

void setFormTranslate(std::function<QString(const QString &)> translate)
{
    translateHook() = std::move(translate);
}

// Wraps from the innermost key outwards: for a, b, c the loop builds {c: v}, then {b: {c: v}}, and
// the return adds a. One key skips the loop; no keys give an empty map.
QJsonObject nestedPathMap(const QStringList &keys, const QJsonValue &value)
{
    if (keys.isEmpty())
        return {};
    QJsonValue inner = value;
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        inner = QJsonObject{{keys.at(i), inner}};
    return QJsonObject{{keys.first(), inner}};
}

void deepMergeMaps(QJsonObject &target, const QJsonObject &incoming)
{
    for (auto it = incoming.begin(); it != incoming.end(); ++it) {
        const QJsonValue existing = target.value(it.key());
        if (existing.isObject()) {
            if (it->isNull())
                continue;
            if (it->isObject()) {
                // toObject() gives a copy, so the merged result has to be inserted back or the
                // target would keep its old map.
                QJsonObject merged = existing.toObject();
                deepMergeMaps(merged, it->toObject());
                target.insert(it.key(), merged);
                continue;
            }
        }
        target.insert(it.key(), *it);
    }
}

QJsonObject nestedEntries(const QList<QPair<QString, QJsonValue>> &entries, bool merge)
{
    QJsonObject own;
    for (const auto &[name, value] : entries) {
        // split() gives at least one part, even for an empty name, so keys.first() below exists.
        // The name "a:b;c" with 5 gives {a: {b: 5}, c: 5}.
        for (const QString &path : name.split(QLatin1Char(';'))) {
            const QStringList keys = path.split(QLatin1Char(':'));
            const QJsonObject nested = nestedPathMap(keys, value);
            // Without merging, "a:x" followed by "a:y" leaves only y under a; with merging both
            // stay.
            if (merge)
                deepMergeMaps(own, nested);
            else
                own.insert(keys.first(), nested.value(keys.first()));
        }
    }
    return own;
}

std::optional<QString> submittedDate(const QString &text)
{
    const bool withTime = text.contains(QLatin1Char(':'));
    // "2024-03-05" becomes "05032024"; a time has to be readable but is dropped from the result.
    const QString pattern = withTime ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd");
    const QDateTime parsed = QDateTime::fromString(text, pattern);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.date().toString(QStringLiteral("ddMMyyyy"));
}

std::optional<QString> failingMessage(const QString &text, const std::optional<QList<FormValidation>> &rules,
                                      bool honourStart)
{
    if (!rules)
        return std::nullopt;
    for (const FormValidation &rule : *rules) {
        const QRegularExpression pattern(rule.regex);
        // Start pins the match to the first character but not to the last: "[0-9]+" accepts "12a"
        // and refuses "a12", which a plain search would accept.
        const bool start = honourStart && rule.scope == ValidationScope::Start;
        const auto match = start ? pattern.match(text, 0, QRegularExpression::NormalMatch,
                                                 QRegularExpression::AnchorAtOffsetMatchOption)
                                 : pattern.match(text);
        if (!match.hasMatch())
            return formTranslate(rule.message);
    }
    return std::nullopt;
}

QString applyAllowedCharacters(const QString &text, const std::optional<QStringList> &patterns)
{
    if (!patterns)
        return text;
    QString out = text;
    // Each pattern works on what the previous one kept, so the order counts. An invalid pattern is
    // skipped and takes nothing away.
    for (const QString &p : *patterns) {
        const QRegularExpression allowed(p);
        if (!allowed.isValid())
            continue;
        QString kept;
        auto it = allowed.globalMatch(out);
        while (it.hasNext())
            kept += it.next().captured(0);
        out = kept;
    }
    return out;
}

QVariantList choiceItemsOf(const QVariantList &optionViews)
{
    QVariantList out;
    for (const QVariant &option : optionViews) {
        const QVariantMap view = option.toMap();
        out.append(QVariantMap{{QStringLiteral("text"), view.value(QStringLiteral("name"))},
                               {QStringLiteral("value"), view.value(QStringLiteral("index"))}});
    }
    return out;
}

QVariantMap optionView(const FormOption &option, int index)
{
    const QStringList parts = option.name.split(QLatin1Char('#'));
    // A side text that ends in a currency code ("1,000 YER"): the view
    // names the currency in the customer's language.
    const QString side = parts.last();
    const qsizetype blank = side.lastIndexOf(QLatin1Char(' '));
    // The "#" must be there and the part before the blank not empty. "Cash#1,000 YER" gives main
    // text "Cash", amount "1,000" and currency "YER"; without "#" main and side text are both the
    // whole name.
    const bool priced = parts.size() > 1 && blank > 0 && findCurrency(side.mid(blank + 1)).has_value();
    return {{QStringLiteral("index"), index},
            {QStringLiteral("sideAmount"), priced ? side.left(blank) : QString()},
            {QStringLiteral("sideCurrency"), priced ? side.mid(blank + 1) : QString()},
            {QStringLiteral("id"), option.id},
            {QStringLiteral("name"), option.name},
            {QStringLiteral("mainText"), parts.first()},
            {QStringLiteral("sideText"), parts.last()},
            {QStringLiteral("description"), option.description.value_or(QString())},
            {QStringLiteral("image"), option.image.value_or(QString())},
            {QStringLiteral("selected"), option.selected}};
}

FormElement::FormElement(bool withChildBuilder, QObject *parent)
    : QObject(parent)
{
    if (withChildBuilder) {
        m_child = new DynamicFormBuilder(this);
        // What happens in a nested form reaches this element's listener unchanged.
        connect(m_child, &DynamicFormBuilder::changed, this, &FormElement::changed);
        connect(m_child, &DynamicFormBuilder::validationRequested, this, &FormElement::validationRequested);
    }
}

FormElement::~FormElement() = default;

bool FormElement::parse(const QJsonObject &obj, QString *badKey)
{
    auto item = FormItem::fromJson(obj, badKey);
    if (!item)
        return false;
    // Replaced only after a successful read, so a failed parse leaves the earlier record in place.
    m_item = std::move(*item);
    return true;
}

bool FormElement::validate()
{
    const auto message = validationError();
    setError(message.value_or(QString()));
    // The result follows whether a message exists, not its wording: a failing rule with an empty
    // message still returns false.
    return !message;
}

void FormElement::refresh()
{
    Q_EMIT itemChanged();
}

QString FormElement::helperText() const
{
    return m_item.helper && m_item.helper->isString() ? m_item.helper->toString() : QString();
}

void FormElement::setText(const QString &text)
{
    if (m_text == text)
        return;
    m_text = text;
    setError({});
}

void FormElement::setGapBefore(bool gap)
{
    if (m_gapBefore == gap)
        return;
    m_gapBefore = gap;
    Q_EMIT itemChanged();
}

void FormElement::setError(const QString &error)
{
    if (m_error == error)
        return;
    m_error = error;
    Q_EMIT errorChanged();
}

} // namespace zivra::forms
