#include "session_store.h"

#include "api_log.h"
#include "cache_stage.h"
#include "secure_storage.h"
#include "session_stage.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace zivra {

namespace {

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
    if (!co_await store->write(key, *value))
        qCWarning(lcApi) << "secure write failed for" << key;
}

QCoro::Task<> secureDelete(QString key)
{
    auto store = storage();
    if (!store)
        co_return;
    if (!co_await store->remove(key))
        qCWarning(lcApi) << "secure delete failed for" << key;
}

QCoro::Task<> savePartyId(std::optional<QString> value)
{
    if (value)
        co_await secureWrite(QStringLiteral("partyId"), value);
    else
        co_await secureDelete(QStringLiteral("partyId"));
}

QString SessionStore::key(const char *suffix) const
{
    return m_service.name + QString::fromLatin1(suffix);
}

QCoro::Task<bool> SessionStore::hasCredential()
{
    const auto credential = co_await readCredential();
    co_return credential.has_value() && !credential->isEmpty();
}

QCoro::Task<std::optional<QString>> SessionStore::readCredential()
{
    co_return co_await secureRead(key("crtl"));
}

QCoro::Task<> SessionStore::saveCredential(std::optional<QString> value)
{
    if (value)
        co_await secureWrite(key("crtl"), value);
    else
        co_await secureDelete(key("crtl"));
}

QCoro::Task<std::optional<QString>> SessionStore::readStoredCookies()
{
    if (!memory().cookies)
        memory().cookies = co_await secureRead(key("cookies"));
    co_return memory().cookies;
}

QCoro::Task<> SessionStore::saveStoredCookies(std::optional<QString> value)
{
    memory().cookies = value;
    if (value)
        co_await secureWrite(key("cookies"), value);
    else
        co_await secureDelete(key("cookies"));
}

QCoro::Task<std::optional<QStringList>> SessionStore::readNonceStock()
{
    if (!memory().nonces) {
        const auto text = co_await secureRead(key("nonce"));
        if (text) {
            const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8());
            if (document.isArray()) {
                QStringList list;
                for (const auto &value : document.array())
                    list.append(value.isString() ? value.toString() : value.toVariant().toString());
                memory().nonces = list;
            }
        }
    }
    co_return memory().nonces;
}

QCoro::Task<> SessionStore::saveNonceStock(std::optional<QStringList> value)
{
    memory().nonces = value;
    if (value)
        co_await secureWrite(key("nonce"),
                             QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(*value)).toJson(QJsonDocument::Compact)));
    else
        co_await secureDelete(key("nonce"));
}

QCoro::Task<std::optional<QString>> SessionStore::takeNonce()
{
    auto stock = co_await readNonceStock();
    if (!stock || stock->isEmpty())
        co_return std::nullopt;
    const QString nonce = stock->takeLast();
    co_await saveNonceStock(*stock);
    co_return nonce;
}

QCoro::Task<> SessionStore::saveAuthToken(std::optional<QString> value)
{
    memory().authToken = value;
    if (value)
        co_await secureWrite(key("token"), value);
    else
        co_await secureDelete(key("token"));
}

QCoro::Task<bool> isLoggedIn()
{
    ApiService &service = apiService();
    if (!service.context.sessionConfig)
        co_return false;
    co_return co_await SessionStore(service).hasCredential();
}

QCoro::Task<> clearSessionData(bool withCredential)
{
    ApiService &service = apiService();
    SessionStore store(service);
    co_await store.saveNonceStock(std::nullopt);
    if (withCredential)
        co_await store.saveCredential(std::nullopt);
    if (service.context.requestClient) {
        for (const auto &stage : service.context.requestClient->stages()) {
            if (auto *session = dynamic_cast<SessionStage *>(stage.get()))
                session->clearAnonymousCookie();
        }
    }
    co_await store.saveStoredCookies(std::nullopt);
}

QCoro::Task<> clearSession()
{
    co_await SessionStore(apiService()).saveAuthToken(std::nullopt);
    co_await clearSessionData(true);
    co_await clearCacheFiles();
}

} // namespace zivra
