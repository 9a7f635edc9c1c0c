/*
 * Asks the customer to accept the virtual-card terms and reports the answer as a bool. The
 * language selects an asset key, the reader turns the key into text, and a dialog shows it; every
 * outcome other than "Accept" gives false. The popups, reader and language come from outside, and
 * instance() binds them to the application.
 */
#include "app_virtual_card_terms.h"

#include "app_context.h"
#include "app_ports.h"
#include "kit_logging.h"
#include "locale_strings.h"

#include <QFile>

namespace zivra {

AppVirtualCardTerms::AppVirtualCardTerms(Popups &popups, ReadText read, Language language)
    : m_popups(popups)
    , m_read(std::move(read))
    , m_language(std::move(language))
{
}

QCoro::Task<bool> AppVirtualCardTerms::showVirtualCardTerms()
{
    // Asked at each showing, so a language change counts the next time. An empty reader function
    // is treated like a missing text.
    const QString key = virtualCardTermsAsset(m_language ? m_language() : QString());
    const std::optional<QString> text = m_read ? m_read(key) : std::nullopt;
    if (!text || text->trimmed().isEmpty()) {
        // Nothing is issued on terms the customer could not read.
        qCWarning(lcUi) << "virtual card terms missing:" << key;
        co_await m_popups.showErrorAlert(QStringLiteral("No data available right now!"));
        co_return false;
    }
    AlertOptions options;
    options.content = virtualCardTermsView();
    options.contentProperties = virtualCardTermsContent(text->trimmed());
    options.confirmText = QStringLiteral("Accept");
    // "Accept" closes the dialog with true; "Close" closes it with nothing.
    options.onConfirm = []() -> QCoro::Task<QVariant> { co_return QVariant(true); };
    const QVariant answer = co_await m_popups.showCustomAlert(std::move(options), QUrl());
    // Closing without an answer gives an empty variant, which does not equal true and so counts as
    // a refusal.
    co_return answer == QVariant(true);
}

AppVirtualCardTerms &AppVirtualCardTerms::instance()
{
    static AppVirtualCardTerms terms(
        AppPorts::instance().popups,
        [](const QString &key) -> std::optional<QString> {
            const AppContext *context = AppContext::instance();
            if (!context)
                return std::nullopt;
            // toLocalFile() is empty for an address that is not a local file; open() then fails
            // and the terms count as missing.
            QFile file(context->assetUrl(key).toLocalFile());
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            return QString::fromUtf8(file.readAll());
        },
        [] { return LocaleStrings::current() ? LocaleStrings::current()->languageCode() : QStringLiteral("en"); });
    return terms;
}

} // namespace zivra
