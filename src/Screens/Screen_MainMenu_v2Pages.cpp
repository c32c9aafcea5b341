// The hub's page builders: each page is made of copies of the layout's hidden templates, placed relative to the
// page group, so every page repeats the same arrangement one page width further on.
#include <Pondle/Screens/Screen_MainMenu_v2.h>

#include <algorithm>
#include <cctype>

#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/SkeletalAnimation/SkeletonActorManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/HubQueries.h>
#include <Pondle/Screens/ScreenSettings.h>

namespace Pondle
{
    namespace
    {
        const char* const kTextureFolder = "/Pondle/Textures/";
        // Together with the actor id, this name is how a later visit finds the actor made by an
        // earlier one.
        const char* const kActorChannel = "mainmenu";
        const float kPictureStep = -0.0007f; // screen widths per page index

        struct Character
        {
            int storyline;
            const char* actorId;
            const char* skeleton;
            const char* description;
        };
        // Rows are picked by position, the first for Pondle and the second for Tarbo, so their
        // order must not change.
        const Character kCharacters[] = {
            {1000, "pondle00", "/Pondle/Skeletons/PNLHome00_pn_model00.skeleton",
             "/Pondle/Animations/PNLHome00_PNLHome00.xml"},
            {1001, "tarbo00", "/Pondle/Skeletons/TBOHome00_HOME_Tarbo_Main-P.skeleton",
             "/Pondle/Animations/TBOHome00_TBOHome00.xml"},
        };

        float screenWidth()
        {
            return Kelvane::ScreenCoord::sScreenSize.x;
        }

        std::string lowered(std::string text)
        {
            // The character is taken as unsigned because tolower is undefined for negative values
            // other than EOF, which bytes outside ASCII can produce where char is signed.
            std::transform(text.begin(), text.end(), text.begin(),
                           [](unsigned char c) { return char(std::tolower(c)); });
            return text;
        }
    }

    // The widget goes to the manager, where the other methods find it by id, and to the group,
    // which ties it to its page. Null is accepted, so a copy that could not be made simply leaves
    // a gap on the page.
    void Screen_MainMenu_v2::_addToPage(Kelvane::Widget* widget, int priority, Kelvane::Widget_Group& group)
    {
        if (!widget)
            return;
        mWidgetManager->addWidget(widget, priority);
        group.addWidget(widget);
    }

    // Builds a story page from a picture, a character, a tap area and a play button. Most ids are
    // a base plus idx, so two pages must not share an idx; the tap area's id comes from the
    // storyline number instead.
    void Screen_MainMenu_v2::_createUIStorySubscreen(Kelvane::Widget_Group& group, SubscreenIdentifier id,
                                                     const std::string& titleTexture, const std::string& frameTexture,
                                                     int idx)
    {
        const std::string lang = lowered(Kelvane::TextManager::getISOCodeForCurrentLanguage());
        const std::string title = HubQueries::textureName(titleTexture);
        const size_t dot = title.rfind('.');
        // English needs no lookup. For other languages the page goes on with the title it has, and
        // a translated one replaces it only if its file is found.
        if (lang != "en" && !title.empty() && dot != std::string::npos)
        {
            // These values come back with the answer and tell the callback which page's title to
            // change, since several pages can have a request open.
            Kelvane::PropertyList request;
            request.setValueForKey("loc_texture", Kelvane::Property(1));
            request.setValueForKey("storyLine", Kelvane::Property(int(id)));
            // The language goes before the last dot: "title.webp" in French is looked up as
            // "title_fr.webp" in the texture folder.
            Kelvane::FileManager::getInstancePtr()->fileExists(
                kTextureFolder + title.substr(0, dot) + "_" + lang + title.substr(dot),
                Kelvane::CreateMemberCallbackPtr(*this, &Screen_MainMenu_v2::_logoTextureExistsCallback), request,
                Kelvane::FileManager::PP_PlatformSpecific);
        }

        auto* pictureTemplate = static_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(751));
        Kelvane::Widget_Label* picture = ScreenSettings::copyAndFormatLabel(
            pictureTemplate, 752 + idx, 0, Kelvane::Vector2(), "", HubQueries::textureName(frameTexture), false, true, false);
        // The picture's offset goes by the page's place; the third storyline's ids go by its number, far past it.
        const int place = id == SUBSCREEN_STORY_EXTRA ? 2 : idx;
        // Each page's picture moves slightly further left than the one before. On a width of 1000,
        // place 0 gives -0.7 and place 2 gives -2.1.
        if (picture)
            picture->applyPositionOffset2D(Kelvane::Vector2(float(place + 1) * kPictureStep * screenWidth(), 0.0f));
        _addToPage(picture, 2, group);

