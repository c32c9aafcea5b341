#pragma once

// The game's notification overlay taken away after a test whose screens, boot or downloads made it: it listens
// to the game's messages for as long as it lives and consumes some of them (the download notices), so one left
// over would take them from the next test's receivers, and would keep the screen size and banners it was made
// with.

#include <Pondle/Screens/NotificationSingleton.h>

namespace PondleTest
{
    /// Deletes the notification overlay, if one was made; the next use makes a fresh one.
    inline void resetNotificationOverlay()
    {
        Pondle::NotificationSingleton::destroyInstance();
    }
}
