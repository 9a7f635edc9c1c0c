#include "link_codes.h"

#include "state/location_query.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

namespace zivra::flow {

namespace {

int portOf(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.port(scheme == QLatin1String("https") ? 443 : scheme == QLatin1String("http") ? 80 : -1);
}

} // namespace

bool isOwnLink(const QString &text, const QString &baseUrl)
{
    const QUrl link(text.trimmed(), QUrl::StrictMode);
    const QUrl base(baseUrl, QUrl::StrictMode);
    if (!link.isValid() || !base.isValid() || link.host().isEmpty() || base.host().isEmpty())
        return false;
    return link.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0
        && link.host().compare(base.host(), Qt::CaseInsensitive) == 0 && portOf(link) == portOf(base)
        && portOf(link) != -1;
}

QString linkToken(const QString &text)
{
    const QUrl link(text.trimmed(), QUrl::StrictMode);
    if (!link.isValid())
        return {};
    const QStringList segments = link.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    return segments.isEmpty() ? QString() : segments.last();
}

bool isDomesticAccountNumber(const QString &text)
{
    // Anchored to the whole text: "$" alone would let a final line break through.
    static const QRegularExpression digits(QRegularExpression::anchoredPattern(QStringLiteral("[0-9]{1,20}")));
    return digits.match(text).hasMatch();
}

CodeKind classifyCode(const QString &text, const QString &mode, const QString &baseUrl)
{
    if (mode == QLatin1String("domestic"))
        return isDomesticAccountNumber(text) ? CodeKind::accountNumber : CodeKind::ignored;
    if (!baseUrl.isEmpty() && isOwnLink(text, baseUrl))
        return CodeKind::sharedLink;
    // The merchant's page reads the text back from its route: a text the
    // route cannot carry as it stands (a noncharacter, a lone surrogate)
    // would reach the page, and the payment, changed.
    if (text.contains(QLatin1String("beneCode")))
        return merchantRouteCarries(text) ? CodeKind::merchantCode : CodeKind::ignored;
    return CodeKind::ignored;
}

bool merchantRouteCarries(const QString &text)
{
    return state::locationQuery(merchantRoute(text)).value(QStringLiteral("qrScanText")).toString() == text;
}

QString merchantRoute(const QString &text)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("qrScanText"), QString::fromLatin1(QUrl::toPercentEncoding(text)));
    return QStringLiteral("/app/sharing/merchant?") + query.query(QUrl::FullyEncoded);
}

} // namespace zivra::flow
