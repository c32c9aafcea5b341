#pragma once

// What a player would see wrong on the screens the screen manager holds: texts that are keys, content paths or
// missing-text markers, or that run off the screen; the checkerboard of a missing texture; buttons off the screen
// or under other widgets; a frame of one flat colour. Each check returns one line per fault, naming the screen and
// the widget.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Widget;
}

namespace PondleTest
{
    /// Widget `upper` of screen `screen` lies over button `lower` on purpose (over every button when `lower` is
    /// `kAnyButton`).
    struct IntendedStack
    {
        static constexpr int kAnyButton = -1;
        unsigned int screen;
        int lower;
        int upper;
    };

    /// How the buttons of a screen are judged.
    struct ButtonRules
    {
        /// Buttons of another page may peek in at the left and right edges.
        bool pagesSideways = false;
        std::vector<IntendedStack> intendedStacks;
        /// The results screen's widgets are drawn into the floating portal's picture, which shows them where
        /// they lie only once the portal fills the screen.
        bool resultsFillTheScreen = false;
        /// For screens drawn through a camera of their own: the world point at the screen's top left.
        std::function<Kelvane::Vector2(unsigned int screen)> viewOrigin;
        /// Labels (screen, widget) whose screen draws them at the scale of a longer text beside them, so that
        /// a short text of theirs stands small in its box on purpose.
        std::vector<std::pair<unsigned int, int>> textsAtASharedScale;
    };

    /// Every visible text of every stacked screen that is a text key with a text of its own, a key-shaped word,
    /// a content path or a missing-text marker.
    std::vector<std::string> textFaults();
    /// Every shown label lying on the screen whose text runs off its left or right edge.
    std::vector<std::string> textEdgeFaults(const Kelvane::Vector2& screenSize, const ButtonRules& rules);
    /// Every shown label on a band of its own (its picture or colour) whose text runs out of the band.
    std::vector<std::string> textBandFaults(const Kelvane::Vector2& screenSize, const ButtonRules& rules);
    /// Every shown label of one line in a strip of a box (three times as wide as tall or more) whose text is drawn
    /// small for its box: less than `share` of its height while it leaves room across it (a text laid out for a
    /// smaller screen).
    std::vector<std::string> textScaleFaults(const Kelvane::Vector2& screenSize, const ButtonRules& rules, float share);
    /// Every shown text on the screen that does not stand out from what lies under it in `frame` (one pixel
    /// per point): the contrast ratio of luminances between the lightest and the darkest fiftieth of the
    /// pixels where its text is drawn is below `least`.
    std::vector<std::string> textContrastFaults(const std::vector<Kelvane::Color>& frame,
                                                const Kelvane::Vector2& screenSize, const ButtonRules& rules,
                                                float least);
    /// Every shown text of the stacked screens that the banner over them covers.
    std::vector<std::string> bannerCoverFaults(const ButtonRules& rules);
    /// Every visible widget of every stacked screen that holds the missing-texture stand-in.
    std::vector<std::string> textureFaults();
    /// Every shown button of the screens that take the touches (the top one, and those below screens that let
    /// touches through) that lies partly off the screen or under a widget drawn after it.
    std::vector<std::string> buttonFaults(const Kelvane::Vector2& screenSize, const ButtonRules& rules);
    /// The part of `widget`'s touch box on a screen of `screenSize` whose view starts at world point `origin`,
    /// in world points, as min and max; false when none of it is on the screen.
    bool partOnScreen(Kelvane::Widget& widget, const Kelvane::Vector2& origin, const Kelvane::Vector2& screenSize,
                      Kelvane::Vector2& min, Kelvane::Vector2& max);
    /// Every shown button of the stacked screen `screenId` whose touches another widget of that screen takes
    /// first, as its widget manager routes a finger: to the visible widgets under it in the order of their
    /// priority, the first of a kind that takes fingers keeping it. A button fails when the middle of its part on
    /// the screen, or a third of that part, goes to another widget. `viewOrigin` as in ButtonRules, or null.
    std::vector<std::string> touchTakerFaults(unsigned int screenId, const Kelvane::Vector2& screenSize,
                                              const std::function<Kelvane::Vector2(unsigned int)>& viewOrigin);
    /// A fault when one colour covers nearly the whole frame.
    std::vector<std::string> flatFrameFaults(const std::vector<Kelvane::Color>& frame);
    /// The fault lines as one text for a failure message: each on a line of its own, indented.
    std::string joined(const std::vector<std::string>& lines);

    /// Counts the draws made with the missing-texture stand-in while it lives (GL calls watched through a
    /// dispatch table of its own; the real one is put back at the end).
    class ErrorTextureWatch
    {
    public:
        ErrorTextureWatch();
        ~ErrorTextureWatch();
        ErrorTextureWatch(const ErrorTextureWatch&) = delete;
        ErrorTextureWatch& operator=(const ErrorTextureWatch&) = delete;

        /// Draws made with the stand-in bound since the watch began.
        int draws() const;
        /// The textures that have come to stand in for missing files since the watch began.
        std::vector<std::string> newlyMissing() const;

    private:
        std::vector<std::string> mMissingBefore;
    };
}
