#pragma once

// The results screen's test bench: the game's own content and a copy of its save database, a results screen
// stacked on the screen manager (over a gameplay screen when a test asks for one), frames of both, and a
// headless frame of the results with their portal read back.

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include <ContentSave.h>
#include <GLTestFixture.h>
#include <TempDir.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <GLES/gl.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/FloatingPortal.h>
#include <Pondle/Screens/Screen_ResultsPortal.h>

#include "NavigationState.h"
#include "NotificationOverlayState.h"
#include "ScreenManagerState.h"
#include "SkeletonActors.h"

namespace PondleTest
{
    /// The results of a won level as the gameplay screen hands them over.
    inline Kelvane::PropertyList wonResults(int stars, int timeScore, int overflowDrops, bool highScore)
    {
        const int overflowScore = std::min(overflowDrops, 10) * 100;
        Kelvane::PropertyList results;
        results.setValueForKey("ScoreTime", Kelvane::Property(timeScore));
        results.setValueForKey("ScoreStars", Kelvane::Property(stars * 1000));
        results.setValueForKey("ScoreOverflow", Kelvane::Property(overflowScore));
        results.setValueForKey("ScoreTotal", Kelvane::Property(timeScore + stars * 1000 + overflowScore));
        results.setValueForKey("Stars", Kelvane::Property(stars));
        results.setValueForKey("BonusTime", Kelvane::Property(timeScore / 100));
        results.setValueForKey("OverflowDropCount", Kelvane::Property(overflowDrops));
        results.setValueForKey("IsHighScore", Kelvane::Property(highScore));
        return results;
    }

    class ResultsPortalFixture : public GLTestFixture
    {
    protected:
        void SetUp() override
        {
            GLTestFixture::SetUp();
            savedScreen = Kelvane::ScreenCoord::sScreenSize;
            savedDesign = Kelvane::ScreenCoord::sDesignRes;
            Kelvane::ScreenCoord::sScreenSize = Kelvane::Vector2(float(WIDTH), float(HEIGHT));
            // The size the game's layouts and characters are drawn for, as the game's boot sets it.
            Kelvane::ScreenCoord::sDesignRes = Kelvane::Vector2(320.0f, 480.0f);
            savedSeverity = Kelvane::Logger::mMinimalSeverityToLog;
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::ERROR;
            PondleTest::useGameContent();
            useLanguage(Kelvane::ENGLISH_NTSC);
            ASSERT_TRUE(PondleTest::openContentSaveDatabase(mDir.file("brisko.db")));
            Pondle::GameSettings::currentLevelPackName = "LP_VARORE";
            Pondle::GameSettings::currentLevelPackIndex = 0;
            Pondle::GameSettings::currentLevelIndex = 0;
            Pondle::GameSettings::currentStoryline = 1000;
            Pondle::GameSettings::currentLevelName = "varore_01";
            Pondle::GameSettings::musicOn = false;
            Pondle::GameSettings::gamePaused = false;
            Pondle::GameSettings::currentLevelIsSecret = false;
            Pondle::GameSettings::currentLevelIsLOTW = false;
        }

        void TearDown() override
        {
            resetScreenManagerState();
            resetNavigationState();
            resetNotificationOverlay();
            resetSkeletonActors();
            mResults = nullptr;
            Kelvane::TextManager::mDictionary.clear();
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            Kelvane::FontManager::getInstancePtr()->removeAllFonts();
            Kelvane::DatabaseManager::closeDatabase(1000);
            Kelvane::ScreenCoord::sScreenSize = savedScreen;
            Kelvane::ScreenCoord::sDesignRes = savedDesign;
            Kelvane::Logger::mMinimalSeverityToLog = savedSeverity;
            GLTestFixture::TearDown();
        }

        /// The game's texts and fonts in `language`, as the game switches to it.
        void useLanguage(Kelvane::Language language)
        {
            Kelvane::TextManager::mDictionary.clear();
            std::vector<Kelvane::Language> languages = {language};
            Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
            Kelvane::TextManager::mCurrentLanguage = language;
            Pondle::GameFonts::reloadGameFonts();
        }

        /// A results screen loaded with `properties` and entered, on top of the screen stack (which owns it).
        Pondle::Screen_ResultsPortal& openResults(const Kelvane::PropertyList& properties = Kelvane::PropertyList())
        {
            closeResults();
            mResults = new Pondle::Screen_ResultsPortal();
            mResults->loadPropertyList(properties);
            mResults->enter();
            Kelvane::ScreenManager::mScreenStack.push_back(mResults);
            return *mResults;
        }

        void closeResults()
        {
            auto& stack = Kelvane::ScreenManager::mScreenStack;
            for (auto it = stack.begin(); it != stack.end(); ++it)
                if (*it == mResults)
                {
                    stack.erase(it);
                    delete mResults;
                    break;
                }
            mResults = nullptr;
        }

        /// Frames of 1/60 s of every stacked screen, bottom first, for `seconds`; each followed by afterFrame.
        void run(Pondle::Screen_ResultsPortal&, float seconds)
        {
            for (float t = 0.0f; t < seconds - 1e-4f; t += 1.0f / 60.0f)
            {
                for (size_t i = 0; i < Kelvane::ScreenManager::mScreenStack.size(); ++i)
                    Kelvane::ScreenManager::mScreenStack[i]->update(1.0f / 60.0f, true);
                if (afterFrame)
                    afterFrame();
            }
        }

        /// What a test does after each frame that run() plays, when set.
        std::function<void()> afterFrame;

        /// One frame of the results over an empty level: the scene into its picture, the portal showing it, the
        /// results' own front drawing over both.
        void drawFrame(Pondle::Screen_ResultsPortal& screen)
        {
            // The blending the game's boot sets up.
            Kelvane::GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            screen.draw(1);
            Kelvane::SpriteBatch batch;
            screen.getPortal()->draw(batch);
            screen.draw(1);
        }

        /// Pixels of the rectangle that are not transparent.
        int opaqueIn(int x, int y, int w, int h) { return countIn(x, y, w, h, [](const Kelvane::Color& c) { return c.a > 0; }); }
        /// Pixels of the rectangle that are light (every channel above 200).
        int brightIn(int x, int y, int w, int h)
        {
            return countIn(x, y, w, h, [](const Kelvane::Color& c) { return c.r > 200 && c.g > 200 && c.b > 200; });
        }

        template <typename Test>
        int countIn(int x, int y, int w, int h, Test test)
        {
            const std::vector<Kelvane::Color> pixels = readPixels();
            int count = 0;
            for (int row = std::max(y, 0); row < std::min(y + h, int(HEIGHT)); ++row)
                for (int column = std::max(x, 0); column < std::min(x + w, int(WIDTH)); ++column)
                    count += test(pixels[size_t(row * WIDTH + column)]);
            return count;
        }

        TempDir mDir;
        Pondle::Screen_ResultsPortal* mResults = nullptr;
        Kelvane::Vector2 savedScreen;
        Kelvane::Vector2 savedDesign;
        int savedSeverity = 0;
    };
}
