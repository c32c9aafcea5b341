#pragma once

// Fixtures for the level-object tests: a content folder made in code (solid-colour sprite files, a sound list
// with the objects' sound groups), description files written from their parts, a recorder of load results,
// and a count of the one-shot sounds that played, heard through the silent mixer.

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <AudioKit/AudioKit.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Interactive/InteractiveObject.h>

#include "DatabaseBuilder.h"
#include "ImageFiles.h"
#include "TempDir.h"
#include "WavBuilder.h"

namespace ObjectTest
{
    constexpr int MIX_RATE = 48000;
    /// One-shot sound groups of the objects, each a constant level of this much, so a mix tells how many played.
    constexpr float ONE_SHOT_LEVEL = 0.05f;
    /// The level of the plant's grow and dying loops (groups 121 and 122).
    constexpr float LOOP_LEVEL = 0.2f;

    /// The folder every object test reads from, built once per program.
    inline const PondleTest::TempDir& contentDir()
    {
        static PondleTest::TempDir dir;
        static bool built = false;
        if (built)
            return dir;
        built = true;
        // Two sets of sprites: the texture manager keeps textures by name for the whole program, and those made
        // before a GL context exists stay blank, so drawing tests use images of their own.
        const char* const colours[] = {"red", "green", "blue"};
        const Kelvane::Color values[] = {Kelvane::Color(255, 0, 0, 255), Kelvane::Color(0, 255, 0, 255),
                                         Kelvane::Color(0, 0, 255, 255)};
        for (const char* set : {"objtest_", "objdraw_"})
        {
            for (int c = 0; c < 3; ++c)
            {
                const std::string image =
                    dir.write(set + std::string(colours[c]) + ".png",
                              PondleTest::encodePNG(4, 4, std::vector<Kelvane::Color>(16, values[c])));
                std::string animations;
                for (const char* name : {"IDLE", "IDLE_ON", "TOUCHED", "TURN_ON", "TURN_OFF", "BROKEN", "HEAT_KILL",
                                          "COLD_KILL", "GOO_KILL", "DEFAULT", "SHOOT", "BREAK"})
                    animations += std::string("<Animation name=\"") + name +
                                  "\" playbackMode=\"once\" fps=\"10\" loopCount=\"0\" texture=\"" + image +
                                  "\" textureBasePath=\"\"><Frame name=\"" + image + "\"/></Animation>";
                dir.write(set + std::string(colours[c]) + ".sprite", "<Sprite>" + animations + "</Sprite>");
            }
        }
        // Sounds are found through the file manager's index of its folders, by paths below the folder.
        dir.write("objtest_silent.wav", PondleTest::makeWav(MIX_RATE, 1, MIX_RATE / 10, [](int, int) { return 0.0f; }));
        dir.write("objtest_level.wav",
                  PondleTest::makeWav(MIX_RATE, 1, MIX_RATE / 10, [](int, int) { return ONE_SHOT_LEVEL; }));
        dir.write("objtest_loop.wav", PondleTest::makeWav(MIX_RATE, 1, MIX_RATE / 10, [](int, int) { return LOOP_LEVEL; }));
        const std::string silent = "/objtest_silent.wav";
        const std::string loop = "/objtest_loop.wav";
        const std::string level = "/objtest_level.wav";
        Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        files->setPlatformTags({""}, {".wav"});
        files->mDefaultHandler->addBasePath(dir.path(), 50);
        files->mFileMapper.discoverFilesOnDisk(dir.path());
        std::string groups;
        for (int group : {90, 91, 100, 101, 112, 120, 123})
            groups += "<Group id=\"" + std::to_string(group) + "\"><Sound filename=\"" + level + "\"/></Group>";
        for (int group : {110, 111})
            groups += "<Group id=\"" + std::to_string(group) + "\" loop=\"yes\"><Sound filename=\"" + silent +
                      "\"/></Group>";
        for (int group : {121, 122})
            groups += "<Group id=\"" + std::to_string(group) + "\" loop=\"yes\"><Sound filename=\"" + loop +
                      "\"/></Group>";
        dir.write("sounds.xml", "<SoundList>" + groups + "</SoundList>");
        return dir;
    }

    /// A sprite file of one solid colour ("red", "green" or "blue") with the animations objects play; `drawn`
    /// for the sprites of drawing tests.
    inline std::string spriteFile(const std::string& colour, bool drawn = false)
    {
        return contentDir().file((drawn ? "objdraw_" : "objtest_") + colour + ".sprite");
    }

    /// A description file's text from the inner XML of its root.
    inline std::string description(const std::string& inner)
    {
        return "<?xml version=\"1.0\"?>\n<InteractiveObject>" + inner + "</InteractiveObject>\n";
    }

