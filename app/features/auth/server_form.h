// A form whose fields the bank's server defines ("switch/register/create"):
// the element objects read into rows a page can show, the entries checked
// against the server's patterns, and the entries gathered into the nested
// request map that the registration services take.
//
// The onboarding screens use the kinds these services send: headers, text
// entries, dates, single choices and hidden values. Other kinds are left
// out of the form (and logged), so a richer description still shows what
// it can.
#pragma once

#include <QAbstractListModel>
#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace zivra::auth {

struct ServerFormOption
{
    QString id;
    QString name;
    QJsonObject source;   // the option object as sent, for its text form
};

struct ServerFormField
{
    QString kind;         // "header", "input", "date", "select", "radio", "hidden"
    QString id;           // absent id: "null"
    QString label;
    QString hint;
    QString name;         // submit key paths, ";" between paths, ":" between keys
    QString keyboard;     // "text", "number", "phone", "emailAddress", ...
    bool enabled = true;
    std::optional<QJsonValue> value;
    QList<QPair<QRegularExpression, QString>> validations;
    QList<ServerFormOption> options;
    int chosen = -1;
    QString error;        // translated message of the failing pattern
};

class ServerFormModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by a controller")
    Q_PROPERTY(int count READ count NOTIFY countChanged FINAL)
public:
    enum Role { KindRole = Qt::UserRole + 1, LabelRole, HintRole, KeyboardRole, TextRole, OptionsRole,
                ChosenRole, ErrorRole, EnabledRole };

    explicit ServerFormModel(std::function<QString(const QString &)> translate, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return int(m_fields.size()); }

    // Reads a description (a list of element objects, or one object). A
    // description that breaks the format is refused as a whole: false, and
    // the form stays empty.
    bool load(const QJsonValue &description);
    void clear();

    Q_INVOKABLE void setText(int row, const QString &text);
    Q_INVOKABLE void choose(int row, int option);

    // Checks every entry; the failing ones show their message.
    bool validate();
    // The nested map of every entry under its name paths.
    QJsonObject submitValues() const;

    const QList<ServerFormField> &fields() const { return m_fields; }

Q_SIGNALS:
    void countChanged();

private:
    static std::optional<ServerFormField> readField(const QJsonObject &obj, bool *refused);
    QString checkedText(const ServerFormField &field) const;

    std::function<QString(const QString &)> m_translate;
    QList<ServerFormField> m_fields;
};

// Deep merge: maps under the same key merge, a null leaves a map as it is,
// anything else replaces.
void deepMerge(QJsonObject &target, const QJsonObject &incoming);
// "yyyy-MM-dd" (optionally with " HH:mm:ss") as "ddMMyyyy"; none when unreadable.
std::optional<QString> submitDate(const QString &text);

} // namespace zivra::auth
