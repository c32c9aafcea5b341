#pragma once

#include <string>

namespace Pondle
{
    /// The few save-database reads and writes the hub repeats: PlayerData events and Settings values by name,
    /// always with the name bound as a parameter. Main thread only.
    namespace HubQueries
    {
        /// The HubInfo `Storyline` of the third storyline's page.
        const int THIRD_STORYLINE_PAGE = 1199;

        /// The `EventValue` of the PlayerData row `eventName` into `value`; false (value untouched) without a row.
        bool playerEventValue(const std::string& eventName, int& value);
        /// Sets the `EventValue` of the PlayerData row `eventName`.
        void setPlayerEventValue(const std::string& eventName, int value);
        /// The `Value` of the Settings row `name` read as an int into `value`; false without a row.
        bool settingValue(const std::string& name, int& value);
        /// The rate-prompt rule of the hubs: while the player is still eligible (and, with `needsStoreRating`,
        /// the store's rating page is available) and has finished more levels in all than the stored threshold
        /// (or exactly as many, with `promptAtThreshold`), the threshold moves ten finished levels on and the
        /// answer is true: the prompt is due.
        bool takeRatePromptTurn(bool needsStoreRating, bool promptAtThreshold);
        /// A texture a HubInfo row names, by full path or by name under the textures folder, as the name under
        /// that folder that the copy helpers of ScreenSettings want.
        std::string textureName(const std::string& texture);
        /// The storyline whose packs the page of a HubInfo row (its `Storyline`) leads to: the page of the third
        /// storyline has a value of its own (1199), since the main hub reads 1002 as its shorts page.
        int storylineOfPage(int hubStoryline);
        /// Before the first pack opens from a hub: remembers its social album name and asks the platform for
        /// the album's likes (nothing when the pack has no row).
        void requestFirstPackLikes();
    }
}
