#pragma once

#include <Kelvane/Core/PropertyList.h>
#include <Pondle/Screens/Gameplay/Screen_Game.h>

namespace Pondle
{
    /// A pack's sandbox level: a real level of the pack that runs live and idle under the pack's level grid
    /// (screen 524), which it pushes over itself at enter. It carries the gameplay screen's id, so whoever looks
    /// for the gameplay screen finds it. It never ends (no win or loss check, no results portal), reports no
    /// achievements of play, hides the gameplay interface but the finger catcher, draws its world over its
    /// interface so the grid lies on top, and stands still while the platform's share sheet is open. Main thread.
    class Screen_Game_Sandbox : public Screen_Game
    {
    public:
        /// The gameplay screen with the sandbox switches: sandbox mode on, no results portal, no level end.
        Screen_Game_Sandbox();
        /// A sandbox over `services` (owned), for tests.
        explicit Screen_Game_Sandbox(GameWorldServices* services);

        /// Keeps a copy for the level grid, then loads the level as the gameplay screen does.
        void loadPropertyList(const Kelvane::PropertyList& list) override;
        /// The gameplay screen's enter, then the level grid pushed over this screen with the same properties.
        void enter() override;
        /// Nothing while the share sheet is open; else the gameplay screen's update.
        void update(float dt, bool isTop) override;
        /// Keeps the title widgets hidden, then draws with the two layers swapped.
        void draw(int layer) override;
        /// Hides the gameplay interface but the finger catcher.
        void hideGameUI();

        /// The draw layer of the gameplay screen that `layer` of the screen manager shows.
        static int swappedLayer(int layer) { return layer == 0 ? 1 : layer == 1 ? 0 : layer; }

    protected:
        void _finalLoadStep() override;

    private:
        Kelvane::PropertyList mProperties;
    };
}
