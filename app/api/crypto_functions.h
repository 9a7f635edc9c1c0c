// The few cryptographic functions the application needs (random bytes, the
// payload cipher, the PIN digest). OpenSSL's library is opened on the first
// call that needs it, not when the application library loads: linked, its
// thousands of symbol bindings were part of every start before the window.
#pragma once

#include <cstddef>

namespace zivra::crypto {

// From the system's cryptographic random source; false when it failed.
bool randomBytes(unsigned char *out, int size);
// AES-256 in counter mode (encryption and decryption are the same): a
// 32-byte key, a 16-byte counter block; false when the cipher failed.
bool aes256Ctr(const unsigned char *key, const unsigned char *iv, const unsigned char *in, int size,
               unsigned char *out);
// PBKDF2 with HMAC-SHA-256.
bool pbkdf2Sha256(const char *password, int passwordLength, const unsigned char *salt, int saltLength,
                  int iterations, unsigned char *out, int outLength);
// Overwrites memory the compiler may not leave out.
void cleanse(void *data, std::size_t size);
// Compares in a time that does not depend on where the inputs differ.
bool equalInConstantTime(const void *a, const void *b, std::size_t size);

} // namespace zivra::crypto
