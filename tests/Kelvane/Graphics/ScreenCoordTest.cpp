/*
 * Checks that a screen coordinate resolves to its fraction of the shared screen size plus an
 * offset, and puts that size back for other tests.
 */
#include <Kelvane/Graphics/ScreenCoord.h>

#include <gtest/gtest.h>

using Kelvane::ScreenCoord;
using Kelvane::Vector2;

TEST(ScreenCoord, RelativeTimesScreenSizePlusOffset)
{
    const Vector2 previous = ScreenCoord::sScreenSize;
    ScreenCoord::sScreenSize = Vector2(1024.0f, 768.0f);
    EXPECT_EQ(ScreenCoord(0.5f, 0.5f, 0.0f, 0.0f).toScreen(), Vector2(512.0f, 384.0f));
    // A comic strip's third panel centre lies beyond the screen's right edge.
    EXPECT_EQ(ScreenCoord(2.5f, 0.0f, 0.0f, 0.0f).toScreen(), Vector2(2560.0f, 0.0f));
    // 1 * 1024 - 10 = 1014 and 0.25 * 768 + 4 = 196.
    EXPECT_EQ(ScreenCoord(1.0f, 0.25f, -10.0f, 4.0f).toScreen(), Vector2(1014.0f, 196.0f));
    EXPECT_EQ(ScreenCoord().toScreen(), Vector2(0.0f, 0.0f));
    ScreenCoord::sScreenSize = previous;
}
