/*
 * Works out from a pack's stored flag and its storyline's stars whether it is locked, and carries
 * out what follows: marking its row as unlocked, wording the missing stars and opening the
 * dialogue. stateOf only computes, so a caller that gets `unlocking` has to call storeUnlocked for
 * the change to last.
 */
#include <Pondle/Screens/PackLocks.h>

#include <algorithm>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenSettings.h>

namespace Pondle
{
    namespace PackLocks
    {
        namespace
        {
            /// A content text with one number in it, filled without printf.
            std::string withNumber(const std::string& key, int number)
            {
                Kelvane::PropertyList values;
                // The number goes in under both keys, so a text may use either one.
                values.setValueForKey("d", Kelvane::Property(number));
                values.setValueForKey("i", Kelvane::Property(number));
                return Kelvane::StringHelper::formatString(Kelvane::TextManager::getString(key), values);
            }
        }

        State stateOf(bool unlocked, int starsRequired, bool isLevelPack, int stars)
        {
            State state;
            if (unlocked)
                return state;
            // With 30 stars required and 25 held, a level pack stays locked with 5 missing; at 30
            // it is unlocking instead. A pack of another kind stays locked at 30, with 0 missing.
            state.unlocking = isLevelPack && stars >= starsRequired;
            state.locked = !state.unlocking;
            state.starsMissing = std::max(starsRequired - stars, 0);
            return state;
        }

        void storeUnlocked(int packId)
        {
            Kelvane::DatabaseManager::updateEntry(PondleGame::SAVE_DATABASE_KEY, "LevelPackInfo", "Unlocked = 1",
                                                  "ID = ?", {Kelvane::DatabaseValue(packId)});
        }

        std::string starsNeededText(int storyline, int missing)
        {
            return withNumber(storyline == PondleConstants::ST_Vexo ? "VEXO_NUMBER_STARS" : "NUMBER_STARS", missing);
        }

        void showLockedDialogue(int missing)
        {
            Kelvane::PropertyList dialogue;
            dialogue.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString("PACK_LOCKED_HEADER")));
            dialogue.setValueForKey("Body", Kelvane::Property(withNumber("PACK_LOCKED_BODY", missing)));
            ScreenSettings::goDialogue(dialogue);
        }
    }
}
