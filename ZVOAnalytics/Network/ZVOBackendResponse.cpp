/*
 * Builds one multipart POST and turns its reply, a property list, into a status code and a reason.
 * The constructor fixes URL, headers and body; the request then goes out on the calling thread
 * through fetchResponseSyncronously or through a ZVOHTTPRequest in returnTarget. Both routes end
 * in _storeReply, which marks the reply as present so the getters stop fetching. setAuth has to
 * come before either route, since each sends the request as it stands at that moment.
 */
#include <ZVOAnalytics/Network/ZVOBackendResponse.h>

#include <cstdlib>

#include <plist/plist.h>

#include <VANTlib/NotificationCenter.h>
#include <VANTlib/PropertyListText.h>
#include <VANTlib/URLTransfer.h>
#include <ZVOAnalytics/Network/ZVOBackendConnection.h>
#include <ZVOAnalytics/Network/ZVODownloadHelper.h>
#include <ZVOAnalytics/Network/ZVOHTTPRequest.h>

namespace ZVO
{
    const char* const ZVOBackendResponse::kBoundary = "YTFV-78kvf302x9764c357p1b129p73n0-WWM";

    namespace
    {
        const long kFirstErrorStatus = 400;


        // The code is read as an integer whether the service wrote a number or a text.
        long integerOf(plist_t node)
        {
            // An absent node, a node of another type and text without a leading number all give 0,
            // the same value as no reply; the text "1" gives 1 just as the number does.
            if (node == nullptr)
                return 0;
            if (plist_get_node_type(node) == PLIST_UINT)
            {
                std::uint64_t value = 0;
                plist_get_uint_val(node, &value);
                return static_cast<long>(value);
            }
            if (plist_get_node_type(node) == PLIST_STRING)
            {
                std::string text;
                VANT::propertyListString(node, text);
                return std::strtol(text.c_str(), nullptr, 10);
            }
            return 0;
        }


        // The name is the one ZVOHTTPRequest posts, so an observer hears of synchronous and
        // asynchronous failures alike.
        void postFailure()
        {
            VANT::Notification notification;
            notification.name = kZVOBackendConnectionFailureNotification;
            VANT::NotificationCenter::defaultCenter().post(notification);
        }
    }

    ZVOBackendResponse::ZVOBackendResponse(std::shared_ptr<ZVOBackendConnection> connection, const RequestFields& fields,
                                           const VANT::HeaderFields& headers)
        : _params(fields), mConnection(std::move(connection))
    {
        mRequest.url = mConnection->URL();
        mRequest.method = "POST";
        mRequest.timeoutSeconds = 60.0;
        mRequest.headers["Content-Type"] = std::string("multipart/form-data; boundary=") + kBoundary;
        // Applied after Content-Type, so a caller's header of the same name replaces it.
        for (const auto& header : headers)
            mRequest.headers[header.first] = header.second;
        mRequest.body = multipartBody(fields);
    }

    // A field a with value b becomes two dashes and kBoundary, the disposition line with name="a",
    // an empty line and b, each ended by CRLF. The closing separator has two more dashes at its
    // end; without fields it is the whole body.
    std::vector<char> ZVOBackendResponse::multipartBody(const RequestFields& fields)
    {
        std::string body;
        for (const auto& field : fields)
            body += std::string("--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + field.first +
                    "\"\r\n\r\n" + field.second + "\r\n";
        body += std::string("--") + kBoundary + "--\r\n";
        return std::vector<char>(body.begin(), body.end());
    }

    void ZVOBackendResponse::setAuth(const std::string& username, const std::string& password)
    {
        mRequest.authUsername = username;
        mRequest.authPassword = password;
    }

    long ZVOBackendResponse::statusCode()
    {
        // An empty or unreadable reply also sets mHasReply, so a failed fetch is not repeated and
        // the code stays 0.
        if (!mHasReply)
            fetchResponseSyncronously();
        return mStatusCode;
    }

    std::string ZVOBackendResponse::statusText()
    {
        if (!mHasReply)
            fetchResponseSyncronously();
        return mStatusText;
    }

    void ZVOBackendResponse::fetchResponseSyncronously()
    {
        std::vector<char> body;
        long status = 0;
        VANT::URLTransferEvents events;
        events.response = [&status](const VANT::HTTPURLResponse& response) { status = response.statusCode; };
        events.data = [&body](const char* bytes, std::size_t length) {
            body.insert(body.end(), bytes, bytes + length);
            return true;
        };
        VANT::URLError error;
        ZVODownloadHelper::sharedDownloadHelper().incrementDownloadCount();
        const bool completed = VANT::performURLTransfer(mRequest, events, error);
        ZVODownloadHelper::sharedDownloadHelper().decrementDownloadCount();
        // An HTTP error only adds the notification: the body is still parsed, and mStatusCode
        // comes from the property list, not from the HTTP status.
        if (!completed || body.empty() || status >= kFirstErrorStatus)
            postFailure();
        _storeReply(body);
    }

    // Success and failure share one callback, so the handler also runs after a failed transfer and
    // finds code 0 when no readable status came. The response must already be owned by a
    // shared_ptr for shared_from_this to work.
    void ZVOBackendResponse::returnTarget(std::function<void(ZVOBackendResponse&)> handler)
    {
        dontReturn = false;
        // The transfer holds the response weakly: whoever wants the reply keeps the response, and a response
        // nobody keeps (a reply that is ignored) never keeps itself alive through its own transfer.
        std::weak_ptr<ZVOBackendResponse> weakSelf = shared_from_this();
        mHTTPRequest = ZVOHTTPRequest::dataWithRequest(mRequest);
        ZVODownloadHelper::sharedDownloadHelper().incrementDownloadCount();
        auto done = [weakSelf, handler](ZVOHTTPRequest& transfer) {
            // Counted down before the lock, so the download count falls even when the response is
            // gone.
            ZVODownloadHelper::sharedDownloadHelper().decrementDownloadCount();
            std::shared_ptr<ZVOBackendResponse> self = weakSelf.lock();
            if (!self)
                return;
            self->_storeReply(transfer.data());
            if (!self->dontReturn && handler)
                handler(*self);
            self->mHTTPRequest.reset();
        };
        mHTTPRequest->setTarget(done, done);
        mHTTPRequest->startRequestWithUsername(mRequest.authUsername, mRequest.authPassword);
    }

    // A completion already posted to the main thread still runs after the cancel; dontReturn then
    // keeps it from calling the handler.
    void ZVOBackendResponse::cancel()
    {
        dontReturn = true;
        if (mHTTPRequest)
            mHTTPRequest->cancelRequest();
        mHTTPRequest.reset();
    }

    void ZVOBackendResponse::_storeReply(const std::vector<char>& body)
    {
        mHasReply = true;
        // Cleared first, so that a reply without a status dictionary does not keep the code and
        // reason of the one before.
        mStatusCode = 0;
        mStatusText.clear();
        plist_t root = static_cast<plist_t>(VANT::parsePropertyList(body.data(), body.size()));
        if (root != nullptr && plist_get_node_type(root) == PLIST_DICT)
        {
            mConnection->_processStandardResponseFields(root);
            plist_t status = plist_dict_get_item(root, "status");
            if (status != nullptr && plist_get_node_type(status) == PLIST_DICT)
            {
                mStatusCode = integerOf(plist_dict_get_item(status, "code"));
                mStatusText = VANT::propertyListStringAt(status, "reason");
            }
        }
        // The status node belongs to root and goes with it; code and reason have been copied out
        // by now.
        if (root != nullptr)
            plist_free(root);
    }
}
