#pragma once

#include <Pondle/Screens/Downloads/Screen_VudadDemo.h>

namespace Pondle
{
    /// The offer of the bonus-character pack and the progress of its download: the water-demo screen's widgets,
    /// animations and connection check, with the pack's own messages, a size caption (9) shown while the
    /// download runs, a logo (1) in the player's language when one is there, and a way back that depends on
    /// where the player came from: the challenge list, a menu, or the level being played. The shell's
    /// coordinator downloads and installs the pack. Main thread only.
    class Screen_VexoDownload : public Screen_VudadDemo
    {
    public:
        using TransitionInfo = Screen_VudadDemo::TransitionInfo;

        /// The bonus-pack screen (544), listening to game messages.
        Screen_VexoDownload();
        ~Screen_VexoDownload() override;

        /// The network answer (1028), the pack's progress (1145), completion (1146) and failure (1147).
        bool messageRx(const Kelvane::Message& message) override;

        /// The language's own logo for a texture named `textureName`: "/Pondle/Textures/KLT_logo_" + `isoCode`
        /// + the name's extension.
        static std::string localisedLogoPath(const std::string& textureName, const std::string& isoCode);

        bool isSpinning() const { return mSpinning; }

    protected:
        /// Asks for the language's logo, wraps label 2 and hides the progress widgets.
        void _prepareWidgets() override;
        bool _isSpinning() const override;
        void _downloadButtonPressed() override;
        void _closeButtonPressed() override;

    private:
        void _logoFound(void* parameters);
        void _downloadComplete();
        void _downloadFailed();

        bool mSpinning = false;
    };
}
