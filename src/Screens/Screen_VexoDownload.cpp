/*
 * Runs the screen of a pack download, from the button press to the change of screens at the end. A
 * press broadcasts the request, and the answers come back through messageRx, which moves the bar,
 * restores the button after an error or leaves after success. mDownloadStarted blocks a second
 * request while one is running, and mClosing blocks the close button once leaving has begun. Where
 * the player lands depends on the screen stack and on GameSettings::game2challenge.
 */
#include <Pondle/Screens/Screen_VexoDownload.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/GameScreen.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_VexoDownload.xml";
        const char* const kLogoKey = "loc_texture";
        const int kLogo = 1;
        const int kDownloadButton = 4;
        const int kProgressBar = 6;
        const int kSpinner = 8;
        const int kSizeCaption = 9;
        const int kMainStoryline = 1000;

        bool stacked(unsigned int screenId) { return Kelvane::ScreenManager::getScreenWithName(screenId) != nullptr; }
    }

    Screen_VexoDownload::Screen_VexoDownload() : Screen_VudadDemo(ST_VEXO_DOWNLOAD, kLayoutPath) {}

    Screen_VexoDownload::~Screen_VexoDownload() = default;

    // Keeps the extension of the given texture and builds the rest from the language code:
    // "logo.webp" with "fr" gives "/Pondle/Textures/KLT_logo_fr.webp". A name without a dot gives
    // a path without an extension.
    std::string Screen_VexoDownload::localisedLogoPath(const std::string& textureName, const std::string& isoCode)
    {
        const std::size_t dot = textureName.rfind('.');
        const std::string extension = dot == std::string::npos ? std::string() : textureName.substr(dot);
        return "/Pondle/Textures/KLT_logo_" + isoCode + extension;
    }

    void Screen_VexoDownload::_prepareWidgets()
    {
        Kelvane::Widget* logo = mWidgetManager->getWidget(kLogo);
        const std::string iso = Kelvane::TextManager::getISOCodeForCurrentLanguage();
        // English keeps the texture from the layout. For another language the file is only looked
        // up here and _logoFound swaps it in, so a missing translation leaves the layout's logo in
        // place.
        if (logo && logo->getTexture(0) && iso != Kelvane::TextManager::getISOCodeForLanguage(Kelvane::ENGLISH_NTSC))
        {
            Kelvane::PropertyList user;
            user.setValueForKey(kLogoKey, Kelvane::Property(1));
            Kelvane::FileManager::getInstancePtr()->fileExists(
                localisedLogoPath(logo->getTexture(0)->getFileName(), iso),
                Kelvane::CreateMemberCallbackPtr(*this, &Screen_VexoDownload::_logoFound), user,
                Kelvane::FileManager::PP_PlatformSpecific);
        }
        Screen_VudadDemo::_prepareWidgets();
        _setVisible(kSizeCaption, false);
    }

    void Screen_VexoDownload::_logoFound(void* parameters)
    {
        const auto* found = static_cast<Kelvane::FileManager::FileExistsCallbackParameters*>(parameters);
        // The key set in _prepareWidgets marks the answer as one to the logo lookup; an answer
        // without it is ignored.
        if (!found->exists || !found->userData || !found->userData->keyExists(kLogoKey))
            return;
        if (Kelvane::Widget* logo = mWidgetManager->getWidget(kLogo))
            logo->setTexture(0, Kelvane::TextureManager::getManager()->getTexture(found->path));
    }

    bool Screen_VexoDownload::_isSpinning() const { return mSpinning; }

    bool Screen_VexoDownload::messageRx(const Kelvane::Message& message)
    {
        switch (message.mID)
        {
        case MID_NotifyConnectionTest:
            _connectionTested(message);
            return true;
        case MID_NotifyPackDownloadProgress:
            _setProgress(downloadProgressOf(message));
            return true;
        // Unlike the other messages handled here, this one returns false, the same as an unknown
        // message.
        case MID_NotifyPackDownloadComplete:
            _downloadComplete();
            return false;
        case MID_NotifyPackDownloadError:
            _downloadFailed();
            return true;
        default:
            return false;
        }
    }

    void Screen_VexoDownload::_downloadButtonPressed()
    {
        if (mDownloadStarted)
            return;
        // Set before the request goes out, so a second press returns above. _downloadFailed clears
        // it, which allows a retry.
        mDownloadStarted = true;
        _setVisible(kDownloadButton, false);
        for (int id : {kProgressBar, kSizeCaption, kSpinner})
            _setVisible(id, true);
        mSpinning = true;
        // Sent last: should an error come back during the broadcast, _downloadFailed resets the
        // flags and widgets and nothing here overwrites that.
        broadcastMessage(MID_RequestPackDownload);
    }

    void Screen_VexoDownload::_downloadFailed()
    {
        _setVisible(kDownloadButton, true);
        _setVisible(kProgressBar, false);
        _setVisible(kSizeCaption, false);
        // Empties the bar so that a retry does not start at the failed attempt's progress.
        _setProgress(0.0f);
        _setVisible(kSpinner, false);
        mSpinning = false;
        mDownloadStarted = false;
    }

    void Screen_VexoDownload::_closeButtonPressed()
    {
        if (mClosing)
            return;
        mClosing = true;
        broadcastMessage(MID_RequestStopPackDownload);
        _setAllLeaving();
        // Back to the challenge list when the player came from it: revealing the scroll group pops this screen
        // with whatever lies above the group, so this screen is not popped a second time.
        if (GameSettings::game2challenge)
        {
            ScreenSettings::popToRevealScreen(ST_SCROLL_GROUP, Kelvane::PropertyList());
            Kelvane::ScreenManager::pushScreen(ST_CHALLENGES);
        }
        else
        {
            Kelvane::ScreenManager::popScreen(false);
        }
        _commitClosingFade();
    }

    // Tries the routes in order: back to a stacked challenge list, a refresh when no game is
    // stacked, the challenge list for a player sent from a game, and otherwise the game itself,
    // which is told that the challenge is ready.
    void Screen_VexoDownload::_downloadComplete()
    {
        mClosing = true;
        _setAllLeaving();
        const std::vector<Kelvane::GameScreen*>& stack = Kelvane::ScreenManager::mScreenStack;
        if (stacked(ST_CHALLENGES) && !GameSettings::game2challenge)
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey("goChallenges", Kelvane::Property(1));
            ScreenSettings::refreshStackAfterDownload(properties, 0);
        }
        else if (!stacked(ST_GAME))
        {
            // size() is unsigned, so with one screen size() - 2 would wrap to a huge index. With
            // two screens the index is 0, the one below the top.
            if (stack.size() < 2)
                return;
            if (stack[stack.size() - 2]->mName == ST_HUB)
                GameSettings::currentStoryline = kMainStoryline;
            ScreenSettings::refreshStackAfterDownload(Kelvane::PropertyList(), 1);
        }
        else if (GameSettings::game2challenge)
        {
            ScreenSettings::popToRevealScreen(ST_SCROLL_GROUP, Kelvane::PropertyList());
            Kelvane::ScreenManager::pushScreen(ST_CHALLENGES);
            // Used up here, so a later completion does not take this route unless the flag is set
            // again.
            GameSettings::game2challenge = false;
        }
        else
        {
            ScreenSettings::popToRevealScreen(ST_GAME, Kelvane::PropertyList());
            broadcastMessage(MID_NotifyChallengeReady);
        }
    }
}