        Kelvane::Widget* anchor = mWidgetManager->getWidget(701);
        // An id that is already taken means the character exists, so building the page again does
        // not add a second one.
        if (anchor && !mWidgetManager->getWidget(1101 + idx))
        {
            const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
            // The offsets are fractions of the screen, turned into units below by its width and
            // height. A page without an actor puts its widget exactly on the anchor.
            const Kelvane::Vector2 offset = id == SUBSCREEN_TARBO ? TARBO_OFFSET : PONDLE_OFFSET;
            const bool withActor = id == SUBSCREEN_PONDLE || id == SUBSCREEN_TARBO;
            const Kelvane::Vector2 position =
                anchor->getLocalPosition2D() +
                (withActor ? Kelvane::Vector2(size.x * offset.x, size.y * offset.y) : Kelvane::Vector2());
            // Made even for a page without an actor, so code that finds this widget must still
            // check its mActor.
            auto* character = new Kelvane::Widget_Animation(1101 + idx, position, Kelvane::Vector2(1.0f, 1.0f));
            if (withActor)
            {
                const Character& files = kCharacters[id == SUBSCREEN_TARBO ? 1 : 0];
                character->setIdleAnimationOrGroup("Group_Idle");
                character->setTappedAnimationOrGroup("Group_Tapped");
                // The actors outlive the hub, so later visits show them without reading their files again.
                Kelvane::SkeletonActor* actor = Kelvane::SkeletonActorManager::getInstancePtr()->getSkeletonActorWithID(
                    kActorChannel, files.actorId, Kelvane::SkeletonActorManager::CCB_ReturnExisting,
                    Kelvane::SkeletonActorManager::CB_Append);
                character->setSkeletonActor(actor);
                // An actor kept from an earlier visit has its files loaded and only needs
                // starting; one not ready yet loads them here. If no actor was returned, the
                // widget stays empty.
                if (actor && actor->mDescriptionLoaded && actor->mSkeletonInitialised)
                    character->initActor();
                else if (actor)
                {
                    // Only Pondle has a special first-load scene; Tarbo uses the normal one even
                    // then.
                    const std::string scene =
                        id == SUBSCREEN_PONDLE && mFirstLoad ? "MainMenuFirstLoad" : "MainMenu";
                    character->loadSkeletonActor(files.skeleton, files.description, scene, "", scene);
                }
                // Doubles the size and flips the skeleton vertically, which only Tarbo's needs.
                if (id == SUBSCREEN_TARBO)
                    character->setSkeletonScale(Kelvane::Vector2(2.0f, -2.0f));
            }
            // The anchor's layer decides where the character sits among the draw ranges of the
            // hub's frame.
            character->setLayer(anchor->getLayer());
            _addToPage(character, 2, group);
        }

