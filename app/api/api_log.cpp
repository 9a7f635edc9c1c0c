#include "api_log.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QUrlQuery>

#include <cmath>

namespace zivra {

#ifdef NDEBUG
Q_LOGGING_CATEGORY(lcApi, "zivra.api", QtInfoMsg)
#else
Q_LOGGING_CATEGORY(lcApi, "zivra.api")
#endif

namespace {

const char *const kMask = "*****";

ApiLogCapture *g_capture = nullptr;

// The check digit rule of payment card numbers.
bool passesLuhn(QStringView digits)
{
    int sum = 0;
    bool doubled = false;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        int d = digits.at(i).digitValue();
        if (doubled) {
            d *= 2;
            if (d > 9)
                d -= 9;
        }
        sum += d;
        doubled = !doubled;
    }
    return sum % 10 == 0;
}

// The card services carry the card's number in their path
// ("switch/vc/<number>"): masked whatever its check digit, so a number the
// check rule lets through never reaches a line.
QString maskCardPaths(const QString &text)
{
    static const QRegularExpression path(QStringLiteral("(switch/vc/)[0-9]+"));
    QString out = text;
    out.replace(path, QStringLiteral("\\1") + QString::fromLatin1(kMask));
    return out;
}

QString maskCardNumbers(const QString &source)
{
    static const QRegularExpression run(QStringLiteral("(?<![0-9])[0-9]{13,19}(?![0-9])"));
    const QString text = maskCardPaths(source);
    QString out;
    qsizetype last = 0;
    auto it = run.globalMatch(text);
    while (it.hasNext()) {
        const auto match = it.next();
        if (!passesLuhn(match.capturedView()))
            continue;
        out += text.mid(last, match.capturedStart() - last) + QString::fromLatin1(kMask);
        last = match.capturedEnd();
    }
    return last == 0 ? text : out + text.mid(last);
}

QJsonValue maskJson(const QJsonValue &value)
{
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (isSecretName(it.key()))
                it.value() = QString::fromLatin1(kMask);
            else
                it.value() = maskJson(it.value());
        }
        return object;
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i)
            array[i] = maskJson(array[i]);
        return array;
    }
    if (value.isString()) {
        // A member may itself hold JSON text.
        const QString text = value.toString();
        if (text.startsWith(QLatin1Char('{')) || text.startsWith(QLatin1Char('[')))
            return maskText(text);
        return maskCardNumbers(text);
    }
    if (value.isDouble()) {
        // A card number sent as a number.
        const double number = value.toDouble();
        if (number >= 1e12 && number < 1e19 && number == std::floor(number)
            && maskCardNumbers(QString::number(qint64(number))) != QString::number(qint64(number)))
            return QString::fromLatin1(kMask);
    }
    return value;
}

} // namespace

bool apiDebugActive()
{
#ifdef NDEBUG
    return g_capture != nullptr;
#else
    return g_capture != nullptr || lcApi().isDebugEnabled();
#endif
}

ApiDebugLine::ApiDebugLine()
{
    m_debug.emplace(&m_text);
}

ApiDebugLine::~ApiDebugLine()
{
    m_debug.reset();
    if (g_capture)
        g_capture->lines.append(m_text);
#ifndef NDEBUG
    if (lcApi().isDebugEnabled())
        QMessageLogger(nullptr, 0, nullptr, lcApi().categoryName()).debug().noquote() << m_text;
#endif
}

ApiLogCapture::ApiLogCapture()
{
    g_capture = this;
}

ApiLogCapture::~ApiLogCapture()
{
    if (g_capture == this)
        g_capture = nullptr;
}

namespace {

// The one list of names whose values are secret: a name that is one of the
// whole names, or that holds one of the parts, in any letter case.
struct SecretName
{
    const char *text;
    bool part;
};
constexpr SecretName kSecretNames[] = {
    // The session, the sign-in and the partner's authorisation.
    {"authorization", false}, {"j_password", false}, {"set-cookie", false}, {"jwtoken", false},
    {"x-nonce", false}, {"crtl", false}, {"jsessionid", false}, {"authid", false},
    {"registrationid", false}, {"signature", false},
    // Cards and one-time codes.
    {"pan", false}, {"cardno", false}, {"expdate", false}, {"cvc", false}, {"authcode", false}, {"code", false},
    // The card services send a card's number as "number" (its transactions)
    // and as a registered biller's "relationshipNumber" (a card added).
    {"number", false}, {"relationshipnumber", false},
    // A scanned code's text, whatever the code carried.
    {"qrscantext", false},
    {"password", true}, {"pin", true}, {"otp", true}, {"cvv", true}, {"token", true}, {"nonce", true},
    {"cookie", true}, {"jwt", true}, {"challenge", true}, {"secret", true}, {"expiry", true},
    {"cardnumber", true}, {"devicenumber", true},
};

} // namespace

bool isSecretName(const QString &name)
{
    const QString lower = name.trimmed().toLower();
    for (const SecretName &secret : kSecretNames) {
        const QLatin1String text(secret.text);
        if (secret.part ? lower.contains(text) : lower == text)
            return true;
    }
    return false;
}

QString maskedValue() { return QString::fromLatin1(kMask); }

http::Headers maskHeaders(const http::Headers &headers)
{
    http::Headers masked;
    for (const auto &entry : headers.entries())
    {
        QStringList values;
        for (const QString &value : entry.second)
            values.append(maskCardNumbers(value));
        masked.setValues(entry.first, isSecretName(entry.first) ? QStringList{maskedValue()} : values);
    }
    return masked;
}

QString maskText(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error == QJsonParseError::NoError && (document.isObject() || document.isArray())) {
        const QJsonValue masked = maskJson(document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array()));
        return QString::fromUtf8(masked.isObject() ? QJsonDocument(masked.toObject()).toJson(QJsonDocument::Compact)
                                                   : QJsonDocument(masked.toArray()).toJson(QJsonDocument::Compact));
    }
    QString out = text;
    // "name": "value" inside text that is not a whole JSON document.
    static const QRegularExpression quoted(QStringLiteral("\"([^\"]+)\"\\s*:\\s*\"([^\"]*)\""));
    // name=value (forms, cookies, queries) and "Name: value" lines.
    static const QRegularExpression pair(QStringLiteral("([A-Za-z0-9_.\\-]+)(=|:[ \\t]*)([^&;\\r\\n,\"]*)"));
    for (const QRegularExpression *expression : {&quoted, &pair}) {
        QString result;
        qsizetype last = 0;
        auto it = expression->globalMatch(out);
        while (it.hasNext()) {
            const auto match = it.next();
            if (!isSecretName(match.captured(1)))
                continue;
            const int valueGroup = expression == &quoted ? 2 : 3;
            result += out.mid(last, match.capturedStart(valueGroup) - last) + maskedValue();
            last = match.capturedEnd(valueGroup);
        }
        result += out.mid(last);
        out = result;
    }
    return maskCardNumbers(out);
}

QString maskBody(const QVariant &data)
{
    if (!data.isValid() || data.isNull())
        return {};
    return maskText(http::jsonText(data));
}

QString maskUrl(const QUrl &url)
{
    if (!url.hasQuery())
        return maskCardNumbers(url.toString());
    QUrl copy = url;
    QUrlQuery query(url);
    QUrlQuery masked;
    for (const auto &item : query.queryItems())
        masked.addQueryItem(item.first, isSecretName(item.first) ? maskedValue() : maskCardNumbers(item.second));
    copy.setQuery(masked);
    return maskCardNumbers(copy.toString());
}

} // namespace zivra
