/*
 * Builds a language picker by copying two template widgets and applies the choice over several
 * frames. The layout callback makes one button and one picture label for each entry of
 * GameSettings::mLanguageList, with ids derived from the list index, so that a tapped id leads
 * back to its language. A tap only moves the selection. Confirming a changed one starts a stepped
 * sequence driven by update(), which switches language and fonts and then returns to the settings
 * screens; an unchanged one returns directly.
 */
#include <Pondle/Screens/Screen_Languages.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_Languages.xml";
        const int kConfirmButton = 1;
        const int kWaitIndicator = 2;
        // Copies take the ids after their template: buttons from 101, labels from 201. The
        // language list must stay below 100 entries, because a hundredth button would get id 200,
        // the label template's own.
        const int kButtonTemplate = 100;
        const int kLabelTemplate = 200;
        const float kRowStep = 0.1f;     // screen heights
        const float kColumnStep = 0.46f; // screen widths

        struct LanguagePicture
        {
            Kelvane::Language language;
            const char* texture;
        };
        // The first entry doubles as the fallback in getTextureNameForLanguage(), so English has
        // to stay on top; the order of the others does not matter.
        const LanguagePicture kPictures[] = {
            {Kelvane::ENGLISH_NTSC, "TRV_UI_lg_english.png"},
            {Kelvane::FRENCH_NTSC, "TRV_UI_lg_french.png"},
            {Kelvane::ITALIAN, "TRV_UI_lg_italian.png"},
            {Kelvane::GERMAN, "TRV_UI_lg_german.png"},
            {Kelvane::SPANISH_NTSC, "TRV_UI_lg_spanish.png"},
            {Kelvane::JAPANESE, "TRV_UI_lg_japanese.png"},
            {Kelvane::CHINESE_SIMPLIFIED, "TRV_UI_lg_chinese_simp.png"},
            {Kelvane::CHINESE_TRADITIONAL, "TRV_UI_lg_chinese_trad.png"},
            {Kelvane::RUSSIAN, "TRV_UI_lg_russian.png"},
            {Kelvane::KOREAN, "TRV_UI_lg_korean.png"},
            {Kelvane::PORTUGUESE_BRAZILIAN, "TRV_UI_lg_portuguese.png"},
        };
    }

    // English and button id 0 are only starting values. _setUpLanguages() replaces them when it
    // finds the current language in the list; otherwise they stay, with 0 meaning that no button
    // is marked as selected.
    Screen_Languages::Screen_Languages()
        : RWScreen(ST_LANGUAGES), Kelvane::MessageReceiver(Kelvane::MC_Game), mSelectedLanguage(Kelvane::ENGLISH_NTSC),
          mInitialLanguage(Kelvane::ENGLISH_NTSC), mSelectedButtonId(0), mApplying(false), mApplyStep(0),
          mBackKeyHandled(false)
    {
        // Kept loaded while the picker lives: the settings screens it returns to draw them at once.
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        mLightingTexture = textures->getTexture("/Pondle/Textures/credits_lighting.webp");
        mEndCapTexture = textures->getTexture("/Pondle/Textures/MM_7_endCap.webp");
    }

    Screen_Languages::~Screen_Languages()
    {
        mLightingTexture = Kelvane::SharedPtr<Kelvane::Texture>();
        mEndCapTexture = Kelvane::SharedPtr<Kelvane::Texture>();
    }

    const char* Screen_Languages::getTextureNameForLanguage(Kelvane::Language language)
    {
        for (const LanguagePicture& picture : kPictures)
            if (picture.language == language)
                return picture.texture;
        // A language without a picture shows the English one, so callers never get null.
        return kPictures[0].texture;
    }

    void Screen_Languages::enter()
    {
        Kelvane::PropertyList view;
        view.setValueForKey("player_id", Kelvane::Property("NULL"));
        AnalyticsEvents::send(AnalyticsEvent{"page_view", view});
        _buildUI();
    }

    void Screen_Languages::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_Languages::_finishedLoadingWidgets));
    }

    void Screen_Languages::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        // _setUpLanguages() uses both templates without a null check, so a layout lacking either
        // one must stop here.
        if (!mWidgetManager->getWidget(kButtonTemplate) || !mWidgetManager->getWidget(kLabelTemplate))
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s lacks its templates %d and %d\n",
                                    kLayoutPath, kButtonTemplate, kLabelTemplate);
            return;
        }
        _setUpLanguages();
    }

    void Screen_Languages::_setUpLanguages()
    {
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        // These casts do not check the type: the layout has to declare id 100 as a push button and
        // id 200 as a label.
        auto* buttonTemplate = static_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(kButtonTemplate));
        auto* labelTemplate = static_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(kLabelTemplate));
        const Kelvane::Vector2 origin = buttonTemplate->getLocalPosition2D();
        const int count = GameSettings::mLanguageCount;
        // Index at which the second column starts. With 11 languages half is 5: entries 0 to 4
        // fill rows 1 to 5 on the left, entries 5 to 9 fill the same rows on the right, and entry
        // 10 lands in row 6.
        const int half = count / 2;
        Kelvane::Vector2 at = origin;
        for (int i = 0; i < count; ++i)
        {
            const Kelvane::Language language = GameSettings::mLanguageList[i];
            Kelvane::Widget_PushButton* button = ScreenSettings::copyAndFormatButton(
                buttonTemplate, 101 + i, 0, Kelvane::Vector2(), "", "", "", false, false);
            Kelvane::Widget_Label* label = ScreenSettings::copyAndFormatLabel(
                labelTemplate, 201 + i, 0, Kelvane::Vector2(), "", getTextureNameForLanguage(language), false, true,
                false);
            // The position moves before it is used, so both columns begin one row below the
            // template and not on top of it.
            if (i == half)
                at = Kelvane::Vector2(origin.x + kColumnStep * size.x, origin.y + kRowStep * size.y);
            else
                at.y += kRowStep * size.y;
            // Centres the closing entry of the second column; with 11 languages that is entry 10,
            // alone in its row.
            if (i > half && i == count - 1)
                at.x = 0.5f * size.x;
            button->setLocalPosition2D(at);
            mWidgetManager->addWidget(button, 0);
            if (label)
            {
                label->setLocalPosition2D(at);
                mWidgetManager->addWidget(label, 0);
            }
            // Initial and selected language start out equal, which lets _confirm() recognise an
            // untouched choice. The disabled button marks the selection and is enabled again when
            // another one is tapped.
            if (language == Kelvane::TextManager::mCurrentLanguage)
            {
                mSelectedLanguage = mInitialLanguage = language;
                mSelectedButtonId = 101 + i;
                button->setEnabled(false);
            }
            // The button carries no text because the label at the same position shows the language
            // as a picture.
            button->mText.clear();
            button->_resizeFont();
        }
        // The templates remain in the widget manager after copying, so they would show up beside
        // the copies if left visible.
        buttonTemplate->setVisible(false);
        labelTemplate->setVisible(false);
    }

    void Screen_Languages::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        if (mApplying)
            _applyStep();
    }

    // Runs one step per update(), so the wait indicator switched on in step 1 can be drawn before
    // step 2 does the language and font work. Step 3 leaves the screen. The counter keeps rising
    // after that, and the default case makes any further update() harmless.
    void Screen_Languages::_applyStep()
    {
        switch (mApplyStep)
        {
        case 1:
            if (Kelvane::Widget* wait = mWidgetManager->getWidget(kWaitIndicator))
                wait->setVisible(true);
            break;
        case 2:
            // The language goes first so that the fonts are reloaded with the new one already set.
            GameSettings::setCurrentLanguage(mSelectedLanguage);
            GameFonts::reloadGameFonts();
            break;
        case 3:
            backKeyPressed();
            break;
        default:
            break;
        }
        ++mApplyStep;
    }

    void Screen_Languages::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        mWidgetManager->drawLayerRange(mSpriteBatch, 0, -1);
        mSpriteBatch.flush();
    }

    // Language buttons occupy 101 up to 100 plus the language count, for example 101 to 111 for 11
    // languages. The check leaves out the template at 100 and keeps the list index taken from the
    // id within bounds.
    void Screen_Languages::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId == kConfirmButton)
            _confirm();
        else if (widgetId >= 101 && widgetId <= 100 + GameSettings::mLanguageCount)
            _handleLanguageButtonTap(widgetId);
    }

    void Screen_Languages::_handleLanguageButtonTap(int widgetId)
    {
        const Kelvane::Language language = GameSettings::mLanguageList[widgetId - 101];
        // Without this return, a repeated tap would disable the button and then enable it again as
        // its own predecessor, losing the mark.
        if (language == mSelectedLanguage)
            return;
        mWidgetManager->getWidget(widgetId)->setEnabled(false);
        if (mSelectedButtonId != 0)
            if (Kelvane::Widget* previous = mWidgetManager->getWidget(mSelectedButtonId))
                previous->setEnabled(true);
        mSelectedLanguage = language;
        mSelectedButtonId = widgetId;
        Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::INFO, "[Screen_Languages] Language Selected:(%s)\n",
                                Kelvane::TextManager::languageToString(language).c_str());
    }

    void Screen_Languages::_confirm()
    {
        // Compares with the language found at setup, so choosing another one and then going back
        // also counts as no change.
        if (mSelectedLanguage == mInitialLanguage)
        {
            backKeyPressed();
            return;
        }
        mApplying = true;
        // update() picks the sequence up from step 1. Widget input is switched off meanwhile so
        // that no tap can alter mSelectedLanguage before step 2 reads it.
        mApplyStep = 1;
        mWidgetManager->mEnabled = false;
        mWidgetManager->_clearFingers();
    }

    void Screen_Languages::backKeyPressed()
    {
        // Reached from _confirm() and from the last apply step; the flag ensures that the screen
        // stack is rebuilt only once.
        if (mBackKeyHandled)
            return;
        mBackKeyHandled = true;
        Kelvane::ScreenManager::popAllScreens();
        // The background is pushed before the settings screen so that it lies beneath it in the
        // stack.
        Kelvane::ScreenManager::pushScreen(ST_SETTINGS_BACKGROUND, Kelvane::PropertyList());
        Kelvane::ScreenManager::pushScreen(ST_SETTINGS, Kelvane::PropertyList());
        Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE, 0.5f, Kelvane::PropertyList());
    }
}
