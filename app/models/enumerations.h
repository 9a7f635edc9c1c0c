#pragma once

// Closed value sets of the screens, forms and layout. A value travels as its
// name; readers compare a text with each name in order and fall back as each
// set states. The text form ("PayeeType.PEERTOPEER") is for logs only.

#include <QJsonValue>
#include <QString>

#include <optional>

namespace zivra {

// Kind of an overlay message or sheet; never sent.
enum class DialogKind { CUSTOM, PROGRESS, NORMAL, INFO, ERROR, LOADING, DISABLE, BOTTOMSHEET, AVATARBOTTOMSHEET };
QString dialogKindName(DialogKind v);

// Image source and radio layout of a server-form field: by name, any case; unknown gives none.
enum class ImageInputType { camera, gallery, picker };
QString imageInputTypeName(ImageInputType v);
std::optional<ImageInputType> readImageInputType(const QJsonValue &v);

enum class RadioInputType { vertical, horizontal };
QString radioInputTypeName(RadioInputType v);
std::optional<RadioInputType> readRadioInputType(const QJsonValue &v);

// Whether a validation pattern covers the whole value or its beginning.
enum class ValidationType { full, start };
QString validationTypeName(ValidationType v);
ValidationType readValidationType(const QJsonValue &v); // missing or unknown: full

// Consent mode of the partner sign-in, sent as "consent_mode".
enum class ConsentMode { Face, none };
QString consentModeName(ConsentMode v);
QString consentModeParameter(std::optional<ConsentMode> v); // missing: "none"

enum class InstructionType { self, payee };
QString instructionTypeName(InstructionType v);

// Statement download formats, chosen by index.
enum class DownloadType { csv, mt940, pdf, qif, ofx };
QString downloadTypeName(DownloadType v);
std::optional<DownloadType> downloadTypeFromIndex(int index);
QString downloadMedia(DownloadType v);       // "application/pdf" or "text/<name>"
QString downloadMediaFormat(DownloadType v); // the name

// Beneficiary of a cardless withdrawal.
enum class CardLessType { self, other };
QString cardLessTypeName(CardLessType v);
// The withdrawal form: "other" is other, anything else self.
CardLessType cardLessTypeForForm(const std::optional<QString> &param);
// The second cardless screen: "other" or "self", else none.
std::optional<CardLessType> cardLessTypeForDetails(const std::optional<QString> &param);

// Kind of a payee: by name, any case; unknown gives none.
enum class PayeeType { INTERNAL, PEERTOPEER, INDIADOMESTIC };
QString payeeTypeName(PayeeType v);
std::optional<PayeeType> readPayeeType(const QJsonValue &v);

enum class ChartFilter { hourly, daily, weekly, monthly, yearly };
QString chartFilterName(ChartFilter v);
std::optional<ChartFilter> readChartFilter(const QString &name);

// Mode of the domestic transfer form (route parameter "service"), exact name.
enum class DomesticServiceType { transfer, payment };
QString domesticServiceTypeName(DomesticServiceType v);
std::optional<DomesticServiceType> readDomesticServiceType(const std::optional<QString> &param);

// How gift receivers are chosen: absent stays absent, unknown is newPayee.
enum class GiftPayeeType { newPayee, existingPayee, groupPayee };
QString giftPayeeTypeName(GiftPayeeType v);
std::optional<GiftPayeeType> readGiftPayeeType(const std::optional<QString> &param);

// What a group transfer sends: unknown or absent is group.
enum class GroupTransferType { group, gift };
QString groupTransferTypeName(GroupTransferType v);
GroupTransferType readGroupTransferType(const std::optional<QString> &param);

// Receiver kind of a money-network remittance ("Indiviual" as the server spells it).
enum class ReceiverTypeEnum { Indiviual };
QString receiverTypeEnumName(ReceiverTypeEnum v);
QString receiverTypeCode(std::optional<ReceiverTypeEnum> v); // "I" for Indiviual, else "C"

// Layout class of the window.
enum class DisplayType { desktop, mobile };
QString displayTypeName(DisplayType v);
DisplayType displayTypeFor(double width, double height);

enum class SplashState { SUCCESS };
QString splashStateName(SplashState v);

// Kind of a server-form element: exact name; unknown is input, missing is none.
enum class FieldItemElement {
    header, input, date, time, radio, checkbox, select, chip, filter,
    amount, creditCard, hidden, image, phone, grid, list
};
QString fieldItemElementName(FieldItemElement v);
std::optional<FieldItemElement> readFieldItemElement(const QJsonValue &v);

// "<Set>.<value>" for logs, e.g. enumText(PayeeType::INTERNAL).
QString enumText(DialogKind v);
QString enumText(ImageInputType v);
QString enumText(RadioInputType v);
QString enumText(ValidationType v);
QString enumText(ConsentMode v);
QString enumText(InstructionType v);
QString enumText(DownloadType v);
QString enumText(CardLessType v);
QString enumText(PayeeType v);
QString enumText(ChartFilter v);
QString enumText(DomesticServiceType v);
QString enumText(GiftPayeeType v);
QString enumText(GroupTransferType v);
QString enumText(ReceiverTypeEnum v);
QString enumText(DisplayType v);
QString enumText(SplashState v);
QString enumText(FieldItemElement v);

} // namespace zivra
