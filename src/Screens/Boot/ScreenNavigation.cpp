/*
 * Forwards the data layer's navigation requests unchanged to ScreenSettings and its analytics to
 * AnalyticsEvents, so that level code depends only on the LevelNavigation interface.
 */
#include <Pondle/Screens/Boot/ScreenNavigation.h>

#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>

namespace Pondle
{
    void ScreenNavigation::goGame(const Kelvane::PropertyList& properties)
    {
        ScreenSettings::goGame(properties);
    }

    void ScreenNavigation::goLevelSelect(const Kelvane::PropertyList& properties)
    {
        ScreenSettings::goLevelSelect(properties);
    }

    void ScreenNavigation::goChapterSelect(bool animate, const Kelvane::PropertyList& properties)
    {
        ScreenSettings::goChapterSelect(animate, properties);
    }

    void ScreenNavigation::goPreoff(int packIndex, const std::string& levelFile)
    {
        ScreenSettings::goPreoff(packIndex, levelFile);
    }

    void ScreenNavigation::sendAnalyticsEvent(const char* name, const Kelvane::PropertyList& properties)
    {
        // A null name is sent as an empty string, so the event's name is not built from a null
        // pointer.
        AnalyticsEvents::send(AnalyticsEvent{name ? name : "", properties});
    }
}
