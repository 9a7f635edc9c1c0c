/*
 * Turns a server's JSON description into the rows of a list model and the entries back into nested
 * JSON. load() passes each element through readField() and replaces the rows only when the whole
 * description was accepted. setText() and choose() then write the entry into the row's value,
 * which both later stages build on. validate() runs the patterns over the text from checkedText(),
 * while submitValues() builds the request from the name paths with nestedPath() and deepMerge().
 * submitValues() does no checking itself, so a caller that needs valid entries has to call
 * validate() first.
 */
#include "server_form.h"

#include "auth_logging.h"

#include <QDateTime>
#include <QJsonDocument>

namespace zivra::auth {

namespace {

const QStringList kKeyboards = {"text", "multiline", "number", "phone", "datetime", "emailAddress",
                                "url", "visiblePassword", "name", "address", "none"};
// The kinds of the format; only some of them are shown here.
const QStringList kKinds = {"header", "input", "date", "time", "radio", "checkbox", "select", "chip", "filter",
                            "amount", "creditCard", "hidden", "image", "phone", "grid", "list"};
// A kind in the list above but not in this one is read and then left out; a kind in neither list
// is treated as "input".
const QStringList kShown = {"header", "input", "date", "select", "radio", "hidden"};

std::optional<QString> idText(const QJsonValue &v)
{
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Whole numbers go through an integer because QString::number() on a double keeps six
        // significant digits: 1234567 would become "1.23457e+06". So 5.0 gives "5" and 5.5 gives
        // "5.5".
        return d == qint64(d) ? QString::number(qint64(d)) : QString::number(d);
    }
    if (v.isBool())
        return v.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return std::nullopt;
}

// A key that must be a text when present: false when it is something else.
bool optionalText(const QJsonObject &obj, const char *key, QString *out)
{
    const QJsonValue v = obj.value(QLatin1String(key));
    // An absent key and a null both leave the output as the caller set it.
    if (v.isUndefined() || v.isNull())
        return true;
    if (!v.isString())
        return false;
    *out = v.toString();
    return true;
}

QJsonObject nestedPath(const QStringList &keys, const QJsonValue &value)
{
    QJsonValue inner = value;
    // Wraps from the last key inwards out: for a, b, c and value v it makes {c: v}, then {b: {c:
    // v}}, and the return adds a around it. The list needs at least one key.
    for (qsizetype i = keys.size() - 1; i > 0; --i)
        inner = QJsonObject{{keys.at(i), inner}};
    return QJsonObject{{keys.first(), inner}};
}

} // namespace

void deepMerge(QJsonObject &target, const QJsonObject &incoming)
{
    for (auto it = incoming.begin(); it != incoming.end(); ++it) {
        const QJsonValue existing = target.value(it.key());
        if (existing.isObject()) {
            // Null spares only a map: {"a": {"x": 1}} keeps its "a", while {"a": 1} merged with
            // {"a": null} ends up with null.
            if (it->isNull())
                continue;
            if (it->isObject()) {
                // toObject() gives a copy, so the merged map has to be inserted again. {"a": {"x":
                // 1}} with {"a": {"y": 2}} becomes {"a": {"x": 1, "y": 2}}.
                QJsonObject merged = existing.toObject();
                deepMerge(merged, it->toObject());
                target.insert(it.key(), merged);
                continue;
            }
        }
        target.insert(it.key(), *it);
    }
}

std::optional<QString> submitDate(const QString &text)
{
    const QString t = text.trimmed();
    // A colon selects the pattern with a time, and the time is then dropped: "2024-03-05 10:20:00"
    // and "2024-03-05" both give "05032024". An impossible date such as "2024-02-30" gives none.
    const QString pattern = t.contains(QLatin1Char(':')) ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : QStringLiteral("yyyy-MM-dd");
    const QDateTime parsed = QDateTime::fromString(t, pattern);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed.date().toString(QStringLiteral("ddMMyyyy"));
}

ServerFormModel::ServerFormModel(std::function<QString(const QString &)> translate, QObject *parent)
    : QAbstractListModel(parent)
    , m_translate(std::move(translate))
{
}

int ServerFormModel::rowCount(const QModelIndex &parent) const
{
    // The list is flat, so a row has no children of its own.
    return parent.isValid() ? 0 : int(m_fields.size());
}

QVariant ServerFormModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_fields.size())
        return {};
    const ServerFormField &f = m_fields.at(index.row());
    switch (role) {
    case KindRole: return f.kind;
    case LabelRole: return f.label;
    case HintRole: return f.hint;
    case KeyboardRole: return f.keyboard;
    // A value that is not a string, such as a number in a hidden field, shows as empty text. After
    // a choice this is the option's id, not its name.
    case TextRole: return f.value && f.value->isString() ? f.value->toString() : QString();
    case OptionsRole: {
        QStringList names;
        for (const ServerFormOption &o : f.options)
            names.append(o.name);
        return names;
    }
    case ChosenRole: return f.chosen;
    case ErrorRole: return f.error;
    case EnabledRole: return f.enabled;
    default: return {};
    }
}

