// The notification overlay's subtitle bar and voice-over download message.
#include <Pondle/Screens/NotificationSingleton.h>

#include <algorithm>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ProgressBar.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "GVK";
        const char* const kSubtitleFont = "outlined";
        // The bar fades over the last quarter second of its time.
        const float kSubtitleFadeTime = 0.25f;
        const float kSubtitleTextAlpha = 1.0f;
        const float kSubtitleBackgroundAlpha = 0.4f;
        // Rate times kSubtitleFadeTime gives the full alpha for both parts: 1.6 x 0.25 = 0.4 for
        // the background, 4 x 0.25 = 1 for the text. The fade therefore starts at the resting
        // alphas without a jump, so change the time, rates and alphas together.
        const float kSubtitleBackgroundRate = 1.6f;
        const float kSubtitleTextRate = 4.0f;
        // hideSubtitle leaves this long, seconds, so the bar fades instead of vanishing.
        const float kHideTime = 0.1f;
        const float kDesignWidth = 320.0f;
        // The wrapped subtitle may use this share of the screen width.
        const float kSubtitleWidthShare = 0.99f;
        // Points added to the bar's height around its text.
        const float kSubtitleMargin = 20.0f;

        // An alpha of 0..1 as a colour channel, truncated and kept within 0..255.
        int alphaChannel(float alpha) { return std::min(std::max(static_cast<int>(alpha * 255.0f), 0), 255); }

        // Zero has its own result: once the background is on its target, the step of both alphas
        // becomes 0 and they rest.
        float sign(float v) { return v > 0.0f ? 1.0f : (v < 0.0f ? -1.0f : 0.0f); }

        // An alpha moved toward its target, never past it and never below 0.
        float approach(float alpha, float target, float step)
        {
            // The step carries its own sign. An alpha above the target lands on it in one step,
            // because min takes the lower of the two.
            alpha += step;
            return alpha <= 0.0f ? 0.0f : std::min(alpha, target);
        }
    }

    // Size, position and text set here are placeholders that _placeSubtitle replaces, and
    // _updateSubtitle overwrites the background colour. mSubtitleManager must exist before this
    // runs.
    void NotificationSingleton::_buildSubtitleUI()
    {
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        mSubtitleLabel = new Kelvane::Widget_Label(
            0, Kelvane::Vector2(size.x * 0.5f, size.y * 0.9f), Kelvane::Vector2(size.x, size.y * 0.2f),
            Kelvane::SharedPtr<Kelvane::Texture>(), "TEST TEXT", kSubtitleFont, 0.05f, 0.05f, 0.05f, 0.05f,
            Kelvane::Widget_Label::VA_CENTER, Kelvane::Widget_Label::HA_CENTER);
        mSubtitleLabel->mBGColor = Kelvane::Color(0, 0, 0, 191);
        mSubtitleLabel->setVisible(false);
        mSubtitleManager->addWidget(mSubtitleLabel, 0);
    }

    // The message and its bar share the bottom fifth of the screen: the label is centred at 90% of
    // the height, the bar at 95%. Both start hidden, the bar at 0.
    void NotificationSingleton::_buildVODownloadUI()
    {
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        mVOLabel = new Kelvane::Widget_Label(0, Kelvane::Vector2(size.x * 0.5f, size.y * 0.9f),
                                             Kelvane::Vector2(size.x, size.y * 0.2f),
                                             Kelvane::SharedPtr<Kelvane::Texture>(), std::string(), "normal", 0.0f,
                                             Kelvane::Widget_Label::VA_CENTER, Kelvane::Widget_Label::HA_CENTER);
        mVOLabel->mTextColor = Kelvane::Color(255, 255, 255, 255);
        mVOLabel->setVisible(false);
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        mVOProgressBar = new Kelvane::Widget_ProgressBar(
            1, Kelvane::Vector2(size.x * 0.5f, size.y * 0.95f), Kelvane::Vector2(size.x * 0.3f, size.y * 0.01f),
            textures->getTexture("/Pondle/Textures/vo_download_bar.webp"),
            textures->getTexture("/Pondle/Textures/vo_download_bar_full.webp"), 0.0f,
            Kelvane::Widget_ProgressBar::FM_CLAMP);
        mVOProgressBar->updateValue(0.0f);
        mVOProgressBar->setVisible(false);
        mVOManager->addWidget(mVOLabel, 0);
        mVOManager->addWidget(mVOProgressBar, 0);
    }

    void NotificationSingleton::registerForSubtitles()
    {
        mSubtitleHook = Kelvane::CreateMemberCallbackPtr(*this, &NotificationSingleton::subtitleCallback);
        // The sound manager has a single slot, so this replaces whatever callback it held. The
        // sound manager must already exist.
        Kelvane::SoundManager::getInstancePtr()->mSubtitleCallback = mSubtitleHook;
    }

    Kelvane::Color NotificationSingleton::speakerColor(const std::string& speaker) const
    {
        // find leaves the map untouched for an unlisted speaker, where operator[] would insert an
        // entry and could not be used in a const method.
        const auto found = mSpeakerColors.find(speaker);
        return found == mSpeakerColors.end() ? Kelvane::Color(255, 255, 255, 255) : found->second;
    }

    void NotificationSingleton::subtitleCallback(void* params)
    {
        const auto* played = static_cast<Kelvane::SoundManager::SubtitlePlayedParameters*>(params);
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG, "SUBTITLE! Text[%s] Duration[%f]\n",
                                played->subtitleKey.c_str(), played->duration);
        // The report carries a key, not the words; the text and the speaker who decides the colour
        // both come from the text manager.
        const Kelvane::TextManager::SubtitleInfo subtitle = Kelvane::TextManager::getSubtitle(played->subtitleKey);
        // A 4 s sound gives 3.8 s. A 1 s sound gives 0.95 s, which showSubtitle raises to 1.5 s.
        showSubtitle(subtitle.text, played->duration * SUBTITLE_LENGTH_FACTOR, speakerColor(subtitle.speaker));
    }

    // A new line replaces the running one at once. The alphas are not reset, so the bar carries on
    // from its current opacity instead of fading in again. When the call is refused, a running
    // line keeps its clock.
    void NotificationSingleton::showSubtitle(const std::string& text, float seconds, const Kelvane::Color& colour)
    {
        // A banner hides subtitles: the line plays without one.
        if (!GameSettings::subtitlesOn || mCurrent)
            return;
        // _updateSubtitle returns at once while this flag is set, so it must be cleared for the
        // new clock to run.
        mSubtitleFinished = false;
        mSpeakerColor = colour;
        // _placeSubtitle uses the font without testing it, so the test has to stay here.
        if (Kelvane::FontManager::getInstancePtr()->getFont(kSubtitleFont))
            _placeSubtitle(text);
        mSubtitleClock = std::max(seconds, MIN_SUBTITLE_TIME);
        mSubtitleLabel->setVisible(true);
    }

    void NotificationSingleton::_placeSubtitle(const std::string& text)
    {
        const Kelvane::BitmapFont* font = Kelvane::FontManager::getInstancePtr()->getFont(kSubtitleFont);
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        // Pixels per design unit: a screen 960 wide gives 3, so with a text scale of 0.4 the text
        // is wrapped at scale 1.2 within 950.4 pixels.
        const float s = size.x / kDesignWidth;
        const std::string wrapped = font->wrapString(text, s * mSubtitleTextScale, kSubtitleWidthShare * size.x);
        const float h = mSubtitleTextScale * font->measureString(wrapped, 1.0f).y;
        // Sent before mBottomInset is read below, so an inset that arrives during the broadcast
        // already counts for this line.
        broadcastMessage(MID_RequestBannerHeight);
        // The margin is added after scaling and stays 20 on every screen. With s = 3 and h = 40
        // the bar is 140 high.
        const float barHeight = s * h + kSubtitleMargin;
        mSubtitleLabel->setBaseSize(Kelvane::Vector2(size.x, barHeight));
        // The position is the bar's centre, so half its height is taken off to put its lower edge
        // mBottomInset above the bottom of the screen.
        mSubtitleLabel->setLocalPosition2D(
            Kelvane::Vector2(size.x * 0.5f, size.y - barHeight * 0.5f - static_cast<float>(mBottomInset)));
        mSubtitleLabel->reloadFont();
        // Must equal the scale given to wrapString, or the line breaks no longer match the drawn
        // width.
        mSubtitleLabel->mBaseTextScale = s * mSubtitleTextScale;
        mSubtitleLabel->setText(wrapped);
    }

    // 0.1 s lies inside the fade time, so the next update already aims at the fading targets. On a
    // finished bar this has no effect, since _updateSubtitle returns first.
    void NotificationSingleton::hideSubtitle() { mSubtitleClock = kHideTime; }

    void NotificationSingleton::_updateSubtitle(float dt)
    {
        if (mSubtitleFinished || mSubtitleClock <= 0.0f)
            return;
        mSubtitleClock -= dt;
        const bool fading = mSubtitleClock <= kSubtitleFadeTime;
        // While fading, the target follows the time left: at 0.125 s the text aims at 0.5 and the
        // background at 0.2.
        const float textTarget = fading ? kSubtitleTextRate * mSubtitleClock : kSubtitleTextAlpha;
        const float backgroundTarget =
            fading ? kSubtitleBackgroundRate * mSubtitleClock : kSubtitleBackgroundAlpha;
        // The background alone decides the direction for both alphas. This works because both need
        // 0.25 s for their full range: with steps of 0.05 s from 0, the background gains 0.08 and
        // the text 0.2, and both arrive on the fifth.
        const float direction = sign(backgroundTarget - mBackgroundAlpha);
        mBackgroundAlpha = approach(mBackgroundAlpha, backgroundTarget, dt * kSubtitleBackgroundRate * direction);
        mTextAlpha = approach(mTextAlpha, textTarget, dt * kSubtitleTextRate * direction);

        Kelvane::Color text = mSpeakerColor;
        // Replaces the alpha in a copy, so mSpeakerColor stays as given. The last step can take
        // the clock and the targets below 0; alphaChannel still gives 0 then.
        text.a = alphaChannel(mTextAlpha);
        mSubtitleLabel->mTextColor = text;
        mSubtitleLabel->mBGColor =
            Kelvane::Color(0, 0, 0, alphaChannel(mBackgroundAlpha));
        if (mSubtitleClock <= 0.0f)
        {
            mSubtitleLabel->setVisible(false);
            mSubtitleFinished = true;
        }
    }
}
