// Feeds arbitrary texts to what a scanned or pasted code goes through: the
// classification, the bank's link and its token, and the merchant page's
// route, which must give the page back the very text that was scanned.
// The first byte picks how the rest becomes a text (UTF-8, or raw UTF-16
// with its lone surrogates) and the mode of the scanner.

#include "link_codes.h"
#include "state/location_query.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace zivra::flow;

namespace {

const QString kBase = QStringLiteral("https://127.0.0.11:4437");

QString textOf(const uint8_t *data, size_t size, bool utf16)
{
    if (!utf16)
        return QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    return QString(reinterpret_cast<const QChar *>(data), qsizetype(size / 2));
}

[[noreturn]] void fault() { std::abort(); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const uint8_t how = data[0];
    // QChar reads two bytes at a time from an even address.
    QByteArray rest(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const QString text = textOf(reinterpret_cast<const uint8_t *>(rest.constData()), size_t(rest.size()), how & 1);
    const QString mode = (how & 2) ? QStringLiteral("domestic") : QString();

    const CodeKind kind = classifyCode(text, mode, kBase);
    switch (kind) {
    case CodeKind::accountNumber:
        if (!isDomesticAccountNumber(text) || text.size() > 20)
            fault();
        break;
    case CodeKind::sharedLink:
        if (!isOwnLink(text, kBase) || linkToken(text).contains(QLatin1Char('/')))
            fault();
        break;
    case CodeKind::merchantCode:
        // The page reads back what was scanned, or the code is refused.
        if (state::locationQuery(merchantRoute(text)).value(QStringLiteral("qrScanText")).toString() != text)
            fault();
        break;
    case CodeKind::ignored:
        break;
    }
    // Whatever the kind, nothing here may fail on any text.
    (void)linkToken(text);
    (void)isOwnLink(text, text);
    (void)merchantRouteCarries(text);
    (void)state::locationQuery(text);
    return 0;
}
