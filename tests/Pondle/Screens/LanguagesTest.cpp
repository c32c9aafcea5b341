// The language picker on the generated content: the two columns of languages, the names drawn legibly on the
// marked and the other buttons, picking, and the apply over three frames that stores the language and reloads
// the fonts before it returns to the settings.
#include <Pondle/Screens/Screen_Languages.h>

#include <gtest/gtest.h>

#include <vector>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

#include "HubTestSupport.h"
#include "LogCapture.h"

using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::GameSettings;
using Pondle::Screen_Languages;

namespace PondleTest
{
    class LanguagesTest : public HubContentFixture
    {
    protected:
        Screen_Languages& enterPicker(Kelvane::Language current)
        {
            Kelvane::TextManager::mCurrentLanguage = current;
            mPicker = dynamic_cast<Screen_Languages*>(enterScreen(Pondle::ST_LANGUAGES));
            EXPECT_NE(mPicker, nullptr);
            return *mPicker;
        }
        Kelvane::Widget* widget(int id) const { return mPicker->mWidgetManager->getWidget(id); }
        void tap(int id)
        {
            Kelvane::Widget::WidgetActionRet ret;
            mPicker->handleEvent(id, ret, widget(id));
        }
        /// The button of `language`.
        static int buttonOf(Kelvane::Language language)
        {
            for (int i = 0; i < GameSettings::mLanguageCount; ++i)
                if (GameSettings::mLanguageList[i] == language)
                    return 101 + i;
            return -1;
        }
        static std::string storedLanguage()
        {
            Kelvane::DatabaseIterator row(Pondle::PondleGame::SAVE_DATABASE_KEY,
                                          "SELECT EventStringValue FROM PlayerData WHERE EventName = 'PreferredLanguage'");
            return row.isValid() && row.next() ? row.getStringAtIndex(0) : "(none)";
        }
        /// How wide the "normal" font writes a Japanese word: 0 in a font without its characters.
        static float japaneseWidth()
        {
            Kelvane::BitmapFont* font = Kelvane::FontManager::getInstancePtr()->getFont("normal");
            return font ? font->measureString("設定", 1.0f).x : -1.0f;
        }

        Screen_Languages* mPicker = nullptr;
    };

    // Eleven buttons: five rows in each column a tenth of the screen apart, the eleventh alone and centred
    // below; each with the picture of its language's name; the current language's button disabled.
    TEST_F(LanguagesTest, LaysOutEveryLanguageWithTheCurrentOneMarked)
    {
        enterPicker(Kelvane::FRENCH_NTSC);
        const Vector2 origin = widget(100)->getLocalPosition2D();
        for (int i = 0; i < 11; ++i)
        {
            SCOPED_TRACE(i);
            ASSERT_NE(widget(101 + i), nullptr);
            const Vector2 at = widget(101 + i)->getLocalPosition2D();
            const int row = i < 5 ? i + 1 : (i < 10 ? i - 4 : 6);
            const float x = i < 5 ? origin.x : (i < 10 ? origin.x + 0.46f * WIDTH : 0.5f * WIDTH);
            EXPECT_NEAR(at.x, x, 0.01f);
            EXPECT_NEAR(at.y, origin.y + 0.1f * HEIGHT * float(row), 0.01f);
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(widget(201 + i));
            ASSERT_NE(label, nullptr);
            EXPECT_NE(label->getTexture(0)->getFileName().find(
                          Screen_Languages::getTextureNameForLanguage(GameSettings::mLanguageList[i])),
                      std::string::npos);
            EXPECT_EQ(widget(101 + i)->mEnabled, GameSettings::mLanguageList[i] != Kelvane::FRENCH_NTSC);
        }
        EXPECT_FALSE(widget(100)->isVisible());
        EXPECT_FALSE(widget(200)->isVisible());
        EXPECT_FALSE(mPicker->consumesInput());
        EXPECT_STREQ(Screen_Languages::getTextureNameForLanguage(Kelvane::DUTCH), "TRV_UI_lg_english.png");
    }

