// The virtual-card terms over the application's popups and assets: the
// kit's dialog with the text of the customer's language.
#pragma once

#include "virtual_card_terms.h"

#include <functional>
#include <optional>

namespace zivra {

class Popups;

class AppVirtualCardTerms final : public VirtualCardTerms
{
public:
    // An asset's text by its key; none when it cannot be read.
    using ReadText = std::function<std::optional<QString>(const QString &key)>;
    using Language = std::function<QString()>;

    AppVirtualCardTerms(Popups &popups, ReadText read, Language language);

    QCoro::Task<bool> showVirtualCardTerms() override;

    // Over the application's popups, assets folder and language.
    static AppVirtualCardTerms &instance();

private:
    Popups &m_popups;
    ReadText m_read;
    Language m_language;
};

} // namespace zivra
