/*
 * Converts bytes to Base64 text and back through OpenSSL's EVP block functions. The decoder first
 * filters its input down to alphabet symbols, because EVP_DecodeBlock takes only whole groups of
 * four and counts padding as data. How much padding to add, and later cut off, follows from the
 * number of symbols and not from any "=" in the input.
 */
#include <ZVOAnalytics/Base64Coding.h>

#include <cctype>
#include <cstring>

#include <openssl/evp.h>

namespace ZVO
{
    namespace
    {
        const char* const kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    }

    std::string base64Encoding(const std::vector<unsigned char>& bytes)
    {
        if (bytes.empty())
            return std::string();
        // Every started group of three bytes takes four characters, and EVP_EncodeBlock also
        // writes a closing NUL: 4 bytes need 8 + 1. The resize below drops the NUL.
        std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
        const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(&text[0]), bytes.data(),
                                           static_cast<int>(bytes.size()));
        text.resize(static_cast<std::size_t>(length));
        return text;
    }

    std::optional<std::vector<unsigned char>> dataWithBase64EncodedString(const std::string& text)
    {
        std::string symbols;
        for (unsigned char c : text)
        {
            if (c >= 0x80)
                return std::nullopt;
            if (std::isspace(c) || c == '=')
                continue;
            // strchr also finds the string's own terminator, so a NUL character needs its own
            // test.
            if (std::strchr(kAlphabet, c) == nullptr || c == '\0')
                return std::nullopt;
            symbols += static_cast<char>(c);
        }
        const std::size_t tail = symbols.size() % 4;
        if (tail == 1)
            return std::nullopt;
        // OpenSSL decodes whole groups only: pad the last one and drop the bytes the padding stands for.
        const std::size_t padding = tail == 0 ? 0 : 4 - tail;
        symbols.append(padding, '=');
        std::vector<unsigned char> bytes(symbols.size() / 4 * 3);
        if (symbols.empty())
            return bytes;
        const int length = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(symbols.data()),
                                           static_cast<int>(symbols.size()));
        if (length < 0)
            return std::nullopt;
        // Seven symbols get one "=", decode to 6 bytes and are cut to 5.
        bytes.resize(static_cast<std::size_t>(length) - padding);
        return bytes;
    }
}
