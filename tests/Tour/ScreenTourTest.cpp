// The tour of every screen, at a phone's size and a tablet's: each stop is brought up as the game brings it up,
// its picture is written under the build folder's tour/<device>/, and what a player would see wrong fails it.
#include <gtest/gtest.h>

#include <string>

#include <Kelvane/Graphics/ScreenCoord.h>

#include "ScreenChecks.h"
#include "TourScenes.h"
#include "TourShell.h"

namespace PondleTest
{
    namespace
    {
        /// The least share of its strip's height a text's tallest letter takes.
        const float kLeastTextShare = 0.42f;
        /// The least contrast ratio between the light and the dark of a drawn text.
        const float kLeastContrast = 1.5f;

        template <typename Lines>
        void append(std::vector<std::string>& to, const Lines& lines)
        {
            to.insert(to.end(), lines.begin(), lines.end());
        }
    }

    class ScreenTour : public ::testing::TestWithParam<size_t>
    {
    protected:
        void visit(const TourDevice& device)
        {
            const TourScene& scene = tourScenes()[GetParam()];
            TourShell* shell = TourShell::at(device);
            ASSERT_NE(shell, nullptr) << "the game did not boot to its first screen";
            shell->reset();
            std::vector<std::string> faults;
            {
                ErrorTextureWatch watch;
                scene.show(*shell);
                if (!shell->settle())
                    faults.push_back("the screens did not come to rest");
                shell->refresh(scene.extraRefreshes);
                if (watch.draws() > 0)
                    faults.push_back("the missing-texture stand-in was drawn " + std::to_string(watch.draws()) + " times");
                for (const std::string& name : watch.newlyMissing())
                    faults.push_back("a texture stands in for the missing file " + name);
            }
            const std::string picture = std::string(PONDLE_TOUR_DIR) + "/" + device.name + "/" + scene.name + ".png";
            EXPECT_TRUE(shell->writePicture(picture)) << picture;
            append(faults, textFaults());
            const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
            append(faults, textEdgeFaults(size, scene.rules));
            append(faults, textBandFaults(size, scene.rules));
            // The layouts are laid out in shares of the screen: on the tablet's, the texts grow with them.
            if (device.tablet)
                append(faults, textScaleFaults(size, scene.rules, kLeastTextShare));
            append(faults, textContrastFaults(shell->frame(), size, scene.rules, kLeastContrast));
            append(faults, bannerCoverFaults(scene.rules));
            append(faults, textureFaults());
            append(faults, buttonFaults(Kelvane::ScreenCoord::sScreenSize, scene.rules));
            if (!scene.flatByDesign)
                append(faults, flatFrameFaults(shell->frame()));
            EXPECT_TRUE(faults.empty()) << scene.name << " (" << picture << "):" << joined(faults);
        }
    };

    // The suites share one booted game per device; the last one is put down when the program ends.
    class TourEnvironment : public ::testing::Environment
    {
    public:
        void TearDown() override { TourShell::shutDown(); }
    };
    const ::testing::Environment* const kTourEnvironment = ::testing::AddGlobalTestEnvironment(new TourEnvironment);

    using PhoneTour = ScreenTour;
    using TabletTour = ScreenTour;

    TEST_P(PhoneTour, ReadsRight) { visit(kTourPhone); }
    TEST_P(TabletTour, ReadsRight) { visit(kTourTablet); }

    std::string sceneName(const ::testing::TestParamInfo<size_t>& info) { return tourScenes()[info.param].name; }

    INSTANTIATE_TEST_SUITE_P(Stops, PhoneTour, ::testing::Range<size_t>(0, tourScenes().size()), sceneName);
    INSTANTIATE_TEST_SUITE_P(Stops, TabletTour, ::testing::Range<size_t>(0, tourScenes().size()), sceneName);
}