    /// A Shapes element of one polygon.
    inline std::string shapeXml(const std::vector<Kelvane::Vector2>& points)
    {
        std::string xml = "<Shape>";
        for (const Kelvane::Vector2& p : points)
            xml += "<Point pos=\"" + std::to_string(p.x) + " " + std::to_string(p.y) + "\"/>";
        return xml + "</Shape>";
    }

    /// A Sprite element with the required attributes (`angle` in degrees) and `extra` ones.
    inline std::string spriteXml(const std::string& colour, const std::string& pos, const std::string& gridSize,
                                 const std::string& extra = "", const std::string& angle = "0", bool drawn = false)
    {
        return "<Sprite filename=\"" + spriteFile(colour, drawn) + "\" pos=\"" + pos + "\" angle=\"" + angle +
               "\" gridSize=\"" + gridSize + "\" " + extra + "/>";
    }

    /// A DefaultProperties element of name/value pairs.
    inline std::string defaultsXml(const std::vector<std::pair<std::string, std::string>>& properties)
    {
        std::string xml = "<DefaultProperties>";
        for (const auto& p : properties)
            xml += "<Property name=\"" + p.first + "\" value=\"" + p.second + "\"/>";
        return xml + "</DefaultProperties>";
    }

    /// Makes a save database at `path` whose Achievements table holds `rows` (id, progress), opens it as
    /// database 1000 and loads its achievements into the achievement manager.
    inline ::testing::AssertionResult openAchievements(const std::string& path,
                                                       const std::vector<std::pair<std::string, int>>& rows)
    {
        std::string sql = "CREATE TABLE Achievements (RowID INTEGER, HasViewed INTEGER, ID TEXT UNIQUE, Progress INTEGER,"
                          " PercentComplete REAL, Hidden INTEGER, PreEarnedDescription TEXT, EarnedDescription TEXT,"
                          " FacebookDescription TEXT, Image TEXT, Points INTEGER, SortingGroup INTEGER)";
        for (size_t i = 0; i < rows.size(); ++i)
            sql += ";INSERT INTO Achievements VALUES (" + std::to_string(i + 1) + ", 0, '" + rows[i].first + "', " +
                   std::to_string(rows[i].second) + ", 0, 0, '', '', '', '', 10, 0)";
        if (!PondleTest::makeDatabase(path, sql))
            return ::testing::AssertionFailure() << "could not make " << path;
        if (!Kelvane::DatabaseManager::openDatabase(path, 1000))
            return ::testing::AssertionFailure() << "could not open " << path;
        Kelvane::AchievementManager::getInstancePtr()->loadAchievements(1000, "Achievements");
        return ::testing::AssertionSuccess();
    }

    /// What the done callbacks of init were told.
    struct LoadRecord
    {
        std::vector<int> results;
        std::vector<Pondle::InteractiveObject*> objects;

        void done(void* params)
        {
            auto* loaded = static_cast<Pondle::InteractiveObjectLoadedParameters*>(params);
            results.push_back(loaded->result);
            objects.push_back(loaded->object);
        }
        Kelvane::SharedPtr<Kelvane::Callback> callback() { return Kelvane::CreateMemberCallbackPtr(*this, &LoadRecord::done); }
    };

    /// A property list from name/value pairs of text.
    inline Kelvane::PropertyList properties(const std::vector<std::pair<std::string, std::string>>& pairs)
    {
        Kelvane::PropertyList list;
        for (const auto& p : pairs)
            list.setValueForKey(p.first, Kelvane::Property(p.second));
        return list;
    }

    /// Sound on the silent, manually clocked mixer with the objects' sound groups; warnings and worse logged.
    class ObjectTestBase : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            setenv("AUDIOKIT_OUTPUT", "silent", 1);
            setenv("AUDIOKIT_CLOCK", "manual", 1);
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
            ASSERT_TRUE(Kelvane::SoundManager::getInstancePtr()->init(contentDir().file("sounds.xml"), MIX_RATE));
        }

        void TearDown() override
        {
            Kelvane::SoundManager::teardown();
            unsetenv("AUDIOKIT_OUTPUT");
            unsetenv("AUDIOKIT_CLOCK");
            Kelvane::Logger::mMinimalSeverityToLog = 0;
        }

        /// How many one-shot sounds began since the last call: the mix's first sample over one sound's level.
        static int oneShotsStarted()
        {
            AudioKit::System* system = Kelvane::SoundManager::getInstancePtr()->mSystem;
            system->advanceClock(0.01);
            std::vector<float> mixed;
            system->takeMixedAudio(mixed);
            system->advanceClock(0.2);
            std::vector<float> rest;
            system->takeMixedAudio(rest);
            if (mixed.empty())
                return 0;
            return static_cast<int>(mixed[0] / ONE_SHOT_LEVEL + 0.5f);
        }

        /// Writes a description file and returns its path.
        static std::string writeDescription(const std::string& name, const std::string& inner)
        {
            return contentDir().write(name, description(inner));
        }
    };
}
