#pragma once

// The records of a server-described form: elements, options, validations,
// headers and the kinds they name. Readers refuse a description that breaks
// the format (badKey names the offending key, for the log); writers give the
// objects the form engine reads back.

#include "service_item.h"
#include "service_request.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace zivra {

enum class FormElementKind {
    Header, Input, Date, Time, Radio, Checkbox, Select, Chip, Filter,
    Amount, CreditCard, Hidden, Image, Phone, Grid, List,
};
QString formElementKindName(FormElementKind kind);
// Absent gives none; a name that matches no kind (exact, case-sensitive) gives Input.
std::optional<FormElementKind> parseFormElementKind(const std::optional<QString> &name);
// The exact kind a name spells, or none.
std::optional<FormElementKind> exactFormElementKind(const QString &name);

enum class KeyboardKind {
    Text, Multiline, Number, Phone, Datetime, EmailAddress, Url, VisiblePassword, Name, Address, None,
};
QString keyboardKindName(KeyboardKind kind);
// Exact names; any other text reads as Text.
KeyboardKind parseKeyboardKind(const QString &name);

enum class OptionLayout { Vertical, Horizontal };
QString optionLayoutName(OptionLayout layout);
// Letter case ignored; other names give none.
std::optional<OptionLayout> parseOptionLayout(const QString &name);

enum class ImageSourceKind { Camera, Gallery, Picker };
QString imageSourceKindName(ImageSourceKind kind);
std::optional<ImageSourceKind> parseImageSourceKind(const QString &name);

enum class ValidationScope { Full, Start };

struct FormValidation {
    QString regex;
    QString message;
    ValidationScope scope = ValidationScope::Full;

    static std::optional<FormValidation> fromJson(const QJsonObject &obj, QString *badKey = nullptr);
    QJsonObject toJson() const;
};

struct FormOption {
    QString id = QStringLiteral("null");
    QString name;
    std::optional<QString> description;
    std::optional<QString> image;
    std::optional<QString> url;
    // The nested form shown while this option is chosen, as element objects.
    std::optional<QJsonArray> fields;
    bool selected = false;

    static std::optional<FormOption> fromJson(const QJsonObject &obj, QString *badKey = nullptr);
    QJsonObject toJson() const;
    QString textForm() const;
};

struct FormItem {
    std::optional<QString> id;
    std::optional<QString> label;
    std::optional<QString> name;
    std::optional<QString> hint;
    // "helper" as sent, for the kinds that keep it unchanged.
    std::optional<QJsonValue> helper;
    // "helper" read as attributes (amount, phone, chip, filter, grid, list).
    std::optional<FormItemAttributes> attributes;
    std::optional<FormElementKind> element;
    // "type", read as the kind requires: radio a layout, image a source,
    // every other kind a keyboard.
    std::optional<KeyboardKind> keyboard;
    std::optional<OptionLayout> layout;
    std::optional<ImageSourceKind> imageSource;
    std::optional<QJsonValue> value;
    bool enabled = true;
    std::optional<QList<FormValidation>> validations;
    std::optional<QStringList> formatters;
    std::optional<QList<FormOption>> options;

    // A header object's title ("name") reads as the label.
    static std::optional<FormItem> fromJson(const QJsonObject &obj, QString *badKey = nullptr);
    // The element object the form engine reads; a header item gives the
    // header object, its label as the title.
    QJsonObject toJson() const;
    QString textForm() const;
    // The id as a map key: "null" when absent.
    QString idKey() const { return id.value_or(QStringLiteral("null")); }
    QString nameKey() const { return name.value_or(QStringLiteral("null")); }
    // The value as text: the empty text when absent, a text as it is, others by their text form.
    QString valueText() const;
};

struct FormHeader {
    QString name;
    // Colours read with parseHexColor, written with colorToHex.
    std::optional<ArgbColor> backgroundColor;
    std::optional<ArgbColor> foregroundColor;
    std::optional<FormElementKind> element;

    static std::optional<FormHeader> fromJson(const QJsonObject &obj, QString *badKey = nullptr);
    QJsonObject toJson() const;
    QString textForm() const;
};

// Whether a whole description (one element object, a list of them, or the
// JSON text of either) reads; badKey names the first offending key.
bool checkFormDescription(const QJsonValue &description, QString *badKey = nullptr);

} // namespace zivra
