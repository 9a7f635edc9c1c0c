/*
 * Turns a PIN into a salted digest, stores it as hexadecimal text and later checks an entry by
 * deriving again and comparing. Storing and checking share one salt, which salt(true) creates only
 * when none is stored; salt(false) never creates one. Storing a PIN also clears the count of wrong
 * entries, while verifyPin() leaves counting to its caller. An empty byte array stands for a
 * failed salt or digest and ends in false.
 */
#include "pin_store.h"

#include "crypto_functions.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

namespace zivra::auth {

bool isValidPin(const QString &pin)
{
    if (pin.size() != kPinLength)
        return false;
    // Only '0' to '9' pass, so a digit of another script is refused; the PIN pad turns such digits
    // into Latin ones first.
    for (QChar c : pin) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

QByteArray pinDigest(const QString &pin, const QByteArray &salt, int iterations)
{
    const QByteArray bytes = pin.toUtf8();
    unsigned char out[32];
    if (!crypto::pbkdf2Sha256(bytes.constData(), int(bytes.size()), reinterpret_cast<const unsigned char *>(salt.constData()),
                              int(salt.size()), iterations, out, int(sizeof out)))
        return {};
    // 32 bytes become 64 characters, the form that is stored and compared.
    const QByteArray hex = QByteArray(reinterpret_cast<const char *>(out), sizeof out).toHex();
    crypto::cleanse(out, sizeof out);
    return hex;
}

// lifetime-ok(PinStore): a value that its caller awaits in the frame that holds it.
QCoro::Task<QByteArray> PinStore::derive(QString pin, QByteArray salt)
{
    // A hundred thousand rounds take tens of milliseconds: the window's
    // thread must not stand still for them.
    // The job holds its own copies; the future is named, not a temporary of
    // the co_await (the compiler mishandles those).
    QFuture<QByteArray> job = QtConcurrent::run(&pinDigest, pin, salt, kPinIterations);
    co_return co_await job;
}

QCoro::Task<QByteArray> PinStore::salt(bool create)
{
    const auto stored = co_await m_secure->read(QString::fromLatin1(kSaltKey));
    if (stored && !stored->isEmpty())
        co_return QByteArray::fromHex(stored->toLatin1());
    // With no salt stored, a check must fail: a new salt would not reproduce the stored digest.
    if (!create)
        co_return QByteArray();
    QByteArray fresh(16, '\0');
    if (!crypto::randomBytes(reinterpret_cast<unsigned char *>(fresh.data()), int(fresh.size())))
        co_return QByteArray();
    co_await m_secure->write(QString::fromLatin1(kSaltKey), QString::fromLatin1(fresh.toHex()));
    co_return fresh;
}

QCoro::Task<bool> PinStore::hasPin()
{
    const auto stored = co_await m_secure->read(QString::fromLatin1(kDigestKey));
    co_return stored && !stored->isEmpty();
}

QCoro::Task<bool> PinStore::storePin(QString pin)
{
    if (!isValidPin(pin))
        co_return false;
    const QByteArray s = co_await salt(true);
    if (s.isEmpty())
        co_return false;
    const QByteArray digest = co_await derive(pin, s);
    if (digest.isEmpty())
        co_return false;
    // Written only after the derivation succeeded, so a failure up to here leaves an earlier PIN
    // in place.
    co_await m_secure->write(QString::fromLatin1(kDigestKey), QString::fromLatin1(digest));
    co_await resetFailures();
    co_return true;
}

QCoro::Task<bool> PinStore::verifyPin(QString pin)
{
    const auto stored = co_await m_secure->read(QString::fromLatin1(kDigestKey));
    if (!stored || stored->isEmpty() || !isValidPin(pin))
        co_return false;
    const QByteArray s = co_await salt(false);
    if (s.isEmpty())
        co_return false;
    const QByteArray digest = co_await derive(pin, s);
    const QByteArray expected = stored->toLatin1();
    // The comparison takes one length for both buffers, so the sizes are matched first; otherwise
    // it could read past the shorter one.
    co_return !digest.isEmpty() && digest.size() == expected.size()
        && crypto::equalInConstantTime(digest.constData(), expected.constData(), size_t(digest.size()));
}

QCoro::Task<int> PinStore::recordFailure()
{
    const auto stored = co_await m_secure->read(QString::fromLatin1(kAttemptsKey));
    bool ok = false;
    int count = stored ? stored->toInt(&ok) : 0;
    // A missing or unreadable count starts again from nothing: "3" gives 4, "x" or "-2" gives 1.
    if (!ok || count < 0)
        count = 0;
    ++count;
    co_await m_secure->write(QString::fromLatin1(kAttemptsKey), QString::number(count));
    co_return count;
}

QCoro::Task<> PinStore::resetFailures()
{
    co_await m_secure->remove(QString::fromLatin1(kAttemptsKey));
}

} // namespace zivra::auth
