#pragma once

namespace Pondle
{
    /// Pauses or resumes what plays under a hint screen, each when it is stacked: the gameplay screen (518),
    /// whose water's refraction stands still while paused, and the results portal (531). With
    /// `unlessMenuOverlay`, the gameplay screen is left alone while the pause overlay (529) already holds it.
    /// Main thread only.
    void pauseGameUnderHints(bool paused, bool unlessMenuOverlay);
}
