/*
 * Tests whether a server can be reached by opening a connection with libcurl and closing it again.
 */
#include <Pondle/Platform/Downloads/AssetServerProbe.h>

#include <curl/curl.h>

namespace Pondle
{
    bool AssetServerProbe::answers(const std::string& baseUrl)
    {
        if (baseUrl.empty())
            return true;
        CURL* curl = curl_easy_init();
        if (!curl)
            return false;
        curl_easy_setopt(curl, CURLOPT_URL, baseUrl.c_str());
        // The connection (and for https its handshake) and nothing more: no request is sent.
        curl_easy_setopt(curl, CURLOPT_CONNECT_ONLY, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, CONNECT_TIMEOUT_MS);
        // Keeps libcurl from using signals for its time-outs, which would affect the whole
        // process.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // An address with any other scheme makes the perform call fail, so the answer is false.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        const bool open = curl_easy_perform(curl) == CURLE_OK;
        curl_easy_cleanup(curl);
        return open;
    }
}
