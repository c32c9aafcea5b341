/*
 * Encrypts and decrypts byte strings with OpenSSL, and turns identifiers into repeatable
 * hexadecimal pseudonyms. changeData and revertData share one AES-256-CBC path, which the Base64
 * pair wraps for text. ZVOChange instead uses AES-128-ECB under a separate key held once for the
 * whole process and guarded by a mutex. That key has to be set, directly or from the environment,
 * before ZVOChange gives a result. Failures come back as an empty optional or false.
 */
#include <ZVOAnalytics/DataChangeHelper.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include <openssl/err.h>
#include <openssl/evp.h>

#include <Kelvane/Core/Logger.h>
#include <ZVOAnalytics/Base64Coding.h>

namespace ZVO
{
    namespace
    {
        const int kBlock = 16;
        const int kTableLength = 20;

        // `bytes` counts as a key only while `set` is true; both are read and written under
        // `lock`.
        struct PseudonymiserKey
        {
            std::mutex lock;
            bool set = false;
            std::array<unsigned char, 16> bytes{};
        };

        // The static is built on first use, and the language makes that thread-safe, so callers
        // depend on no start-up order.
        PseudonymiserKey& pseudonymiserKey()
        {
            static PseudonymiserKey key;
            return key;
        }

        using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

        // Runs one whole message through a fresh context. The spare block in `out` is for padding,
        // which can add up to 16 bytes: 16 bytes encrypted with padding give 32. With padding off,
        // the data must be a multiple of 16 bytes or the final step fails.
        std::optional<DataChangeHelper::Bytes> runCipher(const EVP_CIPHER* cipher, bool encrypt, bool padding,
                                                         const unsigned char* key, const unsigned char* iv,
                                                         const DataChangeHelper::Bytes& data)
        {
            CipherContext context(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
            DataChangeHelper::Bytes out(data.size() + kBlock);
            int written = 0;
            int finalWritten = 0;
            // The chain stops at the first step that fails, so a null context is never passed on
            // and the final step only runs after a good update.
            const bool ok = context && EVP_CipherInit_ex(context.get(), cipher, nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
                            EVP_CIPHER_CTX_set_padding(context.get(), padding ? 1 : 0) == 1 &&
                            EVP_CipherUpdate(context.get(), out.data(), &written, data.data(),
                                             static_cast<int>(data.size())) == 1 &&
                            EVP_CipherFinal_ex(context.get(), out.data() + written, &finalWritten) == 1;
            if (!ok)
                return std::nullopt;
            // The final step writes directly behind what the update produced, so the two counts
            // together are the real length. For decryption with padding this is shorter than the
            // input.
            out.resize(static_cast<std::size_t>(written + finalWritten));
            return out;
        }

        // Both directions prepare key and vector in the same way, so data reverts only under the
        // same pair. A 5-byte key is followed by 27 zero bytes, and two keys that agree in their
        // first 32 bytes act as one.
        std::optional<DataChangeHelper::Bytes> cbc(bool encrypt, const DataChangeHelper::Bytes& data,
                                                   const DataChangeHelper::Bytes& key, const DataChangeHelper::Bytes* iv)
        {
            unsigned char fullKey[32] = {};
            std::memcpy(fullKey, key.data(), std::min<std::size_t>(key.size(), sizeof(fullKey)));
            unsigned char vector[kBlock] = {};
            if (iv != nullptr)
                std::memcpy(vector, iv->data(), std::min<std::size_t>(iv->size(), sizeof(vector)));
            std::optional<DataChangeHelper::Bytes> result =
                runCipher(EVP_aes_256_cbc(), encrypt, true, fullKey, vector, data);
            if (!result)
                Kelvane::Logger::printf("ZVOAnalytics", Kelvane::Logger::ERROR, "[ERROR] failed to %s|CCCryptoStatus: %d\n",
                                        encrypt ? "encrypt" : "decrypt", static_cast<int>(ERR_get_error()));
            return result;
        }

        // The length is checked first, so each two-digit read stays inside the text: 20 bytes need
        // exactly 40 characters. On failure `out` may already be partly filled.
        bool readHex(const char* text, unsigned char* out, std::size_t count)
        {
            if (text == nullptr || std::strlen(text) != count * 2)
                return false;
            for (std::size_t i = 0; i < count; ++i)
            {
                unsigned value = 0;
                if (std::sscanf(text + 2 * i, "%2x", &value) != 1)
                    return false;
                out[i] = static_cast<unsigned char>(value);
            }
            return true;
        }
    }

    std::optional<DataChangeHelper::Bytes> DataChangeHelper::changeData(const Bytes& data, const Bytes& key, const Bytes* iv)
    {
        return cbc(true, data, key, iv);
    }

    std::optional<DataChangeHelper::Bytes> DataChangeHelper::revertData(const Bytes& data, const Bytes& key, const Bytes* iv)
    {
        return cbc(false, data, key, iv);
    }

    std::optional<std::string> DataChangeHelper::changeBase64String(const std::string& text, const std::string& key)
    {
        // No vector is passed, so it is all zeros in both directions. The same text and key
        // therefore give the same result each time, and revertBase64String needs nothing but the
        // key.
        std::optional<Bytes> changed = changeData(Bytes(text.begin(), text.end()), Bytes(key.begin(), key.end()));
        if (!changed)
            return std::nullopt;
        return base64Encoding(*changed);
    }

    std::optional<std::string> DataChangeHelper::revertBase64String(const std::string& text, const std::string& key)
    {
        std::optional<Bytes> decoded = dataWithBase64EncodedString(text);
        if (!decoded)
            return std::nullopt;
        std::optional<Bytes> reverted = revertData(*decoded, Bytes(key.begin(), key.end()));
        if (!reverted)
            return std::nullopt;
        return std::string(reverted->begin(), reverted->end());
    }

    std::optional<std::string> DataChangeHelper::ZVOChange(const std::optional<std::string>& text)
    {
        if (!text)
            return std::nullopt;
        std::array<unsigned char, 16> key;
        {
            PseudonymiserKey& stored = pseudonymiserKey();
            // The key is copied out under the lock, so the encryption below runs without holding
            // it.
            std::lock_guard<std::mutex> guard(stored.lock);
            if (!stored.set)
            {
                Kelvane::Logger::printf("ZVOAnalytics", Kelvane::Logger::ERROR,
                                        "DataChangeHelper: no pseudonymiser key is configured\n");
                return std::nullopt;
            }
            key = stored.bytes;
        }
        Bytes bytes(text->begin(), text->end());
        // Rounds the length up to whole blocks with zero bytes, which the cipher needs because its
        // padding is off. 36 characters become 48 bytes and so 96 digits; 17 become 32 bytes and
        // 64 digits; exactly 16 get no extra block.
        bytes.resize((bytes.size() + kBlock - 1) / kBlock * kBlock, 0);
        if (bytes.empty())
            return std::string();
        std::optional<Bytes> changed = runCipher(EVP_aes_128_ecb(), true, false, key.data(), nullptr, bytes);
        if (!changed)
            return std::nullopt;
        std::string hex;
        char pair[3];
        for (unsigned char byte : *changed)
        {
            std::snprintf(pair, sizeof(pair), "%02x", byte);
            hex += pair;
        }
        return hex;
    }

    // The old key is dropped before the mask is checked, so a refused call leaves no key at all,
    // not the former one.
    bool DataChangeHelper::setPseudonymiserKey(const std::array<unsigned char, 20>& table, std::uint32_t mask)
    {
        PseudonymiserKey& stored = pseudonymiserKey();
        std::lock_guard<std::mutex> guard(stored.lock);
        stored.set = false;
        // The first test refuses bits above position 19, the second anything but four marked
        // positions. Together they make the loop store exactly 16 bytes, so `next` cannot run past
        // the key. A mask of 0xF, for example, skips positions 0 to 3 and copies 4 to 19.
        if ((mask >> kTableLength) != 0 || __builtin_popcount(mask) != kTableLength - 16)
            return false;
        std::size_t next = 0;
        for (int i = 0; i < kTableLength; ++i)
        {
            if ((mask & (1u << i)) == 0)
                stored.bytes[next++] = table[static_cast<std::size_t>(i)];
        }
        stored.set = true;
        return true;
    }

    // An absent or malformed setting returns before setPseudonymiserKey is reached and leaves a
    // key set earlier in place; a mask with the wrong number of marks gets that far and clears it.
    bool DataChangeHelper::loadPseudonymiserKeyFromEnvironment()
    {
        std::array<unsigned char, 20> table{};
        const char* mask = std::getenv("PONDLE_PSEUDONYMISER_MASK");
        if (!readHex(std::getenv("PONDLE_PSEUDONYMISER_TABLE"), table.data(), table.size()) || mask == nullptr)
            return false;
        char* end = nullptr;
        const unsigned long value = std::strtoul(mask, &end, 16);
        // The first test refuses a mask without any digits, the second one with characters left
        // over after the number.
        return end != mask && *end == '\0' && setPseudonymiserKey(table, static_cast<std::uint32_t>(value));
    }

    void DataChangeHelper::clearPseudonymiserKey()
    {
        PseudonymiserKey& stored = pseudonymiserKey();
        std::lock_guard<std::mutex> guard(stored.lock);
        stored.set = false;
    }
}
