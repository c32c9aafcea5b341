/*
 * Records each page the game asks for and passes it to the URL opener only when the address and
 * the setting both allow it. show() decides first, then stores the page in memory, appends it to
 * the file if a path is set, logs it and finally opens it.
 */
#include <Pondle/Platform/Services/PageRecord.h>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>
#include <Pondle/Platform/Services/RecordLines.h>
#include <Pondle/Platform/Shell/ShellSettings.h>
#include <ReferralStore/lib/ZVNReferralStoreWebView.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Pages";
    }

    const char* PageRecord::kindName(Kind kind)
    {
        switch (kind)
        {
            case PK_IN_GAME:
                return "in-game";
            case PK_STORE:
                return "store";
            case PK_REFERRAL_STORE:
                return "referral-store";
            case PK_OUTSIDE:
            // A value outside the enum is also named "outside", so the file always gets a name.
            default:
                return "outside";
        }
    }

    bool PageRecord::isWebAddress(const std::string& address)
    {
        return address.compare(0, 7, "http://") == 0 || address.compare(0, 8, "https://") == 0;
    }

    bool PageRecord::show(Kind kind, const std::string& address, ZVN::ZVNSystemURLOpener& opener)
    {
        // Addresses come from settings and downloaded rows: nothing but a web page leaves the game.
        const bool opened = isWebAddress(address) && ShellSettings::isOn(SettingNames::OPEN_LINKS_IN_BROWSER);
        // Here opened means handed to the opener; whether a browser really appeared is not
        // recorded.
        mPages.push_back({kind, address, opened});
        if (!mPath.empty())
            RecordLines::append(mPath, {{"page", kindName(kind)}, {"address", address}, {"opened", opened}}, kLog,
                                "a page");
        Kelvane::Logger::printf(kLog, Kelvane::Logger::INFO, "%s page %s: %s\n", kindName(kind),
                                opened ? "opened" : "recorded", address.empty() ? "(no address set)" : address.c_str());
        if (opened)
            opener.openURL(address);
        return opened;
    }
}
