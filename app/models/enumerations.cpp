/*
 * Translates enum values to their fixed names and back, and derives a few values from parameters,
 * indexes and screen sizes. Each enum has a name table indexed by its numeric value, and both
 * directions go through it, so table and enum must keep the same order. The readers share one
 * lookup but differ in whether letter case counts and in what an absent or unknown text gives: no
 * value, or a default.
 */
#include "enumerations.h"

#include <array>
#include <cstddef>

namespace zivra {

namespace {

// The position of a name is the numeric value of its enumerator. A value outside the table gives
// an empty text; a negative one becomes a huge index in the cast and fails the same check.
template <typename E, std::size_t N>
QString nameIn(const std::array<const char *, N> &names, E v)
{
    const auto i = static_cast<std::size_t>(v);
    return i < N ? QString::fromLatin1(names[i]) : QString();
}

// The first value whose name equals the text, in list order.
template <typename E, std::size_t N>
std::optional<E> byName(const std::array<const char *, N> &names, const QString &text,
                        Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (text.compare(QLatin1String(names[i]), cs) == 0)
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// Only a JSON text can name a value; anything else names none.
template <typename E, std::size_t N>
std::optional<E> byJsonName(const std::array<const char *, N> &names, const QJsonValue &v,
                            Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (!v.isString())
        return std::nullopt;
    return byName<E>(names, v.toString(), cs);
}

// Joins a type name and a value name, as in "PayeeType.INTERNAL".
QString dotted(const char *set, const QString &name)
{
    return QLatin1String(set) + QLatin1Char('.') + name;
}

// Reordering or inserting a name in one of these tables without the same change to its enum
// silently renames values. The stated size matters too: a list shorter than it would leave null
// pointers at the end.
constexpr std::array<const char *, 9> kDialogKind{
    "CUSTOM", "PROGRESS", "NORMAL", "INFO", "ERROR", "LOADING", "DISABLE", "BOTTOMSHEET", "AVATARBOTTOMSHEET"};
constexpr std::array<const char *, 3> kImageInputType{"camera", "gallery", "picker"};
constexpr std::array<const char *, 2> kRadioInputType{"vertical", "horizontal"};
constexpr std::array<const char *, 2> kValidationType{"full", "start"};
constexpr std::array<const char *, 2> kConsentMode{"Face", "none"};
constexpr std::array<const char *, 2> kInstructionType{"self", "payee"};
constexpr std::array<const char *, 5> kDownloadType{"csv", "mt940", "pdf", "qif", "ofx"};
constexpr std::array<const char *, 2> kCardLessType{"self", "other"};
constexpr std::array<const char *, 3> kPayeeType{"INTERNAL", "PEERTOPEER", "INDIADOMESTIC"};
constexpr std::array<const char *, 5> kChartFilter{"hourly", "daily", "weekly", "monthly", "yearly"};
constexpr std::array<const char *, 2> kDomesticServiceType{"transfer", "payment"};
constexpr std::array<const char *, 3> kGiftPayeeType{"newPayee", "existingPayee", "groupPayee"};
constexpr std::array<const char *, 2> kGroupTransferType{"group", "gift"};
constexpr std::array<const char *, 1> kReceiverTypeEnum{"Indiviual"};
constexpr std::array<const char *, 2> kDisplayType{"desktop", "mobile"};
constexpr std::array<const char *, 1> kSplashState{"SUCCESS"};
constexpr std::array<const char *, 16> kFieldItemElement{
    "header", "input", "date", "time", "radio", "checkbox", "select", "chip",
    "filter", "amount", "creditCard", "hidden", "image", "phone", "grid", "list"};

} // namespace

QString dialogKindName(DialogKind v) { return nameIn(kDialogKind, v); }
QString imageInputTypeName(ImageInputType v) { return nameIn(kImageInputType, v); }
QString radioInputTypeName(RadioInputType v) { return nameIn(kRadioInputType, v); }
QString validationTypeName(ValidationType v) { return nameIn(kValidationType, v); }
QString consentModeName(ConsentMode v) { return nameIn(kConsentMode, v); }
QString instructionTypeName(InstructionType v) { return nameIn(kInstructionType, v); }
QString downloadTypeName(DownloadType v) { return nameIn(kDownloadType, v); }
QString cardLessTypeName(CardLessType v) { return nameIn(kCardLessType, v); }
QString payeeTypeName(PayeeType v) { return nameIn(kPayeeType, v); }
QString chartFilterName(ChartFilter v) { return nameIn(kChartFilter, v); }
QString domesticServiceTypeName(DomesticServiceType v) { return nameIn(kDomesticServiceType, v); }
QString giftPayeeTypeName(GiftPayeeType v) { return nameIn(kGiftPayeeType, v); }
QString groupTransferTypeName(GroupTransferType v) { return nameIn(kGroupTransferType, v); }
QString receiverTypeEnumName(ReceiverTypeEnum v) { return nameIn(kReceiverTypeEnum, v); }
QString displayTypeName(DisplayType v) { return nameIn(kDisplayType, v); }
QString splashStateName(SplashState v) { return nameIn(kSplashState, v); }
QString fieldItemElementName(FieldItemElement v) { return nameIn(kFieldItemElement, v); }

std::optional<ImageInputType> readImageInputType(const QJsonValue &v)
{
    // The enum type has to be named because the arguments do not reveal it. Case is ignored, so
    // "Gallery" gives gallery.
    return byJsonName<ImageInputType>(kImageInputType, v, Qt::CaseInsensitive);
}

std::optional<RadioInputType> readRadioInputType(const QJsonValue &v)
{
    return byJsonName<RadioInputType>(kRadioInputType, v, Qt::CaseInsensitive);
}

// Letter case counts here: "start" gives start, while "Start", a missing value or a number gives
// full.
ValidationType readValidationType(const QJsonValue &v)
{
    return byJsonName<ValidationType>(kValidationType, v).value_or(ValidationType::full);
}

// An absent mode becomes the text "none", the same as an explicit none.
QString consentModeParameter(std::optional<ConsentMode> v)
{
    return consentModeName(v.value_or(ConsentMode::none));
}

// Accepts 0 to 4, the positions in kDownloadType; index 2 is the type named "pdf". The check comes
// before the cast, which would otherwise let through an index that has no name.
std::optional<DownloadType> downloadTypeFromIndex(int index)
{
    if (index < 0 || index >= int(kDownloadType.size()))
        return std::nullopt;
    return static_cast<DownloadType>(index);
}

// Only pdf is set apart; the other types are built from their name, so csv gives "text/csv".
QString downloadMedia(DownloadType v)
{
    if (v == DownloadType::pdf)
        return QStringLiteral("application/pdf");
    return QStringLiteral("text/") + downloadTypeName(v);
}

QString downloadMediaFormat(DownloadType v) { return downloadTypeName(v); }

// An empty optional does not equal any text, so a missing parameter gives self, as does every text
// but the exact "other".
CardLessType cardLessTypeForForm(const std::optional<QString> &param)
{
    return param == QStringLiteral("other") ? CardLessType::other : CardLessType::self;
}

// Stricter than the form variant: a missing or unknown parameter gives no value, so the caller can
// tell it from self.
std::optional<CardLessType> cardLessTypeForDetails(const std::optional<QString> &param)
{
    if (!param)
        return std::nullopt;
    return byName<CardLessType>(kCardLessType, *param);
}

std::optional<PayeeType> readPayeeType(const QJsonValue &v)
{
    return byJsonName<PayeeType>(kPayeeType, v, Qt::CaseInsensitive);
}

std::optional<ChartFilter> readChartFilter(const QString &name)
{
    return byName<ChartFilter>(kChartFilter, name);
}

// An empty parameter counts as missing; both, like an unknown name, give no value.
std::optional<DomesticServiceType> readDomesticServiceType(const std::optional<QString> &param)
{
    if (!param || param->isEmpty())
        return std::nullopt;
    return byName<DomesticServiceType>(kDomesticServiceType, *param);
}

// Tells a missing parameter from an unknown one: the first gives no value, the second newPayee.
// readGroupTransferType() gives group in both cases.
std::optional<GiftPayeeType> readGiftPayeeType(const std::optional<QString> &param)
{
    if (!param)
        return std::nullopt;
    return byName<GiftPayeeType>(kGiftPayeeType, *param).value_or(GiftPayeeType::newPayee);
}

GroupTransferType readGroupTransferType(const std::optional<QString> &param)
{
    if (!param)
        return GroupTransferType::group;
    return byName<GroupTransferType>(kGroupTransferType, *param).value_or(GroupTransferType::group);
}

// An empty optional compares unequal to Indiviual, so a missing type gives "C" as well.
QString receiverTypeCode(std::optional<ReceiverTypeEnum> v)
{
    return v == ReceiverTypeEnum::Indiviual ? QStringLiteral("I") : QStringLiteral("C");
}

// The width limit depends on orientation: above 1000 in landscape, above 700 otherwise, and a
// square counts as not landscape. So 1024 by 768 and 768 by 1024 are desktop, while 900 by 600 is
// mobile. A width exactly on the limit is mobile.
DisplayType displayTypeFor(double width, double height)
{
    const bool landscape = width > height;
    if ((landscape && width > 1000) || (!landscape && width > 700))
        return DisplayType::desktop;
    return DisplayType::mobile;
}

// Undefined and null mean that no element was given. Anything else yields one: an unknown name,
// another letter case or a non-text value falls back to input.
std::optional<FieldItemElement> readFieldItemElement(const QJsonValue &v)
{
    if (v.isUndefined() || v.isNull())
        return std::nullopt;
    return byJsonName<FieldItemElement>(kFieldItemElement, v).value_or(FieldItemElement::input);
}

// Each enum with a name table has its own overload, with the type name spelled out as text, so
// renaming an enum does not change its text here.
QString enumText(DialogKind v) { return dotted("DialogKind", dialogKindName(v)); }
QString enumText(ImageInputType v) { return dotted("ImageInputType", imageInputTypeName(v)); }
QString enumText(RadioInputType v) { return dotted("RadioInputType", radioInputTypeName(v)); }
QString enumText(ValidationType v) { return dotted("ValidationType", validationTypeName(v)); }
QString enumText(ConsentMode v) { return dotted("ConsentMode", consentModeName(v)); }
QString enumText(InstructionType v) { return dotted("InstructionType", instructionTypeName(v)); }
QString enumText(DownloadType v) { return dotted("DownloadType", downloadTypeName(v)); }
QString enumText(CardLessType v) { return dotted("CardLessType", cardLessTypeName(v)); }
QString enumText(PayeeType v) { return dotted("PayeeType", payeeTypeName(v)); }
QString enumText(ChartFilter v) { return dotted("ChartFilter", chartFilterName(v)); }
QString enumText(DomesticServiceType v) { return dotted("DomesticServiceType", domesticServiceTypeName(v)); }
QString enumText(GiftPayeeType v) { return dotted("GiftPayeeType", giftPayeeTypeName(v)); }
QString enumText(GroupTransferType v) { return dotted("GroupTransferType", groupTransferTypeName(v)); }
QString enumText(ReceiverTypeEnum v) { return dotted("ReceiverTypeEnum", receiverTypeEnumName(v)); }
QString enumText(DisplayType v) { return dotted("DisplayType", displayTypeName(v)); }
QString enumText(SplashState v) { return dotted("SplashState", splashStateName(v)); }
QString enumText(FieldItemElement v) { return dotted("FieldItemElement", fieldItemElementName(v)); }

} // namespace zivra