    // Picking moves the mark; confirming shows the wait indicator, then sets, stores and reloads the language's
    // fonts, then returns to the settings over their backdrop; taps during the apply do nothing.
    TEST_F(LanguagesTest, AppliesTheLanguageOverThreeFrames)
    {
        enterPicker(Kelvane::FRENCH_NTSC);
        const float latinWidth = japaneseWidth();
        const std::string log = loggedDuring([&] { tap(buttonOf(Kelvane::FRENCH_NTSC)); });
        EXPECT_EQ(log.find("Language Selected"), std::string::npos) << "the language already picked";
        tap(buttonOf(Kelvane::JAPANESE));
        EXPECT_EQ(mPicker->getSelectedLanguage(), Kelvane::JAPANESE);
        EXPECT_FALSE(widget(buttonOf(Kelvane::JAPANESE))->mEnabled);
        EXPECT_TRUE(widget(buttonOf(Kelvane::FRENCH_NTSC))->mEnabled);

        tap(1);
        EXPECT_TRUE(mPicker->isApplying());
        EXPECT_EQ(Kelvane::TextManager::mCurrentLanguage, Kelvane::FRENCH_NTSC) << "nothing before the frames";
        mPicker->update(1.0f / 60.0f, true);
        EXPECT_TRUE(widget(2)->isVisible());
        EXPECT_EQ(Kelvane::TextManager::mCurrentLanguage, Kelvane::FRENCH_NTSC);
        mPicker->update(1.0f / 60.0f, true);
        EXPECT_EQ(Kelvane::TextManager::mCurrentLanguage, Kelvane::JAPANESE);
        EXPECT_EQ(storedLanguage(), Kelvane::TextManager::languageToString(Kelvane::JAPANESE));
        EXPECT_GT(japaneseWidth(), latinWidth) << "the fonts of the new language";
        EXPECT_EQ(pushes(), "");
        mPicker->update(1.0f / 60.0f, true);
        EXPECT_EQ(pushes(), "535 534");
        ScreenManager::mPrepList.clear();
        mPicker->update(1.0f / 60.0f, true);
        mPicker->backKeyPressed();
        EXPECT_EQ(pushes(), "") << "it leaves once";
    }

    // Confirming without a change, or the back key, leaves at once without touching the language.
    TEST_F(LanguagesTest, LeavingWithoutAChangeKeepsTheLanguage)
    {
        for (int leave : {1, 0})
        {
            enterPicker(Kelvane::GERMAN);
            const std::string stored = storedLanguage();
            if (leave == 1)
                tap(1);
            else
                mPicker->backKeyPressed();
            EXPECT_FALSE(mPicker->isApplying());
            EXPECT_EQ(pushes(), "535 534");
            EXPECT_EQ(Kelvane::TextManager::mCurrentLanguage, Kelvane::GERMAN);
            EXPECT_EQ(storedLanguage(), stored);
        }
    }

    // A current language the picker does not offer: no button is marked and English counts as picked.
    TEST_F(LanguagesTest, ALanguageNotOfferedMarksNothing)
    {
        enterPicker(Kelvane::DUTCH);
        for (int i = 0; i < 11; ++i)
            EXPECT_TRUE(widget(101 + i)->mEnabled) << i;
        EXPECT_EQ(mPicker->getSelectedLanguage(), Kelvane::ENGLISH_NTSC);
        tap(buttonOf(Kelvane::ENGLISH_NTSC));
        EXPECT_TRUE(widget(buttonOf(Kelvane::ENGLISH_NTSC))->mEnabled) << "English was already the pick";
    }

    // Drawn headless, every language's name shows light ink in its dark outline, on the dimmed button that marks
    // the current language as on the others.
    TEST_F(LanguagesTest, EveryNameReadsOnItsButtonTheMarkedOneToo)
    {
        enterPicker(Kelvane::FRENCH_NTSC);
        clear(Kelvane::Color(0, 0, 0, 255));
        mPicker->draw(0);
        mPicker->draw(1);
        const std::vector<Kelvane::Color> pixels = readPixels();
        for (int i = 0; i < 11; ++i)
        {
            SCOPED_TRACE(i);
            const Kelvane::Widget& name = *widget(201 + i);
            const Vector2 size = name.mBaseSize * name.getWorldScale2D().x;
            const Vector2 at = name.getLocalPosition2D();
            // The name's three quarters of the picture, right of the language's code.
            int light = 0, dark = 0;
            for (int y = int(at.y - size.y * 0.4f); y < int(at.y + size.y * 0.4f); ++y)
                for (int x = int(at.x - size.x * 0.25f); x < int(at.x + size.x * 0.5f); ++x)
                {
                    const Kelvane::Color& c = pixels[size_t(y * WIDTH + x)];
                    light += c.r > 200 && c.g > 200 && c.b > 200;
                    dark += c.r < 70 && c.g < 70 && c.b < 90;
                }
            EXPECT_GT(light, 30) << "light ink";
            EXPECT_GT(dark, 30) << "dark outline";
        }
    }
}
