#pragma once

// Star seeds for tests: a sprite file with every animation a seed plays (each one frame of 0.1 s, played once),
// a description of six sprites with a body square and an outer square, and a recorder of the two reports.

#include <memory>
#include <string>
#include <vector>

#include <Pondle/Interactive/StarSeed.h>

#include "ImageFiles.h"
#include "ObjectTestSupport.h"

namespace ObjectTest
{
    /// Every animation name a seed's sprites play.
    inline const std::vector<std::string>& seedAnimationNames()
    {
        static const std::vector<std::string> names = {
            "EMPTY", "FULL", "Idle", "Abandoned", "Vudad Nearby", "Acid Nearby", "Acid to Idle",
            "Vudad No longer Nearby", "Vudad No Longer Nearby", "WNLN to Idle",
            "Collecting (transition from Vudad Nearby)", "Collecting (Transition from Vudad Nearby)",
            "Disappointed (Transition from Collecting)", "Disappointed to Idle"};
        return names;
    }

    /// A seed sprite file of one `colour` (image `prefix`_`name`.png, 4 x 4 pixels), written once.
    inline std::string seedSpriteFile(const std::string& name, const Kelvane::Color& colour)
    {
        const std::string image =
            contentDir().write("seed_" + name + ".png", PondleTest::encodePNG(4, 4, std::vector<Kelvane::Color>(16, colour)));
        std::string animations;
        for (const std::string& animation : seedAnimationNames())
            animations += "<Animation name=\"" + animation + "\" playbackMode=\"once\" fps=\"10\" loopCount=\"0\" texture=\"" +
                          image + "\" textureBasePath=\"\"><Frame name=\"" + image + "\"/></Animation>";
        return contentDir().write("seed_" + name + ".sprite", "<Sprite>" + animations + "</Sprite>");
    }

    /// A seed description: sprite 0 the background, 2 the fill, 3 the overlay, 4 and 5 the faces, all `size`
    /// square at the centre unless `faces` moves the faces; shape 0 the body (half side 1), shape 1 the outer
    /// radius (half side 4). `defaults` lists the description's properties (GnomeType should be among them).
    inline std::string seedDescription(const std::string& name, const std::vector<std::string>& sprites,
                                       const std::vector<std::pair<std::string, std::string>>& defaults,
                                       const std::string& size = "2 2")
    {
        std::string xml = "<Shapes>" + shapeXml({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}) +
                          shapeXml({{-4, -4}, {4, -4}, {4, 4}, {-4, 4}}) + "</Shapes><Sprites>";
        for (const std::string& sprite : sprites)
            xml += "<Sprite filename=\"" + sprite + "\" pos=\"0 0\" angle=\"0\" gridSize=\"" + size + "\"/>";
        xml += "</Sprites>" + defaultsXml(defaults);
        return contentDir().write(name, description(xml));
    }

    /// What a seed reported.
    struct SeedReports
    {
        std::vector<Pondle::StarSeedStateChangeParameters> states;
        std::vector<Pondle::StarSeedGoalParameters> goals;

        void stateChanged(void* params) { states.push_back(*static_cast<Pondle::StarSeedStateChangeParameters*>(params)); }
        void goalChanged(void* params) { goals.push_back(*static_cast<Pondle::StarSeedGoalParameters*>(params)); }

        /// The events reported, in order.
        std::vector<int> events() const
        {
            std::vector<int> out;
            for (const auto& s : states)
                out.push_back(s.event);
            return out;
        }

        void attach(Pondle::StarSeed& seed)
        {
            seed.setStateChangeCallback(Kelvane::CreateMemberCallbackPtr(*this, &SeedReports::stateChanged));
            seed.setGoalCallback(Kelvane::CreateMemberCallbackPtr(*this, &SeedReports::goalChanged));
        }
    };
}
