#pragma once

// The game object of this platform for tests: a fresh PondleGame_Linux per test with a recording shell bridge,
// a receiver that notes every broadcast after the game object's turn, and the screen manager reset around it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Platform/Shell/PondleGame_Linux.h>
#include <Pondle/Platform/Shell/ShellBridge.h>

#include "ScreenManagerState.h"
#include "TempDir.h"

namespace PondleTest
{
    /// A shell bridge that notes each call as text and consumes the message ids it is told to.
    class RecordingShellBridge : public Pondle::ShellBridge
    {
    public:
        bool messageRx(const Kelvane::Message& message) override
        {
            calls.push_back("messageRx " + std::to_string(message.mID));
            for (int id : consumedIds)
                if (id == message.mID)
                    return true;
            return false;
        }
        void goReferralStore() override { calls.push_back("goReferralStore"); }
        void goInAppUrl(const std::string& url) override { calls.push_back("goInAppUrl " + url); }
        void openExternalUrl(const std::string& url) override { calls.push_back("openExternalUrl " + url); }
        void showAds(int screen) override { calls.push_back("showAds " + std::to_string(screen)); }
        void hideAdsForScreen(int screen) override { calls.push_back("hideAdsForScreen " + std::to_string(screen)); }
        void hideAds() override { calls.push_back("hideAds"); }
        void getRemotePlayerData() override { calls.push_back("getRemotePlayerData"); }
        bool isMoviePlaying() override { return moviePlaying; }
        void resumeMovieImmediate() override { calls.push_back("resumeMovieImmediate"); }

        std::vector<std::string> calls;
        std::vector<int> consumedIds;
        bool moviePlaying = false;
    };

    /// Registered after the game object, so it sees what the game object leaves for later receivers.
    class LaterReceiver : public Kelvane::MessageReceiver
    {
    public:
        LaterReceiver() : MessageReceiver(Kelvane::MC_Game) {}
        bool messageRx(const Kelvane::Message& message) override
        {
            ids.push_back(message.mID);
            return false;
        }
        std::vector<int> ids;
    };

    class LinuxGameTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
            resetScreenManagerState();
            game.setRecordFolder(records.path() + "/");
            game.getAnalytics().setCapturing(true);
        }
        void TearDown() override
        {
            resetScreenManagerState();
            Kelvane::Logger::mMinimalSeverityToLog = 0;
        }

        TempDir records;
        Pondle::PondleGame_Linux game;
        RecordingShellBridge bridge;
        LaterReceiver later; // made after the game object: asked after it
    };
}
