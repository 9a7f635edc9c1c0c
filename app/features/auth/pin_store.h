// The app PIN: only a salted, slow digest of it is kept (PBKDF2-HMAC-SHA256
// with a random per-installation salt, both in secure storage), and wrong
// entries are counted across restarts so five in a row end the session.
#pragma once

#include "auth_services.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace zivra::auth {

inline constexpr int kPinLength = 4;
inline constexpr int kMaxPinAttempts = 5;
inline constexpr int kPinIterations = 100000;

// Exactly four ASCII digits.
bool isValidPin(const QString &pin);

// Lowercase hexadecimal PBKDF2-HMAC-SHA256 of the PIN's UTF-8 bytes.
QByteArray pinDigest(const QString &pin, const QByteArray &salt, int iterations = kPinIterations);

class PinStore
{
public:
    explicit PinStore(std::shared_ptr<SecureSettings> secure) : m_secure(std::move(secure)) {}

    static constexpr const char *kDigestKey = "pin";
    static constexpr const char *kSaltKey = "pinSalt";
    static constexpr const char *kAttemptsKey = "pinAttempts";

    QCoro::Task<bool> hasPin();
    // False (and nothing stored) for anything but four digits.
    QCoro::Task<bool> storePin(QString pin);
    // True exactly when a digest is stored and the PIN gives it.
    QCoro::Task<bool> verifyPin(QString pin);
    // The wrong entries in a row after counting this one.
    QCoro::Task<int> recordFailure();
    QCoro::Task<> resetFailures();

private:
    QCoro::Task<QByteArray> salt(bool create);
    // pinDigest on a worker thread.
    static QCoro::Task<QByteArray> derive(QString pin, QByteArray salt);
    std::shared_ptr<SecureSettings> m_secure;
};

} // namespace zivra::auth
