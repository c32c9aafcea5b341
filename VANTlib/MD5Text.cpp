#include <VANTlib/MD5Text.h>

#include <cstdio>

#include <openssl/evp.h>

namespace VANT
{
    namespace
    {
        std::string md5Hex(const void* bytes, std::size_t length)
        {
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int digestLength = 0;
            if (EVP_Digest(bytes, length, digest, &digestLength, EVP_md5(), nullptr) != 1)
                return std::string();
            std::string text;
            char pair[3];
            for (unsigned int i = 0; i < digestLength; ++i)
            {
                std::snprintf(pair, sizeof(pair), "%02X", digest[i]);
                text += pair;
            }
            return text;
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
}