QHash<int, QByteArray> ServerFormModel::roleNames() const
{
    return {{KindRole, "kind"}, {LabelRole, "label"}, {HintRole, "hint"}, {KeyboardRole, "keyboard"},
            {TextRole, "text"}, {OptionsRole, "options"}, {ChosenRole, "chosen"}, {ErrorRole, "error"},
            {EnabledRole, "enabled"}};
}

// Has three outcomes: a field, none with refused untouched (the element is skipped), or none with
// refused set (the whole description has to be rejected).
std::optional<ServerFormField> ServerFormModel::readField(const QJsonObject &obj, bool *refused)
{
    ServerFormField f;
    QString element;
    if (!optionalText(obj, "element", &element) || !optionalText(obj, "label", &f.label)
        || !optionalText(obj, "name", &f.name) || !optionalText(obj, "hint", &f.hint)) {
        *refused = true;
        return std::nullopt;
    }
    if (element.isEmpty())
        return std::nullopt;
    f.kind = kKinds.contains(element) ? element : QStringLiteral("input");
    if (f.kind == QLatin1String("header")) {
        if (!obj.value(QStringLiteral("name")).isString()) {
            *refused = true;
            return std::nullopt;
        }
        // A header carries its text in "name". It moves to the label, and the name is cleared
        // because a header has no submit path.
        f.label = f.name;
        f.name.clear();
        return f;
    }
    f.id = idText(obj.value(QStringLiteral("id"))).value_or(QStringLiteral("null"));
    const QString type = obj.value(QStringLiteral("type")).toString();
    f.keyboard = kKeyboards.contains(type) ? type : QStringLiteral("text");
    const QJsonValue enabled = obj.value(QStringLiteral("enabled"));
    // Anything but a real boolean counts as enabled.
    f.enabled = enabled.isBool() ? enabled.toBool() : true;
    const QJsonValue value = obj.value(QStringLiteral("value"));
    if (!value.isUndefined() && !value.isNull()) {
        // Text entries accept only a string as their starting value; the other kinds keep whatever
        // JSON value was sent.
        if (f.kind == QLatin1String("input") && !value.isString()) {
            *refused = true;
            return std::nullopt;
        }
        f.value = value;
    }

    QJsonValue validations = obj.value(QStringLiteral("validations"));
    // The rules may also arrive as a string holding a JSON array. A string that does not parse as
    // an array gives no rules and does not refuse the field.
    if (validations.isString())
        validations = QJsonDocument::fromJson(validations.toString().toUtf8()).array();
    for (const QJsonValue &v : validations.toArray()) {
        const QJsonObject rule = v.toObject();
        const QJsonValue regex = rule.value(QStringLiteral("regex"));
        const QJsonValue message = rule.value(QStringLiteral("message"));
        QRegularExpression pattern(regex.toString());
        // A regex that is not a string would turn into an empty, valid pattern, so its type is
        // tested as well as its validity.
        if (!regex.isString() || !message.isString() || !pattern.isValid()) {
            *refused = true;
            return std::nullopt;
        }
        f.validations.append({pattern, message.toString()});
    }
    for (const QJsonValue &v : obj.value(QStringLiteral("options")).toArray()) {
        const QJsonObject option = v.toObject();
        if (!option.value(QStringLiteral("name")).isString()) {
            *refused = true;
            return std::nullopt;
        }
        ServerFormOption o{idText(option.value(QStringLiteral("id"))).value_or(QStringLiteral("null")),
                           option.value(QStringLiteral("name")).toString(), option};
        // Both sides are compared as text, so the value 2 selects an option whose id is "2". The
        // current list size is the index this option is about to get; with duplicate ids the last
        // match wins.
        if (f.value && idText(*f.value) == o.id)
            f.chosen = int(f.options.size());
        f.options.append(o);
    }
    // Tested only at the end, so a broken rule or option in a kind that is not shown still refuses
    // the whole description.
    if (!kShown.contains(f.kind)) {
        qCInfo(lcAuth) << "server form: the kind" << f.kind << "is not shown here";
        return std::nullopt;
    }
    return f;
}

bool ServerFormModel::load(const QJsonValue &description)
{
    QJsonArray list;
    if (description.isArray())
        list = description.toArray();
    else if (description.isObject())
        list.append(description);
    // Collected aside, so the model never holds half of a description that is refused further on.
    QList<ServerFormField> fields;
    for (const QJsonValue &v : list) {
        // A null entry is let through: it becomes an empty object, has no element and is skipped.
        if (!v.isObject() && !v.isNull())
            return false;
        bool refused = false;
        auto field = readField(v.toObject(), &refused);
        if (refused) {
            qCWarning(lcAuth) << "server form: the description breaks the format; nothing of it is shown";
            clear();
            return false;
        }
        if (field)
            fields.append(std::move(*field));
    }
    beginResetModel();
    m_fields = std::move(fields);
    endResetModel();
    Q_EMIT countChanged();
    return true;
}

void ServerFormModel::clear()
{
    if (m_fields.isEmpty())
        return;
    beginResetModel();
    m_fields.clear();
    endResetModel();
    Q_EMIT countChanged();
}