        auto* tapTemplate = static_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(151));
        // Storyline 1000 gives id 1152, inside the range that handleFocus treats as page
        // background, so touching it makes no click and marks the start of a drag. Template 151
        // must exist, because the copy is used without a check.
        Kelvane::Widget_PushButton* tapArea =
            ScreenSettings::copyAndFormatButton(tapTemplate, int(id) + 152, Kelvane::Vector2(), "", "");
        // The template is hidden, so the copy is switched on explicitly.
        tapArea->setVisible(true);
        _addToPage(tapArea, 6, group);

        _createButtons(BT_PLAY, idx, &group);
    }

    // Receives the answer to the lookup made in _createUIStorySubscreen. If the file does not
    // exist, the title keeps the texture it already has.
    void Screen_MainMenu_v2::_logoTextureExistsCallback(void* result)
    {
        auto* answer = static_cast<Kelvane::FileManager::FileExistsCallbackParameters*>(result);
        // The user data is tested for null before its key is looked up, and the marker key shows
        // that the answer belongs to a title request.
        if (!answer->exists || !answer->userData || !answer->userData->keyExists("loc_texture"))
            return;
        const int storyline = (*answer->userData)["storyLine"].asInt();
        // Storyline 1000 leads to title widget 102 and 1001 to 103. A title that is not there is
        // passed over.
        if (Kelvane::Widget* title = mWidgetManager->getWidget(storyline - 898))
            title->setTexture(0, Kelvane::TextureManager::getManager()->getTexture(answer->path));
    }

    void Screen_MainMenu_v2::_createButtons(ButtonTypes type, int idx, Kelvane::Widget_Group* group)
    {
        // Only story pages get a button here. The shorts and cross-promotion builders call this
        // too, but their types add nothing; they make their own buttons.
        if (type != BT_PLAY)
            return;
        auto* playTemplate = static_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(1016));
        // The copy's id is 302 plus the page's idx, so idx 0 and 1 give 302 and 303.
        _addToPage(ScreenSettings::copyAndFormatButton(playTemplate, 302 + idx, Kelvane::Vector2(), "", ""), 1, *group);
    }

    void Screen_MainMenu_v2::_createShortsSubscreen(Kelvane::Widget_Group& group, int index, const std::string& link)
    {
        _createButtons(BT_SHORTS, index, &group);
        mShortsLink = link;
        // The casts are unchecked, so each id passed to these helpers must belong to a widget of
        // that type.
        auto label = [this](int id) { return static_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(id)); };
        auto button = [this](int id) { return static_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(id)); };
        const Kelvane::Vector2 none;

        Kelvane::Widget_Label* billboard =
            ScreenSettings::copyAndFormatLabel(label(4300), 4350, 0, none, "", "MM_shortsbillboard.webp", false, true, false);
        _addToPage(billboard, 2, group);
        // In SQLite, TOTAL gives 0 for an empty table where SUM would give NULL, so no levels
        // simply means no banner.
        const int newLevels = Kelvane::DatabaseManager::sumColAsInt(PondleGame::SAVE_DATABASE_KEY,
                                                                    "SELECT TOTAL(IsNew) FROM InspiredByLevelInfo");
        if (newLevels > 0)
        {
            Kelvane::Widget_Label* banner = ScreenSettings::copyAndFormatLabel(
                label(4300), 4359, 0, none, "", "MM_shortsbillboard_banner.webp", false, true, false);
            // Banner and billboard are copies of the same template, so the banner is raised one
            // layer to lie on top.
            if (banner && billboard)
                banner->setLayer(billboard->getLayer() + 1);
            _addToPage(banner, 3, group);
            Kelvane::Widget_Label* isNew = ScreenSettings::copyAndFormatLabel(
                label(4306), 4360, 0, none, Kelvane::TextManager::getString("NEW"), "", true, false, false);
            if (isNew)
                isNew->setVisible(true);
            _addToPage(isNew, 3, group);
        }
        _addToPage(ScreenSettings::copyAndFormatButton(button(4302), 4355, none, "MM_PondleShort_TitleCard.webp",
                                                       "MM_PondleShort_TitleCard.webp"),
                   2, group);
        // The title depends on the locale: inspired levels in the USA, the invitation to watch
        // elsewhere.
        Kelvane::Widget_Label* title = ScreenSettings::copyAndFormatLabel(
            label(4305), 4358, 0, none,
            Kelvane::TextManager::getString(GameSettings::localeIsUSA ? "LOTW_INSPIRED_LEVELS_TITLE" : "SHORTS_PROMO_WATCH"),
            "MM_shortstitle.webp", false, true, false);
        _addToPage(title, 2, group);
        if (title)
            ScreenSettings::wrapTextInLabel(title, 0.75f);
        Kelvane::Widget_PushButton* action = ScreenSettings::copyAndFormatButton(button(4307), 4361, none, "", "");
        // The button is created in all locales, so its id can be looked up, but it is shown only
        // in the USA.
        action->setVisible(GameSettings::localeIsUSA);
        _addToPage(action, 2, group);
        Kelvane::Widget_Label* picture =
            ScreenSettings::copyAndFormatLabel(label(751), 4352, 0, none, "", "MM_5_shortsScreen.webp", false, true, false);
        // Uses the same shift as the story pictures, so this page continues their row: index 3 on
        // a width of 1000 gives -2.8.
        if (picture)
            picture->applyPositionOffset2D(Kelvane::Vector2(float(index + 1) * kPictureStep * screenWidth(), 0.0f));
        _addToPage(picture, 2, group);
        // Hidden once their copies are made, so template and copy do not show together. Template
        // 751 is not in the list because other pages copy it too; the cross-promotion builder
        // hides it.
        for (int id : {4302, 4300, 4305, 4307})
            mWidgetManager->getWidget(id)->setVisible(false);
    }

    // Builds the promotion page and the end cap that closes the row of pictures to its right.
    void Screen_MainMenu_v2::_createCrossPromotionSubscreen(Kelvane::Widget_Group& group, int index,
                                                            const std::string& link)
    {
        _createButtons(BT_CROSS_PROMOTION, index, &group);
        mCrossPromotionLink = link;
        auto label = [this](int id) { return static_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(id)); };
        const Kelvane::Vector2 none;
        const float step = kPictureStep * screenWidth();

        _addToPage(ScreenSettings::copyAndFormatLabel(label(4301), 4351, 0, none, "", "MM_crossSell_pole.webp", false,
                                                      true, false),
                   2, group);
        _addToPage(ScreenSettings::copyAndFormatButton(static_cast<Kelvane::Widget_PushButton*>(
                                                           mWidgetManager->getWidget(4303)),
                                                       4356, none, "MM_CrossSell_Gullo.webp", "MM_CrossSell_Gullo.webp"),
                   2, group);
        Kelvane::Widget_Label* text = label(4304);
        // The copy takes its wording from the template itself, so template 4304 must exist and
        // hold its text before this runs.
        _addToPage(ScreenSettings::copyAndFormatLabel(text, 4357, 0, none, text->mText, "", true, false, false), 2,
                   group);
        Kelvane::Widget_Label* picture =
            ScreenSettings::copyAndFormatLabel(label(751), 4353, 0, none, "", "MM_6_crossSell.webp", false, true, false);
        Kelvane::Widget_Label* endCap =
            ScreenSettings::copyAndFormatLabel(label(751), 4354, 0, none, "", "MM_7_endCap.webp", false, true, false);
        if (picture)
            picture->applyPositionOffset2D(Kelvane::Vector2(float(index + 1) * step, 0.0f));
        // The end cap is placed by the picture's width, so without a picture it is added
        // unshifted.
        if (endCap && picture)
        {
            // Both come from the same template and start at the same spot; this moves the end cap
            // right by the picture's width on screen.
            endCap->applyPositionOffset2D(Kelvane::Vector2(picture->getSize().x * picture->getWorldScale2D().x, 0.0f));
            // The end cap counts as the next page in the row. With index 4 on a width of 1000, the
            // picture shifts by -3.5 and the end cap by a further -4.2.
            endCap->applyPositionOffset2D(Kelvane::Vector2(float(index + 2) * step, 0.0f));
        }
        _addToPage(picture, 2, group);
        _addToPage(endCap, 2, group);
        for (int id : {4301, 4303, 751, 4304})
            mWidgetManager->getWidget(id)->setVisible(false);
    }

    // Adds no widgets, but hides three that the layout may hold. Two of them, 3501 and 3502, are
    // the button and label handled by _lotwButtonTouch.
    void Screen_MainMenu_v2::_buildLOWScreen()
    {
        for (int id : {3401, 3501, 3502})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
    }

    void Screen_MainMenu_v2::_setGameLogoForLanguage()
    {
        std::string code = Kelvane::TextManager::getISOCodeForCurrentLanguage();
        // These three languages share the English logo. Any other code goes into the file name as
        // it is, so "fr" needs PQX_Logo_fr.webp in the texture folder.
        if (code == "es" || code == "ja" || code == "pt")
            code = "en";
        // Widget 101 is also the one that _updateLogoScroll shrinks and turns; changing its
        // texture leaves that scaling alone.
        mWidgetManager->getWidget(101)->setTexture(
            0, Kelvane::TextureManager::getManager()->getTexture(std::string(kTextureFolder) + "PQX_Logo_" + code + ".webp"));
    }

    // Keeps the label's width and changes its height so that the texture is shown in its own
    // proportions.
    void Screen_MainMenu_v2::_adjustTextureSize(Kelvane::Widget_Label* label)
    {
        Kelvane::SharedPtr<Kelvane::Texture> texture = label->getTexture(0);
        // The width is a divisor further down, so a missing or empty texture leaves the label as
        // it is.
        if (!texture || texture->getWidth() <= 0)
            return;
        const Kelvane::Vector2 base = label->mBaseSize;
        const Kelvane::Vector2 world = label->getWorldScale2D();
        const Kelvane::Vector2 local = label->getLocalScale2D();
        const float width = base.x * world.x;
        const float height = base.y * world.y;
        // The height is a divisor too; a label with no height cannot be scaled to fit.
        if (height == 0.0f)
            return;
        // The height that goes with the current width: a texture of 400 by 100 on a label 200 wide
        // gives 50.
        const float fitted = float(texture->getHeight()) * width / float(texture->getWidth());
        label->applyPositionOffset2D(Kelvane::Vector2(0.0f, (fitted - local.y) * 0.5f));
        // Scales by the ratio of wanted to present height, which also holds when parents are
        // scaled. If the label is 100 high and 50 is wanted, the local y scale is halved.
        label->setLocalScale2D(Kelvane::Vector2(local.x, local.y * fitted / height));
    }
}
