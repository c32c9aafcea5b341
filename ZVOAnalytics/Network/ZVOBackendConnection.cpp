/*
 * Builds signed backend requests as field maps and wraps each in a new ZVOBackendResponse. Account
 * and comment calls go through _callRemoteMethod, whose signature takes in the HTTP method, the
 * URL and the fields. Analytics events start from coreTrackingInfo, are signed over their fields
 * alone and carry the gateway credential. On both paths the signature is computed last, from the
 * finished map. Replies given to _processStandardResponseFields update the stored user, and a
 * non-empty user name is what makes the connection count as authenticated.
 */
#include <ZVOAnalytics/Network/ZVOBackendConnection.h>

#include <cstdio>
#include <ctime>

#include <openssl/rand.h>
#include <plist/plist.h>

#include <VANTlib/PropertyListText.h>
#include <ZVOAnalytics/DataChangeHelper.h>
#include <ZVOAnalytics/DeviceIdentity.h>
#include <ZVOAnalytics/Network/ZVOBackendResponse.h>
#include <ZVOAnalytics/Network/classes/ZVOReachability.h>

namespace ZVO
{
    const char* const ZVOBackendConnection::kLibraryVersion = "3.1.8";

    namespace
    {
        // Makes a version 4 UUID: random bytes with two fields fixed. The upper half of byte 6
        // becomes 4 (0xAB turns into 0x4B) and the top two bits of byte 8 become binary 10 (0xFF
        // turns into 0xBF).
        std::string randomUUID()
        {
            unsigned char bytes[16] = {};
            RAND_bytes(bytes, sizeof(bytes));
            bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
            bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
            char text[37];
            std::snprintf(text, sizeof(text), "%02X%02X%02X%02X-%02X%02X-%02X%02X-%02X%02X-%02X%02X%02X%02X%02X%02X",
                          bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8],
                          bytes[9], bytes[10], bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
            return text;
        }


        // An empty value leaves the stored one alone, so a reply can replace a fact but not erase
        // it.
        void takeIfNew(plist_t reply, const char* key, std::string& stored)
        {
            const std::string value = VANT::propertyListStringAt(reply, key);
            if (!value.empty() && value != stored)
                stored = value;
        }
    }

    std::shared_ptr<ZVOBackendConnection> ZVOBackendConnection::initWithURL(const std::string& url, const std::string& key,
                                                                            const std::string& secret,
                                                                            const AnalyticsSettings& settings)
    {
        // The constructor is private, so make_shared could not call it. Creating connections only
        // here keeps them owned by a shared_ptr, which shared_from_this needs when a request is
        // built.
        return std::shared_ptr<ZVOBackendConnection>(new ZVOBackendConnection(url, key, secret, settings));
    }

    // The session id is made here and does not change afterwards, so all events of one connection
    // share it. Requests use the key and secret passed in, not the ones inside `settings`.
    ZVOBackendConnection::ZVOBackendConnection(const std::string& url, const std::string& key, const std::string& secret,
                                               const AnalyticsSettings& settings)
        : apiURL(url), mAppKey(key), mAppSecret(secret), mSessionID(randomUUID()), mSettings(settings)
    {
    }

    std::string ZVOBackendConnection::unixTimestamp()
    {
        char text[32];
        std::snprintf(text, sizeof(text), "%.0f", static_cast<double>(std::time(nullptr)));
        return text;
    }

    std::string ZVOBackendConnection::UTCTimeString()
    {
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        ::localtime_r(&now, &local);
        char text[96];
        // tm_gmtoff is in seconds, so five hours behind UTC prints as -18000, not -0500. Short
        // offsets are filled with zeros: one hour ahead prints as 03600.
        std::snprintf(text, sizeof(text), "%04d-%02d-%02d %02d:%02d:%02d %05ld (%s)", local.tm_year + 1900,
                      local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, local.tm_gmtoff,
                      local.tm_zone ? local.tm_zone : "");
        return text;
    }

    void ZVOBackendConnection::setAdvertisingID(const std::optional<std::string>& identifier)
    {
        // Only the pseudonym is stored, not the identifier itself. If ZVOChange has no key it
        // returns none, which also removes a pseudonym stored before.
        mAdvertisingID = identifier ? DataChangeHelper::ZVOChange(identifier) : std::nullopt;
    }

    // The times and the connection status are read at the moment of the call, so the map describes
    // one event and is built anew for the next.
    RequestFields ZVOBackendConnection::coreTrackingInfo() const
    {
        const int limited = ZVODIIDAHelper::isLimitedUser();
        RequestFields fields{{"app_version", mSettings.appVersion},
                             {"ZVOLibVersion", kLibraryVersion},
                             {"bundle_id", mSettings.bundleID},
                             {"model", mSettings.model},
                             {"os_version", mSettings.osVersion},
                             {"machine", DeviceIdentity::machineIdentifier()},
                             {"api_key", mAppKey},
                             {"onlineflag", std::to_string(ZVOReachability::sharedReachability().internetConnectionStatus())},
                             {"UTCTime", UTCTimeString()},
                             {"timestamp", unixTimestamp()},
                             {"session_hash", mSessionID},
                             {"is_lat", std::to_string(limited)}};
        // The identifier goes along only when the service gave a real answer, 0 or 1. An absent
        // service (2) leaves it out even if a pseudonym is stored; _callRemoteMethod makes no such
        // check.
        if ((limited == 0 || limited == 1) && mAdvertisingID)
            fields["ios_advertising_id"] = *mAdvertisingID;
        if (mVendorID)
            fields["ios_vendor_id"] = *mVendorID;
        return fields;
    }

