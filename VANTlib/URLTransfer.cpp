/*
 * Runs one HTTP transfer through a curl easy handle, blocking the calling thread until it ends.
 * performURLTransfer turns the request into curl options and puts a TransferState on its stack,
 * which the curl callbacks share. onHeader collects the response, onBody checks the size bound,
 * delivers the response once and passes the body on, and onProgress lets the caller stop a
 * transfer even while no data arrives. The callbacks run inside curl_easy_perform, so the request,
 * the events and the state must live until it returns.
 */
#include <VANTlib/URLTransfer.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <strings.h>

#include <curl/curl.h>

namespace VANT
{
    namespace
    {
        std::string trimmed(const std::string& text)
        {
            // "  text/html\r\n" becomes "text/html"; a text of nothing but white space becomes
            // empty.
            const std::size_t first = text.find_first_not_of(" \t\r\n");
            if (first == std::string::npos)
                return std::string();
            const std::size_t last = text.find_last_not_of(" \t\r\n");
            return text.substr(first, last - first + 1);
        }

        struct TransferState
        {
            URLTransferEvents& events;
            const std::uint64_t largestReply;
            HTTPURLResponse response;
            bool responseDelivered = false;
            std::uint64_t received = 0;
            bool tooLarge = false;

            // Whether `length` more bytes of body stay within the request's bound, a reply announced as
            // longer being refused at its first piece.
            bool takes(std::size_t length)
            {
                if (largestReply == 0)
                    return true;
                const std::int64_t announced = response.expectedContentLength;
                // An unknown length is -1, so the sign is tested before the cast to unsigned.
                // received never exceeds largestReply, so the subtraction cannot wrap: with a
                // bound of 100 and 80 received, 20 more bytes pass and 21 do not.
                tooLarge = (announced > 0 && static_cast<std::uint64_t>(announced) > largestReply) ||
                           length > largestReply - received;
                if (!tooLarge)
                    received += length;
                return !tooLarge;
            }

            void deliverResponse()
            {
                if (responseDelivered)
                    return;
                // Both onBody and the end of performURLTransfer call this; the flag keeps the
                // event to one delivery.
                responseDelivered = true;
                if (events.response)
                    events.response(response);
            }
        };

        void readHeaderLine(HTTPURLResponse& response, const std::string& line)
        {
            if (line.compare(0, 5, "HTTP/") == 0)
            {
                // A new status line: a redirect or an interim reply came before; start the response again.
                response.headers.clear();
                response.expectedContentLength = -1;
                const std::size_t space = line.find(' ');
                // For "HTTP/1.1 404 Not Found" strtol starts at the first space, skips it and
                // stops at the next one, giving 404.
                response.statusCode = space == std::string::npos ? 0 : std::strtol(line.c_str() + space, nullptr, 10);
                return;
            }
            const std::size_t colon = line.find(':');
            if (colon == std::string::npos)
                return;
            const std::string name = trimmed(line.substr(0, colon));
            const std::string value = trimmed(line.substr(colon + 1));
            response.headers[name] = value;
            if (::strcasecmp(name.c_str(), "Content-Length") == 0)
                response.expectedContentLength = std::strtoll(value.c_str(), nullptr, 10);
            else if (::strcasecmp(name.c_str(), "Content-Type") == 0)
            {
                // "text/html; charset=utf-8" gives "text/html" here and "utf-8" below; without a
                // semicolon the whole value is taken.
                response.mimeType = trimmed(value.substr(0, value.find(';')));
                const std::size_t charset = value.find("charset=");
                if (charset != std::string::npos)
                    response.textEncodingName = trimmed(value.substr(charset + 8));
            }
        }

        size_t onHeader(char* bytes, size_t size, size_t count, void* context)
        {
            // curl hands over one whole header line without a terminator, hence the explicit
            // length. Returning any other count would abort the transfer.
            readHeaderLine(static_cast<TransferState*>(context)->response, std::string(bytes, size * count));
            return size * count;
        }

