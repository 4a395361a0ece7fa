/*
 * Builds and checks the stored password hashes with OpenSSL. make() draws a random salt, derives
 * the hash with PBKDF2, and joins scheme, iteration count, salt and hash with '$'. verify() splits
 * a stored text back into those four fields, derives again with the stored salt and count, and
 * compares the results. Both go through derive(), so the count and salt written in a stored text
 * decide how it is checked.
 */
#include "SecretHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdexcept>
#include <vector>

namespace zarno::standin {

namespace {

constexpr const char* kScheme = "pbkdf2-sha256";
constexpr std::size_t kSaltBytes = 16;
constexpr std::size_t kHashBytes = 32;

std::string toHex(const std::vector<unsigned char>& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (unsigned char b : bytes) {
        // High nibble first, in lower case: byte 0x3c becomes "3c".
        out += digits[b >> 4];
        out += digits[b & 0x0f];
    }
    return out;
}

bool fromHex(const std::string& text, std::vector<unsigned char>& bytes)
{
    if (text.size() % 2 != 0)
        return false;
    // Only lower-case hex digits are accepted, matching toHex, so "3C" or odd-length text makes
    // the parse fail.
    auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    };
    bytes.clear();
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = nibble(text[i]);
        const int lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0)
            return false;
        bytes.push_back(static_cast<unsigned char>(hi * 16 + lo));
    }
    return true;
}

std::vector<unsigned char> derive(const std::string& secret, const std::vector<unsigned char>& salt,
                                  int iterations, std::size_t length)
{
    std::vector<unsigned char> out(length);
    // OpenSSL returns 1 on success. Any other result throws rather than handing back an unfilled
    // buffer.
    if (PKCS5_PBKDF2_HMAC(secret.data(), static_cast<int>(secret.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(out.size()), out.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    return out;
}

std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        // Empty fields are kept: "a$$b" gives "a", "", "b". Text without a separator gives one
        // part, so verify() sees a wrong field count.
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return parts;
        start = end + 1;
    }
}

} // namespace

std::string SecretHash::make(const std::string& secret, int iterations)
{
    // A count below 1 is refused before any salt is drawn.
    if (iterations < 1)
        throw std::invalid_argument("hash iterations must be positive");
    std::vector<unsigned char> salt(kSaltBytes);
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1)
        throw std::runtime_error("no random bytes for a salt");
    return std::string(kScheme) + '$' + std::to_string(iterations) + '$' + toHex(salt) + '$' +
           toHex(derive(secret, salt, iterations, kHashBytes));
}

bool SecretHash::verify(const std::string& secret, const std::string& stored)
{
    const std::vector<std::string> parts = split(stored, '$');
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    int iterations = 0;
    try {
        std::size_t used = 0;
        // used must cover the whole field, so "100000x" is refused. stoi throws on text that is
        // not a number or does not fit an int, and that also gives false.
        iterations = std::stoi(parts[1], &used);
        if (used != parts[1].size())
            return false;
    } catch (const std::exception&) {
        return false;
    }
    std::vector<unsigned char> salt;
    std::vector<unsigned char> expected;
    // An empty hash is refused, because comparing zero bytes would report a match for any secret.
    if (iterations < 1 || !fromHex(parts[2], salt) || !fromHex(parts[3], expected) || expected.empty())
        return false;
    // The derived length follows the stored hash, so a stored hash of another length is still
    // checked byte for byte. CRYPTO_memcmp takes the same time wherever the bytes differ.
    const std::vector<unsigned char> actual = derive(secret, salt, iterations, expected.size());
    return CRYPTO_memcmp(actual.data(), expected.data(), expected.size()) == 0;
}

} // namespace zarno::standin
