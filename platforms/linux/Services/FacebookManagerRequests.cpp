// The social manager's requests, dialogs and their answers.
#include <Pondle/Platform/Services/FacebookManager.h>

#include <cctype>
#include <cstdio>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Pondle/Platform/Services/SocialTokenStore.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Social";
        // An OAuth error with this code does not end the session.
        const int kOAuthCodeThatKeepsTheSession = 3501;

        // Every byte outside the unreserved set, "?" included, as %XX.
        std::string percentEscaped(const std::string& text)
        {
            // Unsigned bytes keep values above 0x7F valid for isalnum and two digits long for
            // %02X. In the default "C" locale a UTF-8 character gives one escape per byte: "é" (C3
            // A9) becomes %C3%A9, and a space %20.
            std::string escaped;
            for (unsigned char c : text)
            {
                if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~')
                {
                    escaped += static_cast<char>(c);
                    continue;
                }
                char code[4];
                std::snprintf(code, sizeof(code), "%%%02X", c);
                escaped += code;
            }
            return escaped;
        }

        bool equalIgnoringCase(const std::string& a, const std::string& b)
        {
            return Kelvane::StringHelper::toLower(a) == Kelvane::StringHelper::toLower(b);
        }
    }

    void FacebookManager::_send(const std::string& graphPath, const SocialNetworkClient::Parameters& parameters,
                                const std::string& method, int type)
    {
        // Keys read like the addresses the library's request objects would have, in the order they were made.
        char key[32];
        // The counter starts at 1, so the first key is "0x000000000001" and the tenth
        // "0x00000000000a". Each request gets a new number, so a late answer is not matched to a
        // newer request.
        std::snprintf(key, sizeof(key), "0x%012llx", mNextRequest++);
        // Entered before the request starts: should the client answer during startRequest, the
        // handler would otherwise find no entry and drop the answer.
        mRequests[key] = type;
        mClient.startRequest(graphPath, parameters, method,
                             [this, key = std::string(key)](const nlohmann::json* result, const SocialNetworkClient::Error* error) {
                                 // A missing result counts as a failure even without an error, so
                                 // handleRequestFailed has to accept a null error.
                                 if (error || !result)
                                     handleRequestFailed(key, error);
                                 else
                                     handleRequestLoaded(key, *result);
                             });
    }

    void FacebookManager::makeFQLQuery(const std::string& text, int type)
    {
        mMainQueue.push_back([this, text, type] { _send(text, {}, "GET", type); });
    }

    void FacebookManager::runMainQueue()
    {
        // The queue is emptied into a local vector first. A query posted by one of these items
        // lands in mMainQueue for the next call; adding to the vector being walked could
        // reallocate it under the loop.
        std::vector<std::function<void()>> work;
        work.swap(mMainQueue);
        for (const auto& item : work)
            item();
    }

    void FacebookManager::fetchAlbums(const std::string& ownerID)
    {
        // The token is read now, not when the queue runs, so a login in between does not change
        // this path. Owner "me" gives a path starting "me/albums?fields=id,name".
        makeFQLQuery(ownerID + "/albums?fields=id,name&access_token=" + mClient.activeSessionToken().token, RT_Albums);
    }

    void FacebookManager::fetchPhotos(const std::string& albumID)
    {
        const std::string query =
            "SELECT object_id, caption, album_object_id, like_info FROM photo WHERE album_object_id='" + albumID + "'";
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "fetchPhotos query: %s\n", query.c_str());
        makeFQLQuery(query, RT_Photos);
    }

    void FacebookManager::getLikesForItem(const std::string& objectID)
    {
        makeFQLQuery("SELECT like_info, object_id FROM photo WHERE object_id='" + objectID + "'", RT_PhotoLikes);
    }

    void FacebookManager::likeItem(const std::string& objectID)
    {
        // Sent at once, unlike the fetch methods, whose queries wait for runMainQueue.
        _send(objectID + "/likes", {}, "POST", RT_Like);
    }

    void FacebookManager::postImageToWall(const std::string& image, const std::string& message)
    {
        _send("me/photos?access_token=" + mFacebook.token, {{"source", image}, {"name", message}}, "POST",
              RT_PhotoUpload);
    }

    // The shared last step of the publish methods. The object type doubles as the parameter name:
    // type "level" sends one parameter called level, holding the object's address.
    void FacebookManager::_postOpenGraphAction(const std::string& graphPath, const std::string& objectType,
                                               const std::string& objectURL)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "%s\nobjectType=%s\ngraphPath=%s\n", objectURL.c_str(),
                                objectType.c_str(), graphPath.c_str());
        _send(graphPath, {{objectType, objectURL}}, "POST", RT_OpenGraphAction);
    }

    void FacebookManager::publishActionWithType(const std::string& actionType, const std::string& objectType,
                                                const std::string& objectID, const std::string& locale)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "[FacebookManager] publishActionWithType\n");
        // Achievements use a fixed path, so action type and locale play no part: id "7" gives an
        // address ending "/open_graph_achievement_object.php?id=7", posted to "me/achievements".
        // Type "level" with action "finish" and namespace "ns" goes to "me/ns:finish", with the
        // locale added to the address.
        const bool achievement = objectType == "achievement";
        std::string url = mConfiguration.objectBaseAddress + "/open_graph_" + objectType + "_object.php?id=" + objectID;
        if (!achievement)
            url += "&locale=" + locale;
        _postOpenGraphAction(achievement ? "me/achievements" : "me/" + mConfiguration.appNamespace + ":" + actionType,
                             objectType, url);
    }

    void FacebookManager::publishActionWithType(const std::string& actionType, const std::string& objectType,
                                                const std::string& objectTitle, const std::string& redirectPhotoID,
                                                const std::string& locale, const std::string& imageURL)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "FacebookManager.m publishActionWithType\n");
        // The title is free text, so it is escaped: "A & B" becomes A%20%26%20B, where a bare &
        // would start a new parameter.
        const std::string url = mConfiguration.objectBaseAddress + "?object_type=" + objectType +
                                "&object_title=" + percentEscaped(objectTitle) + "&fbid=" + redirectPhotoID +
                                "&locale=" + locale + "&image_url=" + imageURL;
        _postOpenGraphAction("me/" + mConfiguration.appNamespace + ":" + actionType, objectType, url);
    }

    void FacebookManager::publishActionWithURL(const std::string& url, const std::string& actionType,
                                               const std::string& objectType, const std::string&)
    {
        _postOpenGraphAction("me/" + mConfiguration.appNamespace + ":" + actionType, objectType, url);
    }

    void FacebookManager::fetchAlbumByName(const std::string& name, const std::string& ownerID)
    {
        // An apostrophe would end the quoted name early, so each one gets a backslash: Dad's
        // becomes Dad\'s.
        std::string quoted;
        for (char c : name)
            quoted += c == '\'' ? std::string("\\'") : std::string(1, c);
        const std::string query =
            "SELECT object_id, name FROM album WHERE owner='" + ownerID + "' AND name='" + quoted + "'";
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "fetchAlbumByName query: %s\n", query.c_str());
        makeFQLQuery(query, RT_AlbumByName);
    }

    void FacebookManager::fetchPhotoByIndex(const std::string& indexText, const std::string& albumID)
    {
        // strpos counts from 0, so >=0 also accepts captions that begin with the text. A caption
        // matches wherever the text stands in it, so several photos can come back.
        const std::string query = "SELECT object_id, caption, album_object_id, src_big FROM photo WHERE "
                                  "album_object_id='" + albumID + "' AND strpos(caption,'" + indexText + "')>=0";
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "fetchPhotoByCaption query: %s\n", query.c_str());
        makeFQLQuery(query, RT_PhotoByCaption);
    }

    void FacebookManager::postImageToNewsFeed(const std::string& objectID)
    {
        _send("me/feed",
              {{"object_attachment", objectID},
               {"message", "Post the image to News feed after uploading it to an Album.(iOS5)"},
               {"name", "Post the image."},
               {"url", mConfiguration.siteAddress}},
              "POST", RT_NewsFeedPost);
    }

    void FacebookManager::createDialogOfType(int type, const SocialNetworkClient::Parameters* parameters)
    {
        // The position in this table is the dialog type, so the order is fixed, and a new entry
        // also needs the upper bound below raised.
        static const char* const kDialogs[] = {"feed", "oauth", "apprequests"};
        if (type < 0 || type > 2)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN,
                                    "WARNING - Facebook::createDialogOfType called within unknown/invalid actionId %i \n",
                                    type);
            return;
        }
        mClient.showDialog(kDialogs[type], parameters);
    }

    std::string FacebookManager::getHexStringFromData(const std::string& bytes)
    {
        std::string text;
        for (unsigned char byte : bytes)
        {
            // Room for two digits and the terminator. The byte must be unsigned: as a negative
            // char, 0x80 would widen to ffffff80 and be cut to "ff". Bytes 0A FF give "0aff".
            char pair[3];
            std::snprintf(pair, sizeof(pair), "%02x", byte);
            text += pair;
        }
        return text;
    }

    void FacebookManager::handleRequestLoaded(const std::string& key, const nlohmann::json& result)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "Request Output: %s\nResult Output: %s\n", key.c_str(),
                                result.dump().c_str());
        // A key without an entry is logged and then dropped, so a second answer to the same
        // request does not reach the delegate.
        const auto request = mRequests.find(key);
        if (request == mRequests.end())
            return;
        // The type is read before erase invalidates the iterator. The entry goes before the
        // delegate is called, so getRequests no longer lists it and the delegate may start new
        // requests.
        const int type = request->second;
        mRequests.erase(request);
        // The delegate is promised an array, so a single object {"id":"5"} is wrapped as
        // [{"id":"5"}]. A bare boolean, number or string ends the request without a delegate call.
        if (mDelegate && result.is_array())
            mDelegate->requestSuccessful(type, result);
        else if (mDelegate && result.is_object())
            mDelegate->requestSuccessful(type, nlohmann::json::array({result}));
    }

    void FacebookManager::handleRequestFailed(const std::string& key, const SocialNetworkClient::Error* error)
    {
        Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "FacebookManager.m didFailWithError: %s\n",
                                error ? error->description.c_str() : "no result");
        // Logging out takes a parsed reply of the OAuth type, in whatever letter case, with a code
        // other than the constant: 100 logs out, 3501 does not. A null error skips this.
        if (error && error->hasParsedResponse && equalIgnoringCase(error->responseType, "OAuthException") &&
            error->responseCode != kOAuthCodeThatKeepsTheSession)
            logout();
        mTokens.remove();
        // Looked up after logout, whose delegate call may itself start requests and change the
        // map. logout does not clear mRequests, so this request can still be found.
        const auto request = mRequests.find(key);
        if (request == mRequests.end())
            return;
        const int type = request->second;
        mRequests.erase(request);
        if (mDelegate)
            mDelegate->requestFailed(type, error);
    }
}