        size_t onBody(char* bytes, size_t size, size_t count, void* context)
        {
            TransferState& state = *static_cast<TransferState*>(context);
            // Returning 0 for a piece that holds bytes makes curl fail the transfer. The bound is
            // tested before anything is delivered, so a reply refused at its first piece causes
            // neither a response nor a data event.
            if ((state.events.shouldStop && state.events.shouldStop()) || !state.takes(size * count))
                return 0;
            state.deliverResponse();
            if (state.events.data && !state.events.data(bytes, size * count))
                return 0;
            return size * count;
        }

        int onProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
        {
            const URLTransferEvents& events = static_cast<TransferState*>(context)->events;
            // A non-zero result makes curl abort the transfer.
            return events.shouldStop && events.shouldStop() ? 1 : 0;
        }

        void initialiseCurlOnce()
        {
            // Transfers may start on several threads at once; the later ones wait here until the
            // global set-up is done.
            static std::once_flag once;
            std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        }
    }

    bool performURLTransfer(const URLRequest& request, URLTransferEvents& events, URLError& error)
    {
        initialiseCurlOnce();
        CURL* curl = curl_easy_init();
        if (curl == nullptr)
        {
            error = URLError{"curl", CURLE_FAILED_INIT, "could not start a transfer", {}};
            return false;
        }
        TransferState state{events, request.largestReply, HTTPURLResponse()};
        state.response.url = request.url;

        // curl_slist_append copies its text, so the temporary strings may go, but the handle only
        // points at the list, which must stay until the transfer is over.
        curl_slist* fields = nullptr;
        std::string acceptEncoding;
        for (const auto& header : request.headers)
        {
            // curl writes the encoding header itself so that it can also decode the body.
            if (::strcasecmp(header.first.c_str(), "Accept-Encoding") == 0)
                acceptEncoding = header.second;
            else
                fields = curl_slist_append(fields, (header.first + ": " + header.second).c_str());
        }
        // curl takes whole seconds here, so the fraction is dropped: 60.9 becomes 60.
        const long timeout = static_cast<long>(request.timeoutSeconds);
        curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(curl, CURLOPT_HTTPHEADER, fields);
        if (!acceptEncoding.empty())
            curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, acceptEncoding.c_str());
        if (request.method == "POST")
        {
            curl_easy_setopt(curl, CURLOPT_POST, 1L);
            // curl does not copy the body, so request.body must stay unchanged during the
            // transfer. The explicit size lets it hold NUL bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        }
        else if (request.method == "HEAD")
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        if (!request.authUsername.empty() || !request.authPassword.empty())
        {
            // Only in answer to a challenge, and never to a host a redirect leads to.
            curl_easy_setopt(curl, CURLOPT_HTTPAUTH, CURLAUTH_ANY);
            curl_easy_setopt(curl, CURLOPT_USERNAME, request.authUsername.c_str());
            curl_easy_setopt(curl, CURLOPT_PASSWORD, request.authPassword.c_str());
            curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
        }
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // What came over HTTPS never continues in the clear.
        const bool secure = ::strncasecmp(request.url.c_str(), "https:", 6) == 0;
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, secure ? "https" : "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMostRedirects);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
        // Keeps curl from using signals for its time-outs, which would be unsuitable with several
        // threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, timeout);
        // The request's time-out is one of idleness, as the platform's is: a slow body is fine, a stalled one not.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        // Together with the limit above: less than 1 byte a second over this many seconds fails
        // the transfer.
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, timeout);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &onHeader);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, &state);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &onBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &state);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &onProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &state);
        // curl calls the progress function only when this is 0; without it shouldStop would be
        // asked only as body pieces arrive.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

        const CURLcode result = curl_easy_perform(curl);
        curl_slist_free_all(fields);
        curl_easy_cleanup(curl);
        // Tested before result, because a refusal in onBody reaches curl as a mere write error,
        // which would hide the real reason.
        if (state.tooLarge)
        {
            error = URLError{"curl", CURLE_FILESIZE_EXCEEDED,
                             "the reply is larger than " + std::to_string(request.largestReply) + " bytes", {}};
            return false;
        }
        // A stop asked for by the caller also ends here, as curl's write or abort error.
        if (result != CURLE_OK)
        {
            error = URLError{"curl", static_cast<long>(result), curl_easy_strerror(result), {}};
            return false;
        }
        // A reply without a body, such as one to HEAD, never delivered its response through
        // onBody.
        state.deliverResponse();
        return true;
    }
}
