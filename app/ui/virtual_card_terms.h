// The terms a customer accepts before a virtual card is issued. The bill
// services (card issuance) and the cards pages both ask them; they take the
// port, compose shows the kit's dialog over the text asset.
#pragma once

#include <QtCore/QString>
#include <QtCore/QUrl>
#include <QtCore/QVariantMap>

#include <qcoro/qcorotask.h>

namespace zivra {

class VirtualCardTerms
{
public:
    virtual ~VirtualCardTerms() = default;
    // Shows "Terms and Conditions" with the terms text, "Close" and
    // "Accept"; true only when "Accept" was pressed (a missing text or a
    // dialog closed otherwise give false).
    virtual QCoro::Task<bool> showVirtualCardTerms() = 0;
};

// The text asset: "packages/zivra/config/vc_terms.txt", and its Arabic
// copy "vc_terms_ar.txt" for an Arabic-speaking customer.
QString virtualCardTermsAsset(const QString &languageCode);

// The kit's view of the dialog's body (a centred title over the text in a
// scrolling box 300 pixels high), and its properties for a text.
QUrl virtualCardTermsView();
QVariantMap virtualCardTermsContent(const QString &text);

} // namespace zivra
