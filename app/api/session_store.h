// The session in secure storage and its process-wide memory copies.
#pragma once

#include "api_service.h"

#include <QStringList>

namespace zivra {

QCoro::Task<std::optional<QString>> secureRead(QString key);
// A none value writes nothing (it does not delete).
QCoro::Task<> secureWrite(QString key, std::optional<QString> value);
QCoro::Task<> secureDelete(QString key);
QCoro::Task<> savePartyId(std::optional<QString> value);

// The session keys of one service.
class SessionStore
{
public:
    explicit SessionStore(ApiService &service) : m_service(service) {}

    QCoro::Task<bool> hasCredential();
    QCoro::Task<std::optional<QString>> readCredential();
    QCoro::Task<> saveCredential(std::optional<QString> value);
    QCoro::Task<std::optional<QString>> readStoredCookies();
    QCoro::Task<> saveStoredCookies(std::optional<QString> value);
    // None when no stock exists at all.
    QCoro::Task<std::optional<QStringList>> readNonceStock();
    QCoro::Task<> saveNonceStock(std::optional<QStringList> value);
    // Removes the last nonce and rewrites the stored stock, so that a
    // restart never sends a used nonce again. None when the stock is empty
    // or absent.
    QCoro::Task<std::optional<QString>> takeNonce();
    QCoro::Task<> saveAuthToken(std::optional<QString> value);

private:
    QString key(const char *suffix) const;
    ApiService &m_service;
};

QCoro::Task<bool> isLoggedIn();
// Clears the nonce stock, the credential when asked, every session stage's
// anonymous cookie and the stored cookies, in this order.
QCoro::Task<> clearSessionData(bool withCredential = true);
QCoro::Task<> clearSession();

// Forgets the memory copies (tests start each case from storage).
void resetSessionMemory();

} // namespace zivra
