/*
 * Keeps the session's credential, cookies, nonces and token in secure storage under keys that
 * start with the service name. Cookies and nonces are answered from one process-wide set of memory
 * copies once loaded, so separate SessionStore objects see the same state. The save functions set
 * that copy, where one exists, before they touch storage, and delete the stored entry when given
 * none. Storage failures are logged and not reported to the caller.
 */
#include "session_store.h"

#include "api_log.h"
#include "cache_stage.h"
#include "secure_storage.h"
#include "session_stage.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zivra {

namespace {

// For cookies and nonces, none means not loaded yet or not stored, and either way the next read
// goes to storage. A present but empty value, such as a list without nonces, is answered from
// here.
struct Memory
{
    std::optional<QString> cookies;
    std::optional<QStringList> nonces;
    std::optional<QString> authToken;
};

Memory &memory()
{
    static Memory copies;
    return copies;
}

std::shared_ptr<SecureStorage> storage()
{
    return apiService().context.storage;
}

} // namespace

void resetSessionMemory() { memory() = Memory{}; }

QCoro::Task<std::optional<QString>> secureRead(QString key)
{
    // This shared pointer lives in the coroutine's frame and keeps the storage object alive until
    // the awaited read ends, even if the context's own pointer is replaced meanwhile.
    auto store = storage();
    if (!store) {
        qCWarning(lcApi) << "secure storage is not set up";
        co_return std::nullopt;
    }
    co_return co_await store->read(key);
}

QCoro::Task<> secureWrite(QString key, std::optional<QString> value)
{
    auto store = storage();
    if (!value || !store)
        co_return;
    const bool written = co_await store->write(key, *value);
    if (!written)
        qCWarning(lcApi) << "secure write failed for" << key;
}

QCoro::Task<> secureDelete(QString key)
{
    auto store = storage();
    if (!store)
        co_return;
    const bool removed = co_await store->remove(key);
    if (!removed)
        qCWarning(lcApi) << "secure delete failed for" << key;
}

QCoro::Task<> savePartyId(std::optional<QString> value)
{
    const QString key = QStringLiteral("partyId");
    if (value)
        co_await secureWrite(key, value);
    else
        co_await secureDelete(key);
}

// Name and suffix are joined without a separator: a service named "bank" keeps its nonces under
// "banknonce". Changing either part leaves entries stored earlier out of reach.
QString SessionStore::key(const char *suffix) const
{
    return m_service.name + QString::fromLatin1(suffix);
}

QCoro::Task<bool> SessionStore::hasCredential()
{
    const auto credential = co_await readCredential();
    // An empty stored string counts as no credential.
    co_return credential.has_value() && !credential->isEmpty();
}

QCoro::Task<std::optional<QString>> SessionStore::readCredential()
{
    const QString name = key("crtl");
    co_return co_await secureRead(name);
}

QCoro::Task<> SessionStore::saveCredential(std::optional<QString> value)
{
    const QString name = key("crtl");
    if (value)
        co_await secureWrite(name, value);
    else
        co_await secureDelete(name);
}

QCoro::Task<std::optional<QString>> SessionStore::readStoredCookies()
{
    if (!memory().cookies) {
        const QString name = key("cookies");
        memory().cookies = co_await secureRead(name);
    }
    // co_return of a non-const lvalue moves from it (QCoro's forwarding
    // return_value), which would empty the shared copy: hand back a copy.
    std::optional<QString> copy = memory().cookies;
    co_return copy;
}

QCoro::Task<> SessionStore::saveStoredCookies(std::optional<QString> value)
{
    // Set before the first await, so a read that runs while storage is still busy already gets the
    // new cookies.
    memory().cookies = value;
    const QString name = key("cookies");
    if (value)
        co_await secureWrite(name, value);
    else
        co_await secureDelete(name);
}

QCoro::Task<std::optional<QStringList>> SessionStore::readNonceStock()
{
    if (!memory().nonces) {
        const QString name = key("nonce");
        const auto text = co_await secureRead(name);
        if (text) {
            const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
            // Text that is not a JSON array leaves the copy at none, so the caller gets none and
            // the next call reads storage again.
            if (document.isArray()) {
                QStringList list;
                // Entries that are not strings are turned into text: [12,"a"] gives "12" and "a".
                for (const auto &value : document.array())
                    list.append(value.isString() ? value.toString() : value.toVariant().toString());
                memory().nonces = list;
            }
        }
    }
    std::optional<QStringList> copy = memory().nonces;
    co_return copy;
}

QCoro::Task<> SessionStore::saveNonceStock(std::optional<QStringList> value)
{
    memory().nonces = value;
    const QString name = key("nonce");
    // An empty list is written as [] and so stays distinct from none, which deletes the entry.
    if (value) {
        const std::optional<QString> text =
            QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(*value)).toJson(QJsonDocument::Compact));
        co_await secureWrite(name, text);
    } else {
        co_await secureDelete(name);
    }
}

QCoro::Task<std::optional<QString>> SessionStore::takeNonce()
{
    auto stock = co_await readNonceStock();
    if (!stock || stock->isEmpty())
        co_return std::nullopt;
    // From a stock of a, b, c this takes c and leaves a, b. The shortened stock is saved before
    // the nonce is handed out.
    const QString nonce = stock->takeLast();
    const std::optional<QStringList> rest = *stock;
    co_await saveNonceStock(rest);
    co_return nonce;
}

QCoro::Task<> SessionStore::saveAuthToken(std::optional<QString> value)
{
    memory().authToken = value;
    const QString name = key("token");
    if (value)
        co_await secureWrite(name, value);
    else
        co_await secureDelete(name);
}

// Tells whether a credential is stored; the server is not asked. Without a session configuration
// the answer is false and storage is not read.
QCoro::Task<bool> isLoggedIn()
{
    ApiService &service = apiService();
    if (!service.context.sessionConfig)
        co_return false;
    // The temporary store lives until the whole co_await expression ends, so hasCredential can use
    // its members after a suspension.
    co_return co_await SessionStore(service).hasCredential();
}

QCoro::Task<> clearSessionData(bool withCredential)
{
    ApiService &service = apiService();
    SessionStore store(service);
    const std::optional<QStringList> noStock;
    co_await store.saveNonceStock(noStock);
    const std::optional<QString> none;
    if (withCredential)
        co_await store.saveCredential(none);
    // The anonymous cookie is held by the session stages and not by the store, so it has to be
    // found among the client's stages and dropped there.
    if (service.context.requestClient) {
        for (const auto &stage : service.context.requestClient->stages()) {
            if (auto *session = dynamic_cast<SessionStage *>(stage.get()))
                session->clearAnonymousCookie();
        }
    }
    co_await store.saveStoredCookies(none);
}

QCoro::Task<> clearSession()
{
    SessionStore store(apiService());
    const std::optional<QString> none;
    co_await store.saveAuthToken(none);
    co_await clearSessionData(true);
    co_await clearCacheFiles();
}

} // namespace zivra
