/*
 * Reaches OpenSSL through a table of function pointers that is filled once at run time. Random
 * bytes, the cipher and the key derivation first fetch the table and report false when it is not
 * complete, so a missing library shows up as a failed call and not as a crash. Wiping and
 * comparing are plain loops that need no library.
 */
#include "crypto_functions.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/opensslv.h>
#include <openssl/rand.h>

#include <QLoggingCategory>

#include <dlfcn.h>

namespace zivra::crypto {

namespace {

Q_LOGGING_CATEGORY(lcCrypto, "zivra.crypto")

#define ZIVRA_STRINGIFY2(x) #x
#define ZIVRA_STRINGIFY(x) ZIVRA_STRINGIFY2(x)
// The same major version as the headers compiled against.
constexpr const char *kLibrary = "libcrypto.so." ZIVRA_STRINGIFY(OPENSSL_VERSION_MAJOR);

// The pointer types are taken from OpenSSL's own declarations, so a call through the table is
// checked like a direct one. The pointers may be used only when complete is true, which needs all
// eight of them.
struct Functions
{
    decltype(&::RAND_bytes) randBytes = nullptr;
    decltype(&::EVP_CIPHER_CTX_new) cipherNew = nullptr;
    decltype(&::EVP_CIPHER_CTX_free) cipherFree = nullptr;
    decltype(&::EVP_EncryptInit_ex) encryptInit = nullptr;
    decltype(&::EVP_EncryptUpdate) encryptUpdate = nullptr;
    decltype(&::EVP_aes_256_ctr) aes256ctr = nullptr;
    decltype(&::PKCS5_PBKDF2_HMAC) pbkdf2 = nullptr;
    decltype(&::EVP_sha256) sha256 = nullptr;
    bool complete = false;
};

// F is deduced from the field passed in, so the cast gives that field's own pointer type.
template<typename F>
bool resolve(void *handle, const char *name, F &function)
{
    function = reinterpret_cast<F>(dlsym(handle, name));
    return function != nullptr;
}

Functions open()
{
    Functions f;
    // Never closed: its state (the random generator, the cipher tables)
    // lives as long as the process.
    void *handle = dlopen(kLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    if (!handle) {
        qCCritical(lcCrypto) << "OpenSSL's library could not be opened:" << dlerror();
        return f;
    }
    // The chain stops at the first name that is not found and leaves the later pointers null.
    f.complete = resolve(handle, "RAND_bytes", f.randBytes) && resolve(handle, "EVP_CIPHER_CTX_new", f.cipherNew)
        && resolve(handle, "EVP_CIPHER_CTX_free", f.cipherFree) && resolve(handle, "EVP_EncryptInit_ex", f.encryptInit)
        && resolve(handle, "EVP_EncryptUpdate", f.encryptUpdate) && resolve(handle, "EVP_aes_256_ctr", f.aes256ctr)
        && resolve(handle, "PKCS5_PBKDF2_HMAC", f.pbkdf2) && resolve(handle, "EVP_sha256", f.sha256);
    if (!f.complete)
        qCCritical(lcCrypto) << "OpenSSL's library lacks a function the application needs";
    return f;
}

const Functions *functions()
{
    // A failed open is kept too: later calls get null at once and do not try again.
    static const Functions loaded = open(); // once, thread-safe
    return loaded.complete ? &loaded : nullptr;
}

} // namespace

bool randomBytes(unsigned char *out, int size)
{
    const Functions *f = functions();
    // OpenSSL reports success as exactly 1 and may return a negative value on failure, so a test
    // for non-zero would be wrong.
    return f && size >= 0 && f->randBytes(out, size) == 1;
}

bool aes256Ctr(const unsigned char *key, const unsigned char *iv, const unsigned char *in, int size, unsigned char *out)
{
    const Functions *f = functions();
    if (!f || size < 0)
        return false;
    EVP_CIPHER_CTX *context = f->cipherNew();
    int length = 0;
    // No final step is needed: counter mode adds no padding, so the update writes exactly size
    // bytes, and out must have room for them.
    const bool ok = context && f->encryptInit(context, f->aes256ctr(), nullptr, key, iv) == 1
        && f->encryptUpdate(context, out, &length, in, size) == 1;
    // Reached after success and failure alike, so the context is freed on both paths.
    if (context)
        f->cipherFree(context);
    return ok;
}

bool pbkdf2Sha256(const char *password, int passwordLength, const unsigned char *salt, int saltLength, int iterations,
                  unsigned char *out, int outLength)
{
    const Functions *f = functions();
    return f && f->pbkdf2(password, passwordLength, salt, saltLength, iterations, f->sha256(), outLength, out) == 1;
}

void cleanse(void *data, std::size_t size)
{
    // Writes through a volatile pointer must take place, even when the memory is not read again.
    volatile unsigned char *bytes = static_cast<volatile unsigned char *>(data);
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = 0;
}

bool equalInConstantTime(const void *a, const void *b, std::size_t size)
{
    const auto *left = static_cast<const volatile unsigned char *>(a);
    const auto *right = static_cast<const volatile unsigned char *>(b);
    unsigned char difference = 0;
    // Differing bits are collected and never cleared: 0x41 against 0x43 leaves 0x02, and equal
    // bytes after it add nothing. There is no early exit, and a size of 0 counts as equal.
    for (std::size_t i = 0; i < size; ++i)
        difference |= left[i] ^ right[i];
    return difference == 0;
}

} // namespace zivra::crypto