void ServerFormModel::setText(int row, const QString &text)
{
    if (row < 0 || row >= m_fields.size())
        return;
    ServerFormField &f = m_fields[row];
    // Choices are changed through choose(), which keeps the value and the chosen index in step.
    if (!f.enabled || (f.kind != QLatin1String("input") && f.kind != QLatin1String("date")))
        return;
    // An emptied entry is still a value: it is submitted as "", whereas a field never given a
    // value is left out.
    f.value = QJsonValue(text);
    const bool hadError = !f.error.isEmpty();
    f.error.clear();
    // The text itself is the field's own; only a cleared message is news.
    if (hadError)
        Q_EMIT dataChanged(index(row), index(row), {TextRole, ErrorRole});
}

void ServerFormModel::choose(int row, int option)
{
    if (row < 0 || row >= m_fields.size())
        return;
    ServerFormField &f = m_fields[row];
    // Fields without options are turned away by the range test, and there is no way back to
    // "nothing chosen" since -1 is refused.
    if (!f.enabled || option < 0 || option >= f.options.size())
        return;
    f.chosen = option;
    // The id is stored as text, so a starting value sent as the number 2 is submitted as "2" once
    // the user picks that option.
    f.value = QJsonValue(f.options.at(option).id);
    f.error.clear();
    Q_EMIT dataChanged(index(row), index(row), {ChosenRole, ErrorRole, TextRole});
}

QString ServerFormModel::checkedText(const ServerFormField &f) const
{
    if (f.kind == QLatin1String("select") || f.kind == QLatin1String("radio")) {
        // With nothing chosen the patterns see an empty text, so a pattern that needs at least one
        // character fails.
        if (f.chosen < 0)
            return {};
        // The chosen option's text form.
        const ServerFormOption &o = f.options.at(f.chosen);
        QJsonObject text{{QStringLiteral("id"), o.id}, {QStringLiteral("name"), o.name}};
        for (const char *key : {"description", "image", "url"}) {
            if (o.source.value(QLatin1String(key)).isString())
                text.insert(QLatin1String(key), o.source.value(QLatin1String(key)));
        }
        // This is the flag the server sent with the option, not the current choice. The patterns
        // then run over compact JSON such as {"id":"2","name":"Savings","selected":false}.
        text.insert(QStringLiteral("selected"), o.source.value(QStringLiteral("selected")).toBool());
        return QString::fromUtf8(QJsonDocument(text).toJson(QJsonDocument::Compact));
    }
    return f.value && f.value->isString() ? f.value->toString() : QString();
}

bool ServerFormModel::validate()
{
    bool valid = true;
    // Goes on after a failure so that later rows get their messages too. Disabled rows are checked
    // like the others.
    for (int row = 0; row < m_fields.size(); ++row) {
        ServerFormField &f = m_fields[row];
        if (f.kind == QLatin1String("header") || f.kind == QLatin1String("hidden"))
            continue;
        const QString text = checkedText(f);
        QString error;
        for (const auto &rule : f.validations) {
            // A match anywhere in the text is enough: "\d+" accepts "a1", and only anchors in the
            // pattern make it cover the whole entry.
            if (!rule.first.match(text).hasMatch()) {
                error = m_translate ? m_translate(rule.second) : rule.second;
                break;
            }
        }
        if (!error.isEmpty())
            valid = false;
        // Only a changed message is announced, which also removes one that no longer applies.
        if (error != f.error) {
            f.error = error;
            Q_EMIT dataChanged(index(row), index(row), {ErrorRole});
        }
    }
    return valid;
}

QJsonObject ServerFormModel::submitValues() const
{
    QJsonObject all;
    for (const ServerFormField &f : m_fields) {
        if (f.kind == QLatin1String("header") || !f.value)
            continue;
        QJsonValue value = *f.value;
        if (f.kind == QLatin1String("date")) {
            const auto date = submitDate(value.toString());
            // An unreadable or emptied date is sent as null, not left out.
            value = date ? QJsonValue(*date) : QJsonValue(QJsonValue::Null);
        }
        // Text entries and selections merge their paths; the others let a
        // later path's top key replace an earlier one.
        const bool merge = f.kind == QLatin1String("input") || f.kind == QLatin1String("select");
        QJsonObject own;
        const QString name = f.name.isEmpty() ? QStringLiteral("null") : f.name;
        // For the name "a:b;a:c" and the value "x", an input gives {"a": {"b": "x", "c": "x"}}. A
        // kind that does not merge ends with {"a": {"c": "x"}}, because its second path replaces
        // the whole "a".
        for (const QString &path : name.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QStringList keys = path.split(QLatin1Char(':'));
            const QJsonObject nested = nestedPath(keys, value);
            if (merge)
                deepMerge(own, nested);
            else
                own.insert(keys.first(), nested.value(keys.first()));
        }
        // Between fields the maps merge for every kind, so fields can fill the same object; where
        // two set the same plain key, the later row wins.
        deepMerge(all, own);
    }
    return all;
}

} // namespace zivra::auth