    VANT::HeaderFields ZVOBackendConnection::getVellacorCredentials() const
    {
        // The value is "FD ", the credential's id, a colon and its secret, joined as they stand
        // without any encoding.
        return {{"Authorization", "FD " + mSettings.credentialID + ":" + mSettings.credentialSecret}};
    }

    // Works on a copy of the caller's fields and writes the standard ones over it, so a caller
    // cannot replace "method", "format", "api_key" or "timestamp". The optional identifiers
    // overwrite only when they are set.
    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::_callRemoteMethod(const std::string& method,
                                                                               const RequestFields& given)
    {
        RequestFields fields = given;
        fields["method"] = method;
        fields["format"] = "plist";
        fields["api_key"] = mAppKey;
        fields["timestamp"] = unixTimestamp();
        if (mVendorID)
            fields["ios_vendor_id"] = *mVendorID;
        if (mAdvertisingID)
            fields["ios_advertising_id"] = *mAdvertisingID;
        if (!mClientIdentifier.empty())
            fields["client_id"] = mClientIdentifier;
        // Has to stay the last field written: one added or changed afterwards would not be covered
        // by the signature. The URL is part of it, so setURL must come before the call.
        fields["api_sig"] = backendSignature(fields, "POST", apiURL, mAppSecret);
        return std::make_shared<ZVOBackendResponse>(shared_from_this(), fields);
    }

    // Later steps win over earlier ones: core fields, method, tag, `extra`, then the JSON. An
    // `extra` of "is_new_user" = "1" therefore replaces the "0" set for app_foreground, and `json`
    // replaces a "data" field in `extra`. The client id is not added here; a caller that wants it
    // passes it in `extra`.
    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::callAnalyticsRemoteMethod(const std::string& event,
                                                                                       const std::optional<std::string>& json,
                                                                                       const RequestFields& extra)
    {
        RequestFields fields = coreTrackingInfo();
        fields["method"] = event;
        if (event == "game_action")
            fields["tag"] = "game_action";
        else if (event == "app_foreground")
        {
            fields["tag"] = "clicked_link";
            fields["is_new_user"] = "0";
        }
        for (const auto& field : extra)
            fields[field.first] = field.second;
        if (json)
            fields["data"] = *json;
        fields["api_sig"] = analyticsSignature(fields, mAppSecret);
        return _callAnalyticsRemoteMethodWithPOSTData(fields);
    }

    // The given fields may replace core tracking fields, but "method" and a non-empty client id
    // are written after them and win. Unlike callAnalyticsRemoteMethod, it adds no tag.
    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::callInitialAnalyticsRemoteMethod(const std::string& event,
                                                                                              const RequestFields& given)
    {
        RequestFields fields = coreTrackingInfo();
        for (const auto& field : given)
            fields[field.first] = field.second;
        fields["method"] = event;
        if (!mClientIdentifier.empty())
            fields["client_id"] = mClientIdentifier;
        fields["api_sig"] = analyticsSignature(fields, mAppSecret);
        return _callAnalyticsRemoteMethodWithPOSTData(fields);
    }

    // Neither signs nor changes the fields, so a request kept from before goes out with its old
    // timestamp and the signature that matches it. The credential is not part of the fields and
    // comes from the current settings.
    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::_callAnalyticsRemoteMethodWithPOSTData(const RequestFields& fields)
    {
        auto response = std::make_shared<ZVOBackendResponse>(shared_from_this(), fields, getVellacorCredentials());
        response->setAuth(mSettings.credentialID, mSettings.credentialSecret);
        return response;
    }

    // `reply` is cast without a check, so it must really be a plist_t. The four facts are taken
    // one by one, and a reply with only some of them leaves the others as they were.
    void ZVOBackendConnection::_processStandardResponseFields(void* reply)
    {
        plist_t dict = static_cast<plist_t>(reply);
        takeIfNew(dict, "authenticated", authenticatedUsername);
        takeIfNew(dict, "authenticated_id", authenticatedID);
        takeIfNew(dict, "authenticated_email", authenticatedEmailAddress);
        takeIfNew(dict, "authenticated_avatar", authenticatedAvatar);
    }

    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::loginUsername(const std::string& username,
                                                                           const std::string& password)
    {
        return _callRemoteMethod("quillaby.auth.login", {{"username", username}, {"password", password}});
    }

    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::logout()
    {
        // The user is forgotten when the request is built, so authenticated() turns false at once,
        // whatever the server answers later.
        authenticatedUsername.clear();
        authenticatedID.clear();
        return _callRemoteMethod("quillaby.auth.logout", {});
    }

    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::createUsername(const std::string& username,
                                                                            const std::string& password,
                                                                            const std::string& email,
                                                                            const std::string& avatar)
    {
        return _callRemoteMethod("quillaby.auth.create",
                                 {{"username", username}, {"password", password}, {"email", email}, {"avatar", avatar}});
    }

    // Asks for one fixed page, "0", with 20 entries. Numbers are sent as text because request
    // fields hold strings.
    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::getCommentsForApp(const std::string& app,
                                                                               const std::string& entityID, int type)
    {
        return _callRemoteMethod("quillaby_comments_get", {{"app", app},
                                                           {"type", std::to_string(type)},
                                                           {"entity_id", entityID},
                                                           {"page", "0"},
                                                           {"per_page", "20"}});
    }

    // `entityID`, `app` and `type` fill the same fields as in getCommentsForApp, so the same three
    // values name the same target for reading and writing.
    std::shared_ptr<ZVOBackendResponse> ZVOBackendConnection::addComment(const std::string& comment,
                                                                        const std::string& entityID,
                                                                        const std::string& app, int type)
    {
        return _callRemoteMethod("quillaby_comments_add",
                                 {{"comment", comment}, {"app", app}, {"entity_id", entityID}, {"type", std::to_string(type)}});
    }
}
