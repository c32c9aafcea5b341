// Building the first-generation pack select: the properties, the layout and one card per pack of the storyline,
// with the unlocks of this visit written to the save database. The unlock plan, the frame and the buttons are in
// Screen_WorldSelectUnlock.cpp.
#include <Pondle/Screens/Screen_WorldSelect.h>

#include <algorithm>
#include <cstdlib>
#include <sstream>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableSet.h>
#include <Kelvane/GUI/Widgets/Widget_Slider.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/PackLocks.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Vector2;

namespace Pondle
{
    // Drift of the locked art, vertical only; _buildCard gives it to locked cards that have a
    // texture of their own.
    const Vector2 Screen_WorldSelect::LOCKED_TILE_SPEED(0.0f, 0.001f);

    namespace
    {
        const char* const kTextureFolder = "/Pondle/Textures/";
        const int kStorylineVexo = 1002;

        /// The clone helpers name textures under the textures folder; the database stores full paths.
        std::string underTextures(const std::string& stored)
        {
            // "/Pondle/Textures/Packs/a.png" becomes "Packs/a.png"; a path outside the folder, or
            // an empty one, is returned as it is.
            const std::string folder = kTextureFolder;
            return stored.compare(0, folder.size(), folder) == 0 ? stored.substr(folder.size()) : stored;
        }

        template <typename T> T* widgetOf(const Kelvane::WidgetManager& manager, int id)
        {
            // Null stands both for a missing widget and for one of another type, so callers need a
            // single check.
            return dynamic_cast<T*>(manager.getWidget(id));
        }

        void takeTextScale(Kelvane::Widget_Label* label, float scale)
        {
            // Null is expected: a card that is simply locked has no title or subtitle, and one
            // shown unlocked has no locked text.
            if (!label)
                return;
            label->mBaseTextScale = label->mTextScale = scale;
            label->_setTextTopLeft();
        }
    }

    // A dolly index of -1 means that no move was asked for; planUnlock tests for that value.
    Screen_WorldSelect::Screen_WorldSelect()
        : RWScreen(ST_WORLD_SELECT), Kelvane::MessageReceiver(16), mScrollableSet(nullptr), mUnlockDelay(0.0f),
          mUnlockFade(0.0f), mDollyToPackIndex(-1), mInputBlocked(false), mGoChallenges(false), mBackKeyHandled(false)
    {
    }

    std::vector<int> Screen_WorldSelect::packTokens(const std::string& text)
    {
        std::vector<std::string> tokens;
        std::stringstream stream(text);
        std::string token;
        while (std::getline(stream, token, ' '))
            tokens.push_back(token);
        std::vector<int> values;
        // The last token is never read: it is what follows the last separator.
        for (size_t i = 0; tokens.size() > 1 && i + 1 < tokens.size(); ++i)
            values.push_back(std::atoi(tokens[i].c_str()));
        return values;
    }

