#pragma once
// Salted, slow hashes of the server's secrets (login and role passwords), so that the database
// file never holds one in clear. Format: "pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>",
// PBKDF2 with HMAC-SHA-256 and a random 16-byte salt. verify() compares in constant time and
// answers false for any text that is not such a hash.

#include <string>

namespace zarno::standin {

class SecretHash
{
public:
    static constexpr int kDefaultIterations = 100000;

    static std::string make(const std::string& secret, int iterations = kDefaultIterations);
    static bool verify(const std::string& secret, const std::string& stored);
};

} // namespace zarno::standin
