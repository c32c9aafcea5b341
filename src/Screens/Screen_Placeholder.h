#pragma once

#include <string>

#include <Pondle/Screens/RWScreen.h>

namespace Pondle
{
    /// Stands in for a screen whose own class is not written yet: it carries that screen's id, so the stack,
    /// navigation and searches by id behave as they will with the real screen, and shows only a caption with
    /// its id.
    class Screen_Placeholder : public RWScreen
    {
    public:
        /// The draw layer of the caption.
        static constexpr int CAPTION_LAYER = 1;

        /// A stand-in carrying `screenId`.
        explicit Screen_Placeholder(unsigned int screenId);

        void enter() override;
        void exit() override;
        void update(float dt, bool isTop) override;
        /// The caption "screen <id>" in the "normal" font, centred near the bottom.
        void draw(int layer) override;

    private:
        std::string mCaption;
    };
}
