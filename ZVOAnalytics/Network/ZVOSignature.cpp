/*
 * Signs request fields with HMAC-SHA1. Both signatures start from the same sorted field text,
 * encode it once more as a whole and pass it to one signing helper; the backend form puts the
 * method and endpoint in front.
 */
#include <ZVOAnalytics/Network/ZVOSignature.h>

#include <vector>

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <ZVOAnalytics/Base64Coding.h>
#include <ZVOAnalytics/URLEncoding.h>

namespace ZVO
{
    namespace
    {
        std::string signText(const std::string& text, const std::string& secret)
        {
            // The "&" is part of the key even when nothing follows it.
            const std::string key = secret + "&";
            unsigned char digest[EVP_MAX_MD_SIZE];
            unsigned int length = 0;
            HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
                 text.size(), digest, &length);
            // Only the bytes HMAC reported are used, 20 for SHA-1, not the whole buffer.
            return encodedURLParameterString(base64Encoding(std::vector<unsigned char>(digest, digest + length)));
        }
    }

    std::string signatureBaseOfFields(const RequestFields& fields)
    {
        // std::map keeps the names in ascending byte order.
        std::string joined;
        for (const auto& field : fields)
        {
            std::string value = field.second;
            for (char& c : value)
            {
                // Done before encoding, so the "+" itself gets encoded: a field b with "x y" is
                // signed as "b=" and the encoded form of "x+y".
                if (c == ' ')
                    c = '+';
            }
            if (!joined.empty())
                joined += "&";
            joined += field.first + "=" + encodedURLParameterString(value);
        }
        return joined;
    }

    std::string analyticsSignature(const RequestFields& fields, const std::string& secret)
    {
        return signText(encodedURLString(signatureBaseOfFields(fields)), secret);
    }

    std::string backendSignature(const RequestFields& fields, const std::string& method, const std::string& endpoint,
                                 const std::string& secret)
    {
        return signText(method + "&" + encodedURLString(endpoint) + "&" + encodedURLString(signatureBaseOfFields(fields)),
                        secret);
    }
}
