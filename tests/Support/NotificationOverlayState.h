#pragma once

// The game's notification overlay taken away after a test whose screens, boot or downloads made it: it listens
// to the game's messages for as long as it lives and consumes some of them (the download notices), so one left
// over would take them from the next test's receivers, and would keep the screen size and banners it was made
// with.

#include <Pondle/Screens/Notifications/NotificationSingleton.h>

namespace PondleTest
{
    /// Deletes the notification overlay, if one was made; the next use makes a fresh one.
    inline void resetNotificationOverlay()
    {
        Pondle::NotificationSingleton::destroyInstance();
    }

    /// For a test that keeps the booted game's overlay (installed, listening) from one test to the next: no
    /// banner shows or waits, every kind the boot registers is there (a level's transition screen deletes them
    /// all), and the busy indicator, the voice-over download message and the subtitle are off.
    inline void clearNotificationOverlay()
    {
        Pondle::NotificationSingleton* overlay = Pondle::NotificationSingleton::getInstancePtr();
        overlay->registerBootKinds();
        overlay->mBusyOn = false;
        overlay->mVODownloading = false;
        overlay->hideSubtitle();
    }
}
