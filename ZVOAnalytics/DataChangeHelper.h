#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZVO
{
    /// Symmetric helpers of the analytics library, and its pseudonymiser: identifiers leave the device only as
    /// AES-128 (ECB) of their zero-padded bytes, in lower-case hexadecimal, under one fixed key. The key is a
    /// setting: 16 of the 20 bytes of a table, skipping the four positions a 20-bit mask marks.
    class DataChangeHelper
    {
    public:
        using Bytes = std::vector<unsigned char>;

        /// AES-256-CBC with PKCS#7 padding; the key is copied into 32 zero bytes (longer keys are cut), the
        /// vector is the first 16 bytes of `iv` (zero-filled), or zeros without one. None on failure.
        static std::optional<Bytes> changeData(const Bytes& data, const Bytes& key, const Bytes* iv = nullptr);
        /// The inverse of changeData.
        static std::optional<Bytes> revertData(const Bytes& data, const Bytes& key, const Bytes* iv = nullptr);
        /// Base64 of changeData of the UTF-8 text under the UTF-8 key.
        static std::optional<std::string> changeBase64String(const std::string& text, const std::string& key);
        /// The text changeBase64String was given back; none on failure.
        static std::optional<std::string> revertBase64String(const std::string& text, const std::string& key);

        /// The pseudonym of `text` (96 hexadecimal digits for a 36-character UUID); none without a key.
        static std::optional<std::string> ZVOChange(const std::optional<std::string>& text);

        /// Sets the pseudonymiser's key from its table and mask; false (and no key) unless the mask marks
        /// exactly four of the twenty positions.
        static bool setPseudonymiserKey(const std::array<unsigned char, 20>& table, std::uint32_t mask);
        /// Reads the table (40 hexadecimal digits) and the mask (hexadecimal) from the settings
        /// PONDLE_PSEUDONYMISER_TABLE and PONDLE_PSEUDONYMISER_MASK in the environment; false when absent.
        static bool loadPseudonymiserKeyFromEnvironment();
        static void clearPseudonymiserKey();
    };
}
