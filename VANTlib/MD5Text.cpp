/*
 * Turns digests into hexadecimal text: the two MD5 functions hash a buffer in one call, while the
 * SHA-256 one feeds a file through in pieces. They share hexText, whose format argument decides
 * the case of the letters.
 */
#include <VANTlib/MD5Text.h>

#include <cstdio>

#include <openssl/evp.h>

namespace VANT
{
    namespace
    {
        std::string hexText(const unsigned char* digest, unsigned int length, const char* format)
        {
            std::string text;
            // Room for two digits and the terminating zero.
            char pair[3];
            for (unsigned int i = 0; i < length; ++i)
            {
                // The padding keeps two digits per byte: 10 becomes "0A" with "%02X" and "0a" with
                // "%02x".
                std::snprintf(pair, sizeof(pair), format, digest[i]);
                text += pair;
            }
            return text;
        }

        std::string md5Hex(const void* bytes, std::size_t length)
        {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int digestLength = 0;
            // A failed digest comes back as empty text.
            if (EVP_Digest(bytes, length, digest, &digestLength, EVP_md5(), nullptr) != 1)
                return std::string();
            return hexText(digest, digestLength, "%02X");
        }
    }

    std::string StringAsMD5(const std::string& text)
    {
        return md5Hex(text.data(), text.size());
    }

    std::string DataAsMD5(const std::vector<char>& data)
    {
        return md5Hex(data.data(), data.size());
    }

    std::string FileAsSHA256(const std::string& path)
    {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return std::string();
        EVP_MD_CTX* context = EVP_MD_CTX_new();
        EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
        char chunk[65536];
        std::size_t read = 0;
        // Reading by chunks keeps memory constant whatever the file's size: 100000 bytes are
        // hashed as 65536 and then 34464.
        while ((read = std::fread(chunk, 1, sizeof(chunk), file)) > 0)
            EVP_DigestUpdate(context, chunk, read);
        std::fclose(file);
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        EVP_DigestFinal_ex(context, digest, &length);
        EVP_MD_CTX_free(context);
        return hexText(digest, length, "%02x");
    }
}
