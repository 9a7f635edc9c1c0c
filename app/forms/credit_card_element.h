// The card-number field: up to 16 digits in groups of four, the brand's
// logo once the number is complete, and the form validated at once when
// the sixteenth digit arrives. The number never reaches a log.
#pragma once

#include "form_element.h"

#include <QtCore/QUrl>

namespace zivra::forms {

// Only the digits 0 to 9; nothing gives the empty text.
QString stripNonDigits(const QString &text);
// Empty, or "null" in any letter case.
bool isBlankOrNullText(const QString &text);
QString detectCardBrand(const QString &digits);
// The logo asset of a complete (16-digit) number of a known brand; empty otherwise.
QString cardBrandLogo(const QString &number);
// Where a logo asset is drawn from: the marks are compiled into the engine,
// so a form shows them wherever it runs. Empty for no logo.
QUrl cardLogoSource(const QString &logo);

class CreditCardElement : public zivra::forms::FormElement
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the form builder")
    Q_PROPERTY(QString logo READ logo NOTIFY itemChanged FINAL)
    Q_PROPERTY(QUrl logoSource READ logoSource NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString placeholder READ placeholder NOTIFY itemChanged FINAL)
    Q_PROPERTY(QString brand READ brand NOTIFY itemChanged FINAL)
public:
    explicit CreditCardElement(QObject *parent = nullptr) : FormElement(false, parent) {}
    QString kind() const override { return QStringLiteral("creditCard"); }
    bool parse(const QJsonObject &obj, QString *badKey) override;
    QJsonObject valueMap() const override;
    QJsonObject submitMap() const override;
    void save() override;
    void refresh() override;

    // The logo shown since the last rebuild (empty: none).
    QString logo() const { return m_logo; }
    QUrl logoSource() const { return cardLogoSource(m_logo); }
    QString placeholder() const;
    // The brand of the number shown since the last rebuild.
    QString brand() const { return detectCardBrand(stripNonDigits(m_item.valueText())); }

    // The input steps for one edit: {text, cursorPosition}.
    Q_INVOKABLE QVariantMap format(const QString &text, int cursorPosition) const;
    // Every change of the text (with its blanks).
    Q_INVOKABLE void edit(const QString &text);

protected:
    std::optional<QString> validationError() const override;

private:
    QString m_logo;
};

} // namespace zivra::forms