    // Turns the listed numbers into (position, id) pairs, the form the rest of the screen uses.
    // With byPackIndex a value is a row's position, so 2 picks the third row; otherwise it is
    // compared with the ID column. Values that match no row are dropped, and an earlier list is
    // replaced.
    void Screen_WorldSelect::_unlockPacksFromProperty(const std::string& text, bool byPackIndex)
    {
        mUnlockPacks.clear();
        for (int value : packTokens(text))
        {
            // The query is run afresh for each value because the iterator only moves forward here.
            // Positions follow the order in which the rows arrive.
            Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY, "ID", "LevelPackInfo", "ID > 0 AND IsLevelPack");
            for (int position = 0; rows.next(); ++position)
            {
                const int id = rows.getIntAtIndex(0);
                if (byPackIndex ? position == value : id == value)
                {
                    if (!byPackIndex || id != -1)
                        mUnlockPacks.push_back({position, id});
                    break;
                }
            }
        }
    }

    // Must run before the layout finishes loading, since _finishedLoadingWidgets adds to
    // mUnlockPacks and _startUnlockPlan then reads both that list and the dolly index.
    void Screen_WorldSelect::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        if (properties.keyExists("ReloadFonts"))
            GameFonts::reloadGameFonts();
        // If both keys are present, the widget ids win and the pack indices are ignored.
        if (properties.keyExists("UnlockPacksByWidgetID"))
            _unlockPacksFromProperty(properties["UnlockPacksByWidgetID"].asString(), false);
        else if (properties.keyExists("UnlockPacksByPackIndex"))
            _unlockPacksFromProperty(properties["UnlockPacksByPackIndex"].asString(), true);
        if (properties.keyExists("DollyToPackIndex"))
            mDollyToPackIndex = properties["DollyToPackIndex"].asInt();
        if (properties.keyExists("goChallenges"))
            mGoChallenges = properties["goChallenges"].asInt() != 0;
    }

    void Screen_WorldSelect::enter()
    {
        _buildUI();
        GameSettings::lastChallengeAttempt = -1;
    }

    void Screen_WorldSelect::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(GameSettings::currentStoryline == kStorylineVexo ? VEXO_LAYOUT_PATH : LAYOUT_PATH,
                                              mWidgetManager,
                                              Kelvane::CreateMemberCallbackPtr(*this, &Screen_WorldSelect::_finishedLoadingWidgets));
    }

    // Builds the screen in a fixed order: read the pack rows, write this visit's unlocks, create
    // the cards, bring their text to common sizes, place the set and start the unlock plan. Each
    // stage uses results of the one before, and a failed load does none of it.
    void Screen_WorldSelect::_finishedLoadingWidgets(void* result)
    {
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        const auto storyline = static_cast<PondleConstants::StorylineType>(GameSettings::currentStoryline);
        const int stars = GameSettings::getStarCount(storyline);
        if (auto* counter = widgetOf<Kelvane::Widget_Label>(*mWidgetManager, W_STARS))
            counter->setText(std::to_string(stars) + "/" + std::to_string(GameSettings::getTotalStarCount(storyline)));
        ScreenSettings::setTextToSmallestScale(mWidgetManager, W_COLLECTION, 215, ScreenSettings::ANY_TEXT_WIDGET);
        if (Kelvane::Widget* debug = mWidgetManager->getWidget(W_DEBUG))
            debug->setVisible(false);

        std::vector<PackRow> packs;
        std::vector<std::pair<bool, bool>> states; // shown unlocked, unlocking
        int lastPlayed = -1;
        {
            // The reads below go by column number, 0 for ID up to 11 for SimulateUnlock, so a
            // column added in the middle of this list shifts those after it.
            Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY,
                                           "ID, PackName, Unlocked, StarsRequired, TitleText, SubtitleText, LockedText, "
                                           "MainTexture, FrameTexture, LockedTexture, IsLevelPack, SimulateUnlock",
                                           "LevelPackInfo", "Hidden = 0 AND ID >= 0 AND Storyline = ?", "",
                                           {Kelvane::DatabaseValue(GameSettings::currentStoryline)});
            // n is the pack's place among the rows shown; it becomes packIndex and the first half
            // of the pairs in mUnlockPacks.
            for (int n = 0; rows.next(); ++n)
            {
                PackRow pack;
                pack.id = rows.getIntAtIndex(0);
                pack.name = rows.getStringAtIndex(1);
                const bool stored = rows.getIntAtIndex(2) != 0;
                pack.starsRequired = rows.getIntAtIndex(3);
                pack.titleText = rows.getStringAtIndex(4);
                pack.subtitleText = rows.getStringAtIndex(5);
                pack.lockedText = rows.getStringAtIndex(6);
                pack.mainTexture = rows.getStringAtIndex(7);
                pack.frameTexture = rows.getStringAtIndex(8);
                pack.lockedTexture = rows.getStringAtIndex(9);
                const bool levelPack = rows.getIntAtIndex(10) != 0;
                const bool simulate = rows.getIntAtIndex(11) != 0;
                // Records the stored state, not the one about to be reached: _updateUnlock turns
                // unlocked on when the cross-fade ends.
                mButtonInfos[pack.id] = ButtonInfo{pack.name, n, stored, pack.starsRequired, levelPack};
                packs.push_back(pack);
                states.push_back({stored, false});
                // Rows that are not level packs keep their stored state and take no part in
                // unlocking.
                if (levelPack)
                {
                    bool unlocked = stored;
                    bool unlocking = false;
                    // A simulated unlock replays the change from locked to unlocked, so the card
                    // is first shown locked even when the database already has it unlocked.
                    if (simulate)
                    {
                        mUnlockPacks.push_back({n, pack.id});
                        unlocking = true;
                        unlocked = false;
                    }
                    // With 32 stars, a stored-locked pack that needs 30 gets unlocked = false and
                    // unlocking = true, which makes _buildCard create both faces. A simulated pack
                    // that has the stars is listed twice, so work done per entry of mUnlockPacks
                    // has to bear repeating.
                    if (!unlocked && stars >= pack.starsRequired)
                    {
                        mUnlockPacks.push_back({n, pack.id});
                        unlocking = true;
                    }
                    states.back() = {unlocked, unlocking};
                }
            }
        }
        // The writes wait until the read has finished with the table.
        for (size_t n = 0; n < packs.size(); ++n)
        {
            const PackRow& pack = packs[n];
            const ButtonInfo& info = mButtonInfos[pack.id];
            if (!info.isLevelPack)
                continue;
            if (states[n].second)
            {
                // Clearing the flag makes a simulated unlock play once.
                Kelvane::DatabaseManager::updateEntry(PondleGame::SAVE_DATABASE_KEY, "LevelPackInfo", "SimulateUnlock = 0",
                                                      "ID = ?", {Kelvane::DatabaseValue(pack.id)});
                // A pack that is only simulated and still short of stars plays the fade but keeps
                // its stored Unlocked value.
                if (stars >= pack.starsRequired)
                    Kelvane::DatabaseManager::updateEntry(PondleGame::SAVE_DATABASE_KEY, "LevelPackInfo", "Unlocked = 1",
                                                          "ID = ?", {Kelvane::DatabaseValue(pack.id)});
            }
            // Later packs overwrite earlier ones, so this ends as the last unlocked pack with at
            // least one play, or -1 if there is none. With packs 0 to 2 unlocked and plays in 0
            // and 1, the result is 1. Packs unlocking in this visit do not count, as they are
            // still shown locked.
            if (states[n].first && Kelvane::DatabaseManager::sumColAsInt(PondleGame::SAVE_DATABASE_KEY, "TimesPlayed",
                                                                         "LevelInfo", "PackName = ?",
                                                                         {Kelvane::DatabaseValue(pack.name)}) >= 1)
                lastPlayed = int(n);
        }

        // Starts far above a real text scale, so std::min takes the first label's value.
        // _buildCard lowers both through its reference parameters.
        float titleScale = 1e9f;
        float subtitleScale = 1e9f;
        mScrollableSet = widgetOf<Kelvane::Widget_ScrollableSet>(*mWidgetManager, W_SET);
        for (size_t n = 0; n < packs.size(); ++n)
            _buildCard(packs[n], stars, states[n].first, states[n].second, titleScale, subtitleScale);
        // These are the layout's patterns from which the cards were copied; they are hidden so
        // they do not appear next to the copies.
        for (int id : {W_CARD_BUTTON, W_FRAME, W_TITLE, W_SUBTITLE, W_LOCKED_TEXT, W_STARS_NEEDED, W_LOCKED_BUTTON,
                       W_SPINNER, W_ACTOR_ANCHOR, W_HIDDEN_TEMPLATE})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        // Needs its own pass, because the smallest scale is known only when all cards exist:
        // titles fitted at 0.8, 0.6 and 0.9 all end at 0.6. Locked texts share the subtitles'
        // size.
        for (const PackRow& pack : packs)
        {
            takeTextScale(widgetOf<Kelvane::Widget_Label>(*mWidgetManager, W_TITLE + pack.id), titleScale);
            takeTextScale(widgetOf<Kelvane::Widget_Label>(*mWidgetManager, W_SUBTITLE + pack.id), subtitleScale);
            takeTextScale(widgetOf<Kelvane::Widget_Label>(*mWidgetManager, W_LOCKED_TEXT + pack.id), subtitleScale);
        }
        // The steps below, including the unlock plan, all act on the set. Stopping here also means
        // that input is not blocked.
        if (!mScrollableSet)
            return;
        // Gives the starting place: a dolly in the unlock plan moves on from here, while a jump
        // sets the index again.
        mScrollableSet->setIndex(GameSettings::currentLevelPackIndex);
        if (auto* slider = widgetOf<Kelvane::Widget_Slider>(*mWidgetManager, W_SLIDER))
        {
            mScrollableSet->linkSlider(slider);
            slider->setVisible(int(packs.size()) >= PondleConstants::MIN_CHAPTERS_FOR_SCROLLBAR);
        }
        _startUnlockPlan(lastPlayed);
    }

    // Makes one card as a group of copied widgets whose ids are a base plus the pack id. A pack
    // shown unlocked puts its parts straight on the card; a locked one has a locked face; an
    // unlocking one has both faces, which _setFaceColours fades against each other. The two scales
    // are lowered to the smallest that this card's texts needed.
    void Screen_WorldSelect::_buildCard(const PackRow& pack, int stars, bool shownUnlocked, bool unlocking,
                                        float& titleScale, float& subtitleScale)
    {
        const int k = pack.id;
        // Ids are grouped in thousands, and packOfButton subtracts the base to find the pack
        // again. An id of 0 would land on the template itself, and 1000 or more would run into the
        // next group.
        if (k < 1 || k > 999)
            return;
        auto* cardTemplate = widgetOf<Kelvane::Widget_PushButton>(*mWidgetManager, W_CARD_BUTTON);
        auto* lockedTemplate = widgetOf<Kelvane::Widget_PushButton>(*mWidgetManager, W_LOCKED_BUTTON);
        const auto label = [this](int id) { return widgetOf<Kelvane::Widget_Label>(*mWidgetManager, id); };
        // Checked before anything is created, so a layout lacking one pattern yields no card
        // instead of half a card.
        if (!cardTemplate || !lockedTemplate || !label(W_FRAME) || !label(W_TITLE) || !label(W_SUBTITLE) ||
            !label(W_LOCKED_TEXT) || !label(W_STARS_NEEDED) || !label(W_SPINNER) || !label(W_ACTOR_ANCHOR))
            return;
        const Vector2 none(0.0f, 0.0f);
        auto* card = new Kelvane::Widget_Group(W_CARD + k, cardTemplate->getWorldPosition2D(), Vector2(1.0f, 1.0f));
        mWidgetManager->addWidget(card, 2);
        // A part has to be known to the manager, which finds it by id, and to its group, which
        // treats the parts as one. A null widget, from a copy that failed, is skipped.
        const auto addTo = [this](Kelvane::Widget_Group* group, Kelvane::Widget* widget, int priority) {
            if (!widget)
                return;
            mWidgetManager->addWidget(widget, priority);
            group->addWidget(widget);
        };
        Kelvane::Widget_Group* lockedFace = nullptr;
        Kelvane::Widget_Group* unlockedFace = nullptr;
        // Unlocking implies not shown unlocked, so an unlocking card passes both this test and the
        // next.
        if (!shownUnlocked)
        {
            lockedFace = new Kelvane::Widget_Group(W_LOCKED_FACE + k, card->getLocalPosition2D(), Vector2(100.0f, 100.0f));
            addTo(card, lockedFace, 2);
        }
        if (unlocking)
        {
            unlockedFace = new Kelvane::Widget_Group(W_UNLOCKED_FACE + k, card->getLocalPosition2D(), Vector2(50.0f, 50.0f));
            addTo(card, unlockedFace, 2);
        }
        if (lockedFace)
        {
            const std::string art = underTextures(pack.lockedTexture);
            Kelvane::Widget_PushButton* locked =
                ScreenSettings::copyAndFormatButton(cardTemplate, W_LOCKED_ART + k, 0, none, "", art, art, false, false);
            // Only art made for the locked state drifts; a pack that reuses its main picture keeps
            // it still.
            if (pack.mainTexture != pack.lockedTexture)
                locked->setTileAnimation(LOCKED_TILE_SPEED);
            addTo(lockedFace, locked, 3);
        }
        if (shownUnlocked || unlocking)
        {
            const std::string art = underTextures(pack.mainTexture);
            // The main art goes on the card, not on the unlocked face, so the cross-fade leaves it
            // at full strength while the locked face above it in the hierarchy fades away.
            addTo(card, ScreenSettings::copyAndFormatButton(cardTemplate, W_CARD_BUTTON + k, 0, none, "", art, art, false, false), 3);
        }
        addTo(card, ScreenSettings::copyAndFormatLabel(label(W_FRAME), W_FRAME + k, 0, none, "",
                                                       underTextures(pack.frameTexture), false, true, false), 4);
        if (shownUnlocked || unlocking)
        {
            // Only the texts wait for the fade when unlocking; without an unlocked face they
            // belong to the card and show from the start.
            Kelvane::Widget_Group* face = unlockedFace ? unlockedFace : card;
            Kelvane::Widget_Label* title =
                ScreenSettings::copyAndFormatLabel(label(W_TITLE), W_TITLE + k, 0, none, pack.titleText, "", true, false, true);
            Kelvane::Widget_Label* subtitle = ScreenSettings::copyAndFormatLabel(
                label(W_SUBTITLE), W_SUBTITLE + k, 0, none, pack.subtitleText, "", true, false, true);
            if (title)
                titleScale = std::min(titleScale, title->mTextScale);
            if (subtitle)
                subtitleScale = std::min(subtitleScale, subtitle->mTextScale);
            addTo(face, title, 5);
            addTo(face, subtitle, 5);
        }
        if (lockedFace)
        {
            Kelvane::Widget_Label* lockedText = ScreenSettings::copyAndFormatLabel(
                label(W_LOCKED_TEXT), W_LOCKED_TEXT + k, 0, none, pack.lockedText, "", true, false, true);
            // Counted with the subtitles, since both are later given the same scale.
            if (lockedText)
                subtitleScale = std::min(subtitleScale, lockedText->mTextScale);
            addTo(lockedFace, lockedText, 5);
            // Needing 30 with 18 stars gives 12. The clamp covers packs that already have enough,
            // such as one unlocking now, where the difference would be negative.
            const std::string needed =
                PackLocks::starsNeededText(GameSettings::currentStoryline, std::max(pack.starsRequired - stars, 0));
            addTo(lockedFace, ScreenSettings::copyAndFormatLabel(label(W_STARS_NEEDED), W_STARS_NEEDED + k, 0, none,
                                                                 needed, "", false, false, false), 5);
            // Has its own id range, which packOfButton maps back to this pack, so a tap on it
            // reaches _onPack like a tap on the art.
            addTo(lockedFace, ScreenSettings::copyAndFormatButton(lockedTemplate, W_LOCKED_BUTTON + k, 0, none, "", "", "",
                                                                  false, false), 2);
            Kelvane::Widget_Label* spinner =
                ScreenSettings::copyAndFormatLabel(label(W_SPINNER), W_SPINNER + k, 0, none, "", "", false, false, false);
            addTo(lockedFace, spinner, 5);
            // update turns the widgets in this list, so they must live as long as it holds them.
            mSpinningWidgets.push_back(spinner);
            addTo(lockedFace, ScreenSettings::copyAndFormatLabel(label(W_ACTOR_ANCHOR), W_ACTOR_ANCHOR + k, 0, none, "",
                                                                 "", false, false, false), 5);
        }
        // The card joins the set last, when its parts are complete.
        if (mScrollableSet)
            mScrollableSet->addGroup(card);
    }
}
