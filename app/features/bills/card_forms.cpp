// The virtual cards' issuance and reload forms (the rest of the per-service
// forms are in service_forms.cpp).
#include "service_forms.h"

#include <QJsonArray>

#include <tuple>

namespace zivra::bills {

namespace {

// Builds the nested form for a virtual card biller: one processing-type filter whose issuance and
// reload options carry their own sub-fields. buildVirtualCardForm is the entry point; it calls
// buildCardApplicationFields once for each card type and reloadFields once, so all branches are
// built up front, whichever value is preselected. A card number, card type or processing type
// given by the route fills its field and locks it; other starting values come from the context,
// the pending card number or fixed defaults. Biller id 80002 selects a different card pattern,
// different default fees and different profile fields to read them from.
const char *const kPrefix = "dictionary:com.ofss.digx.cz.domain.payment.entity.transfer.CZBillPayment.";
const char *const kEmailPattern =
    "^[a-zA-Z0-9.!#$%&'*+/=?^_`{|}~-]+@[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?(?:\\.[a-zA-Z0-9](?:[a-zA-Z0-9-]{0,253}[a-zA-Z0-9])?)*$";

// Only the one key passed in gets the prefix. Item names may join several targets with semicolons,
// so callers prefix each part that needs it, as in "amount:currency;" followed by
// prefixed("trncurrency").
QString prefixed(const char *name)
{
    return QString::fromLatin1(kPrefix) + QString::fromLatin1(name);
}

// An empty id or name is not stored: the member stays as FormItem constructs it. The header items
// rely on this, since they pass both as empty.
FormItem cardItem(FormElementKind kind, const QString &id, const QString &label, const QString &name)
{
    FormItem i;
    i.element = kind;
    if (!id.isEmpty())
        i.id = id;
    i.label = label;
    if (!name.isEmpty())
        i.name = name;
    return i;
}

// Five or more as a number: 0.5, 1.5 and 4.9 stay below it.
const QString kReloadMinimum = QStringLiteral("^(?:[1-9][0-9]+|[5-9])(?:\\.[0-9]*)?$");

FormValidation rule(const QString &regex, const QString &message)
{
    FormValidation v;
    v.regex = regex;
    v.message = message;
    return v;
}

FormOption choice(const QString &id, const QString &name, bool selected = false)
{
    FormOption o;
    o.id = id;
    o.name = name;
    o.selected = selected;
    return o;
}

// For biller 80002 the number is 519685 plus ten digits, 16 in all. For other billers it is a 4
// plus 12 digits, with three more optional, so 13 or 16 digits pass and 14 or 15 do not.
QString cardPattern(const Biller &biller)
{
    return biller.id == 80002 ? QStringLiteral("^(?:519685)[0-9]{10}$") : QStringLiteral("^4[0-9]{12}(?:[0-9]{3})?$");
}

// A fee or rate of the profile; a text that is no number keeps the default.
double profileNumber(const std::optional<QString> &value, double fallback)
{
    bool ok = false;
    const double n = value.value_or(QString()).trimmed().toDouble(&ok);
    return ok ? n : fallback;
}

// Makes the same check as profileNumber but keeps the text as written, so "8.50" stays "8.50" and
// is not reformatted through a double.
QString profileNumberText(const std::optional<QString> &value, const char *fallback)
{
    bool ok = false;
    value.value_or(QString()).trimmed().toDouble(&ok);
    // Dereferencing value is valid here because ok can be true only when a non-empty text was
    // present.
    return ok ? value->trimmed() : QString::fromLatin1(fallback);
}

// Shared by the reload and the application forms. It carries no validation rules, unlike the
// amount and card fields beside it.
FormItem noteItem()
{
    FormItem note = cardItem(FormElementKind::Input, QStringLiteral("remarks"), QStringLiteral("Note"), QStringLiteral("remarks"));
    note.keyboard = KeyboardKind::Multiline;
    note.value = QString();
    return note;
}

QList<FormItem> reloadFields(const Biller &biller, const ServiceFormContext &context, const std::optional<QString> &pending)
{
    const QString routeCard = context.route.value(QStringLiteral("cardNumber")).toString();
    // The id is drawn anew from the context on each build, while the amount below has the fixed id
    // "2".
    FormItem card = cardItem(FormElementKind::CreditCard, QString::number(context.randomId()), QStringLiteral("Virtual Card No"),
                             QStringLiteral("relationshipNumber;billNumber"));
    card.hint = QStringLiteral("5196 85__ ____ ____");
    card.keyboard = KeyboardKind::Number;
    // The route's card number wins over the pending one. Only the route's number locks the field,
    // so a pending number is filled in but can still be edited.
    card.value = !routeCard.isEmpty() ? routeCard : pending.value_or(QString());
    card.enabled = routeCard.isEmpty();
    card.validations = QList<FormValidation>{requiredValidation(), rule(cardPattern(biller), QStringLiteral("Required a valid card pattern"))};

    FormItem amount = cardItem(FormElementKind::Amount, QStringLiteral("2"), QStringLiteral("Reload amount"), QStringLiteral("amount:amount"));
    amount.keyboard = KeyboardKind::Number;
    amount.value = QString();
    amount.validations = QList<FormValidation>{requiredValidation(), rule(kReloadMinimum, QStringLiteral("Min amount 5"))};
    amount.options = QList<FormOption>{choice(QStringLiteral("0"), QStringLiteral("Without Fee"), true)};
    // Biller 80002 keeps its reload rate in additionalField4, the others in additionalField2.
    // Without an applicant the rate is absent and the default below applies.
    const std::optional<QString> rate = context.applicant
        ? (biller.id == 80002 ? context.applicant->additionalField4 : context.applicant->additionalField2)
        : std::nullopt;
    FormItemAttributes fee;
    fee.id = QStringLiteral("1");
    fee.name = prefixed("fee");
    fee.label = QStringLiteral("Fee");
    fee.value = 0;
    // The profile holds a percentage and the form wants a fraction: "1.5" becomes 0.015. The
    // defaults give 0.01 for biller 80002 and 0.02 for the others.
    fee.extra = profileNumber(rate, biller.id == 80002 ? 1.0 : 2.0) / 100.0;
    fee.minValue = 1.0;
    FormItemAttributes currency;
    currency.id = QStringLiteral("1");
    currency.name = QStringLiteral("amount:currency;") + prefixed("trncurrency");
    currency.value = QStringLiteral("USD");
    // The amount item has one attributes slot, so the currency travels inside the fee's attributes
    // as their leading part.
    fee.leading = ValueBox<FormItemAttributes>(currency);
    amount.attributes = fee;
    return {card, amount, noteItem()};
}

} // namespace

// A primary application is filled from the applicant's profile and mostly locked; a supplementary
// one leaves the e-mail, names and ID number blank and editable. Any cardType other than the exact
// text "SUPPLIMENTARY", in this spelling, is treated as primary.
QList<FormItem> buildCardApplicationFields(const Biller &biller, const QString &cardType, const ServiceFormContext &context)
{
    const bool supplementary = cardType == QLatin1String("SUPPLIMENTARY");
    // Without an applicant an empty CardInfo stands in, so the code below needs no null checks and
    // each field falls back to its own default.
    const CardInfo info = context.applicant.value_or(CardInfo());
    const bool hasEmail = info.email.has_value();
    // Names come from the profile only when it has an e-mail.
    const std::optional<QString> firstName = hasEmail ? info.firstName : std::nullopt;
    const std::optional<QString> lastName = hasEmail ? info.lastName : std::nullopt;
    // Treats a missing and an empty profile text alike. The ID number and expiry date use it to
    // decide whether the customer may still type a value.
    const auto emptyOrAbsent = [](const std::optional<QString> &v) { return !v || v->isEmpty(); };
    const QString routeCard = context.route.value(QStringLiteral("cardNumber")).toString();
    const FormValidation required = requiredValidation();
    const FormValidation english = rule(QStringLiteral("^[a-zA-Z ]+$"), QStringLiteral("English letters only"));

    QList<FormItem> fields;
    fields.append(cardItem(FormElementKind::Header, QString(), QStringLiteral("Please fill the information in english language!"), QString()));

    FormItem mobile = cardItem(FormElementKind::Input, QStringLiteral("1"), QStringLiteral("Mobile number"),
                               QStringLiteral("relationshipNumber;billNumber;") + prefixed("msisdn"));
    mobile.keyboard = KeyboardKind::Phone;
    // The profile's number is filled in for both card types, but it can be changed only for a
    // supplementary card.
    mobile.value = info.mobileNumber.value_or(QString());
    mobile.enabled = supplementary;
    mobile.validations = QList<FormValidation>{required, rule(QStringLiteral("^(\\d{9})$"), QStringLiteral("Phone number must be 9 digits"))};
    fields.append(mobile);

    FormItem email = cardItem(FormElementKind::Input, QStringLiteral("4"), QStringLiteral("Email"), prefixed("registeredEmailId"));
    email.keyboard = KeyboardKind::EmailAddress;
    email.value = supplementary ? QString() : info.email.value_or(QString());
    // A primary applicant can type an e-mail only when the profile has none.
    email.enabled = supplementary || !info.email;
    email.validations = QList<FormValidation>{required, rule(QString::fromLatin1(kEmailPattern), QStringLiteral("Email not in correct format!"))};
    fields.append(email);

    // A supplementary card hangs on an existing one, so the form also asks for the main card's
    // number. It must fit the same pattern as a reload and is locked when the route supplied it.
    if (supplementary) {
        FormItem main = cardItem(FormElementKind::CreditCard, QStringLiteral("1"), QStringLiteral("Main Card Number"), prefixed("walletNumber"));
        main.keyboard = KeyboardKind::Number;
        main.hint = QStringLiteral("5196 85__ ____ ____");
        main.value = routeCard;
        main.enabled = routeCard.isEmpty();
        main.validations = QList<FormValidation>{required, rule(cardPattern(biller), QStringLiteral("Required a valid card pattern"))};
        fields.append(main);
    }
    fields.append(cardItem(FormElementKind::Header, QString(), QStringLiteral("Identity card information"), QString()));

    // For a primary card the ID number is locked only when the profile really holds one; otherwise
    // the required field would be empty with no way to fill it.
    const bool idLocked = !supplementary && !emptyOrAbsent(info.idNumber);
    FormItem idType = cardItem(FormElementKind::Select, QStringLiteral("3"), QStringLiteral("ID Type"), prefixed("idType"));
    // A missing type counts as "ID" and so gives "02". A type other than "ID" or "PP" sets no
    // value at all.
    const QString type = info.idType.value_or(QStringLiteral("ID"));
    // As the bank defined it: a passport is "01", which no option offers.
    if (type == QLatin1String("ID"))
        idType.value = QStringLiteral("02");
    else if (type == QLatin1String("PP"))
        idType.value = QStringLiteral("01");
    idType.enabled = supplementary;
    QList<FormOption> idOptions;
    // Each ID type brings its own number field, because the required length differs: 11 digits for
    // the national ID, 8 for the passport. With 11 the pattern becomes ^(\d{11})$ and the message
    // "Required 11 digit".
    for (const auto &[code, name, inputId, digits] :
         {std::tuple{"02", "National ID", "545453", 11}, std::tuple{"03", "Passport", "354535", 8}}) {
        FormOption o = choice(QString::fromLatin1(code), QString::fromLatin1(name));
        FormItem number = cardItem(FormElementKind::Input, QString::fromLatin1(inputId), QStringLiteral("Id Number"), prefixed("idNumber"));
        number.keyboard = KeyboardKind::Number;
        // The profile's number goes into both options' fields, whichever ID type is selected.
        number.value = supplementary ? QString() : info.idNumber.value_or(QString());
        number.enabled = !idLocked;
        number.validations = QList<FormValidation>{
            required, rule(QStringLiteral("^(\\d{%1})$").arg(digits), QStringLiteral("Required %1 digit").arg(digits))};
        o.fields = formFields({number});
        idOptions.append(o);
    }
    idType.options = idOptions;
    fields.append(idType);

    // The two names differ only in label, key and value. Without a profile e-mail both values were
    // cleared above, so the fields start empty and stay editable for a primary card too.
    for (const auto &[label, key, value] : {std::tuple{"First Name", "firstName", firstName}, std::tuple{"Last Name", "lastName", lastName}}) {
        // Ids are not unique in this form: the mobile number, main card, names and issue place all
        // use "1". The item's name is what tells them apart.
        FormItem name = cardItem(FormElementKind::Input, QStringLiteral("1"), QString::fromLatin1(label), prefixed(key));
        name.keyboard = KeyboardKind::Name;
        name.value = supplementary ? QString() : value.value_or(QString());
        name.enabled = supplementary || !value;
        name.validations = QList<FormValidation>{required, rule(QStringLiteral("^[a-zA-Z]+$"), QStringLiteral("English letters only"))};
        // The formatter describes one permitted character, while the rule above checks the whole
        // text. Neither admits a space, unlike the english rule used for the issue place and
        // address.
        name.formatters = QStringList{QStringLiteral("[A-Za-z]")};
        fields.append(name);
    }

    FormItem gender = cardItem(FormElementKind::Radio, QStringLiteral("3"), QStringLiteral("Gender"), prefixed("gender"));
    // A profile without a gender starts at "M", and a primary applicant cannot change it.
    gender.value = info.gender.value_or(QStringLiteral("M"));
    gender.enabled = supplementary;
    gender.options = QList<FormOption>{choice(QStringLiteral("M"), QStringLiteral("Male")), choice(QStringLiteral("F"), QStringLiteral("Female"))};
    fields.append(gender);

    FormItem place = cardItem(FormElementKind::Input, QStringLiteral("1"), QStringLiteral("ID Issue Place"), prefixed("idIssuePlace"));
    place.keyboard = KeyboardKind::Name;
    place.value = QString();
    place.validations = QList<FormValidation>{required, english};
    fields.append(place);

    FormItem expiry = cardItem(FormElementKind::Date, QStringLiteral("6"), QStringLiteral("ID Expiry Date"), prefixed("idExpiryDate"));
    expiry.keyboard = KeyboardKind::Datetime;
    // A supplementary card starts with today's date from the context. A primary one shows the
    // profile's date, and the field opens only when that date is missing or empty.
    expiry.value = supplementary ? context.today : info.idExpiryDate.value_or(QString());
    expiry.enabled = supplementary || emptyOrAbsent(info.idExpiryDate);
    expiry.validations = QList<FormValidation>{required};
    FormItemAttributes dateFormat;
    dateFormat.id = QStringLiteral("1");
    dateFormat.name = QString();
    // The date pattern travels in the attributes' extra member; the attribute itself has an empty
    // name.
    dateFormat.extra = QStringLiteral("ddMMyyyy");
    expiry.attributes = dateFormat;
    fields.append(expiry);

    FormItem address = cardItem(FormElementKind::Input, QStringLiteral("3"), QStringLiteral("Address"), prefixed("currentAddress"));
    address.keyboard = KeyboardKind::Text;
    address.value = QString();
    address.validations = QList<FormValidation>{required, english};
    fields.append(address);

    FormItem nationality = cardItem(FormElementKind::Select, QStringLiteral("5"), QStringLiteral("Nationality"), prefixed("nationality"));
    // The profile's code "YE" is translated to the option id "887", and a missing nationality
    // counts as "YE". Any other code leaves the value unset, since no option matches it.
    if (info.nationality.value_or(QStringLiteral("YE")) == QLatin1String("YE"))
        nationality.value = QStringLiteral("887");
    nationality.enabled = supplementary;
    nationality.options = QList<FormOption>{choice(QStringLiteral("887"), QStringLiteral("Yemeni"))};
    fields.append(nationality);

    fields.append(cardItem(FormElementKind::Header, QString(), QStringLiteral("Payment/Recharge Information"), QString()));
    FormItem fee = cardItem(FormElementKind::Amount, QStringLiteral("5"), QStringLiteral("Fee"), QStringLiteral("amount:amount;") + prefixed("fee"));
    fee.keyboard = KeyboardKind::Number;
    // The issuance fee is kept as text and cannot be edited. It defaults to "8" for biller 80002
    // and "15" for the others, each read from its own profile field.
    fee.value = biller.id == 80002 ? profileNumberText(info.additionalField3, "8") : profileNumberText(info.additionalField1, "15");
    fee.enabled = false;
    fee.options = QList<FormOption>{choice(QStringLiteral("USD"), QStringLiteral("USD"), true)};
    FormItemAttributes currency;
    currency.id = QStringLiteral("1");
    currency.name = QStringLiteral("amount:currency;") + prefixed("trncurrency");
    currency.label = QStringLiteral("Currency");
    // Here the currency attributes sit directly on the item; in reloadFields they are nested under
    // the fee.
    fee.attributes = currency;
    fields.append(fee);
    FormItem note = noteItem();
    fields.append(note);
    return fields;
}

// Returns a single top-level item. Everything else hangs below it through the options' fields:
// processing type, then card type, then the application fields, or processing type and then the
// reload fields.
QList<FormItem> buildVirtualCardForm(const Biller &biller, ServiceFormContext &context, const std::optional<QString> &pendingCardNumber)
{
    const QString routeType = context.route.value(QStringLiteral("processingType")).toString();
    FormItem processing = cardItem(FormElementKind::Filter, QStringLiteral("5"), QStringLiteral("Processing Type"), prefixed("processingType"));
    // The route's type comes first, then the context's. If both are empty, a pending card number
    // means RELOAD and no pending number means ISSUEANCE.
    QString value = !routeType.isEmpty() ? routeType : context.processingType.value_or(QString());
    if (value.isEmpty())
        value = pendingCardNumber ? QStringLiteral("RELOAD") : QStringLiteral("ISSUEANCE");
    processing.value = value;
    // Only a type given by the route locks the filter; one taken from the context or derived from
    // the pending card can still be switched.
    processing.enabled = routeType.isEmpty();

    const QString routeCardType = context.route.value(QStringLiteral("cardType")).toString();
    FormItem cardType = cardItem(FormElementKind::Select, QStringLiteral("5"), QStringLiteral("Card Type"), prefixed("cardType"));
    cardType.value = routeCardType.isEmpty() ? QStringLiteral("PRIMARY") : routeCardType;
    cardType.enabled = routeCardType.isEmpty();
    FormOption primary = choice(QStringLiteral("PRIMARY"), QStringLiteral("Primary"));
    // The type passed here must match the option's id, because the builder decides by that text
    // which fields to open.
    primary.fields = formFields(buildCardApplicationFields(biller, QStringLiteral("PRIMARY"), context));
    FormOption supplementary = choice(QStringLiteral("SUPPLIMENTARY"), QStringLiteral("Supplementary"));
    supplementary.fields = formFields(buildCardApplicationFields(biller, QStringLiteral("SUPPLIMENTARY"), context));
    cardType.options = QList<FormOption>{primary, supplementary};

    // The ids of these two options must equal the values chosen above, including the spelling
    // "ISSUEANCE", or the preselected value would match no option.
    FormOption issuance = choice(QStringLiteral("ISSUEANCE"), QStringLiteral("Issuance"));
    issuance.fields = formFields({cardType});
    FormOption reload = choice(QStringLiteral("RELOAD"), QStringLiteral("Reload"));
    reload.fields = formFields(reloadFields(biller, context, pendingCardNumber));
    processing.options = QList<FormOption>{issuance, reload};
    return {processing};
}

} // namespace zivra::bills
