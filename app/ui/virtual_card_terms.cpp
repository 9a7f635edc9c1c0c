/*
 * Picks the terms text by language and supplies the address and the properties of the view that
 * shows it.
 */
#include "virtual_card_terms.h"

namespace zivra {

QString virtualCardTermsAsset(const QString &languageCode)
{
    // Only the exact code "ar" selects the Arabic text; "ar-SA" or an empty code gets the other.
    return languageCode == QLatin1String("ar") ? QStringLiteral("packages/zivra/config/vc_terms_ar.txt")
                                               : QStringLiteral("packages/zivra/config/vc_terms.txt");
}

QUrl virtualCardTermsView()
{
    return QUrl(QStringLiteral("qrc:/Zivra/Ui/VirtualCardTermsView.qml"));
}

QVariantMap virtualCardTermsContent(const QString &text)
{
    return {{QStringLiteral("title"), QStringLiteral("Terms and Conditions")}, {QStringLiteral("text"), text}};
}

} // namespace zivra
