// Building the first-generation level select: enter, the layout, the header and the level list with its
// calendar gifts and their particle bursts. The frame, the tooltips, the buttons and the share messages are in
// Screen_LevelSelectInput.cpp.
#include <Pondle/Screens/Screen_LevelSelect.h>

#include <cmath>
#include <cstdlib>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Particles/ParticleSet.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/LevelButtons.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Vector2;

namespace Pondle
{
    // The order matters: enter loads the textures in this order, and a particle's mTextureIndex is
    // a position in the result. _burst picks positions 2 to 5, the four gift pictures, so a
    // texture put in or taken out before them shifts what a burst shows.
    const char* const Screen_LevelSelect::PARTICLE_TEXTURES[6] = {
        "/Pondle/Textures/Bubble_0.png",
        "/Pondle/Textures/Bubble_1.png",
        "/Pondle/Textures/gift_particle_yellow_01.png",
        "/Pondle/Textures/gift_particle_yellow_02.png",
        "/Pondle/Textures/gift_particle_purple_01.png",
        "/Pondle/Textures/gift_particle_purple_02.png"};

    namespace
    {
        const float kDegreesToRadians = 0.017453292f;
        const int kStorylinePondle = 1000;
        const int kStorylineVexo = 1002;
    }

    Screen_LevelSelect::Screen_LevelSelect()
        : RWScreen(ST_LEVEL_SELECT), Kelvane::MessageReceiver(16), mList(*mWidgetManager, W_LOOK_LOCKED),
          mToolTip(W_TOOLTIP, *mWidgetManager, mTimeline), mShare(*mWidgetManager, false), mBackKeyHandled(false)
    {
        // The listener keeps a plain pointer to this screen. It connects the opening of a gift to
        // _burst, which places its particles around the button it is handed.
        mList.gifts().setOpenListener([this](int index, Kelvane::Widget* button) { _burst(index, button); });
    }

    Screen_LevelSelect::~Screen_LevelSelect() = default;

    void Screen_LevelSelect::enter()
    {
        // This comes before _buildUI, whose callback loads the level list, so the first level has
        // been dealt with by the time the rows are dressed.
        LevelList::unlockFirstLevel(GameSettings::currentLevelPackName);
        mParticles.reset(new Kelvane::ParticleSet(PARTICLE_COUNT));
        for (const char* texture : PARTICLE_TEXTURES)
            mParticleTextures.push_back(Kelvane::TextureManager::getManager()->getTexture(texture));
        _buildUI();
    }

    void Screen_LevelSelect::_buildUI()
    {
        mLayoutPath = LevelList::packLayoutPath("LevelSelectXML", GameSettings::currentLevelPackName, DEFAULT_LAYOUT);
        // What needs the widgets waits for the callback. Code placed after this call can't count
        // on the layout being there.
        Kelvane::WidgetHelper::loadWidgetsXML(mLayoutPath, mWidgetManager,
                                              Kelvane::CreateMemberCallbackPtr(*this, &Screen_LevelSelect::_finishedLoadingWidgets));
    }

    void Screen_LevelSelect::_finishedLoadingWidgets(void* result)
    {
        // A missing result or one other than LR_Built leaves the screen without texts, level list
        // and music.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        const std::string& pack = GameSettings::currentLevelPackName;
        const int stars = GameSettings::getStarCountForChapter(pack);
        const int total = GameSettings::getTotalStarCountForChapter(pack);
        if (auto* counter = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_STARS)))
            counter->setText(std::to_string(stars) + "/" + std::to_string(total));
        if (stars == total)
            TriStarShare::requestAvailability();
        auto* title = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_TITLE));
        if (title)
            title->setText(GameSettings::getChapterTitle(pack));
        if (auto* shortTitle = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_SHORT_TITLE)))
            shortTitle->setText(GameSettings::getChapterTitleShort(pack));
        mShare.setPackTitle(Kelvane::TextManager::getString(pack + "_TITLE"));
        if (title)
            mToolTip.takeTextScaleFrom(*title);
        _loadLevelList();
        // The template is hidden after the list is loaded, since _dressPlayable still looks it up
        // and turns it while the rows are built.
        if (Kelvane::Widget* badge = mWidgetManager->getWidget(LevelButtons::BADGE_TEMPLATE))
            badge->setVisible(false);
        // Storyline 1001 has music group 3; every other storyline gets group 2.
        Kelvane::SoundManager::getInstancePtr()->playMusicFromGroup(GameSettings::currentStoryline == 1001 ? 3 : 2, false);
    }

    void Screen_LevelSelect::_loadLevelList()
    {
        // The row state is dropped here: the look of a playable row follows from its number and
        // its stars alone.
        const int rows = mList.load([this](int row, const LevelListRow& info, LevelRowState, Kelvane::Widget_PushButton& button) {
            _dressPlayable(row, info, button);
        });
        if (GameSettings::currentLevelPackName.empty())
            return;
        // Hides the buttons the layout has beyond the pack's rows. With 12 rows the first one
        // hidden is FIRST_BUTTON_ID + 12. Ids that the layout lacks are skipped.
        for (int id = LevelList::FIRST_BUTTON_ID + rows; id < LevelList::FIRST_BUTTON_ID + LevelList::MAX_BUTTONS; ++id)
            if (Kelvane::Widget* unused = mWidgetManager->getWidget(id))
                unused->setVisible(false);
    }

    // Each parity has four look widgets with consecutive ids, one for each star count from 0 to 3.
    // Row 4 with 2 stars gives W_LOOK_EVEN + 2; row 5 with a count outside 0 to 3 gives plain
    // W_LOOK_ODD.
    int Screen_LevelSelect::playableLook(int row, int stars)
    {
        return (row % 2 == 0 ? W_LOOK_EVEN : W_LOOK_ODD) + (stars >= 0 && stars <= 3 ? stars : 0);
    }

    void Screen_LevelSelect::_dressPlayable(int row, const LevelListRow& info, Kelvane::Widget_PushButton& button)
    {
        const Kelvane::Language language = Kelvane::TextManager::mCurrentLanguage;
        if (language == Kelvane::CHINESE_SIMPLIFIED || language == Kelvane::CHINESE_TRADITIONAL)
        {
            // The padding follows the button's scaled height, so a button 100 high gets 65. The
            // font is resized afterwards because it has to fit the new padding.
            button.mEdgePadding.y = LevelButtons::scaledSize(button).y * 0.65f;
            button._resizeFont();
        }
        LevelButtons::showNumber(button, row);
        LevelButtons::applyLook(button, *mWidgetManager, playableLook(row, info.stars));
        button.mHilightColor = Kelvane::Color(255, 255, 255, 255);
        // The angle goes on the shared template, before addBadge runs for this row. It is a fixed
        // value, so setting it again for each row does not add up.
        if (GameSettings::currentStoryline == kStorylineVexo)
            if (Kelvane::Widget* badge = mWidgetManager->getWidget(LevelButtons::BADGE_TEMPLATE))
                badge->setRotation(15.0f);
        LevelButtons::addBadge(*mWidgetManager, button, row, info.collectible,
                               GameSettings::currentStoryline == kStorylinePondle);
    }

    // Sends 6 to 8 particles out in an even ring around a point a quarter of a button's height
    // above the button's position. The ring starts at a random angle.
    void Screen_LevelSelect::_burst(int, Kelvane::Widget* button)
    {
        const Vector2 p = button->getWorldPosition2D();
        const Vector2 origin(p.x, p.y - 0.25f * mList.buttonSize().y);
        const int count = std::rand() % 3 + 6;
        const float start = float(std::rand() % 361);
        const float screenWidth = Kelvane::ScreenCoord::sScreenSize.x;
        for (int j = 0; j < count; ++j)
        {
            const int r = std::rand();
            // A negative index means no particle could be taken. That one is left out and the
            // others keep their places in the ring.
            const int index = mParticles->takeParticle();
            if (index < 0)
                continue;
            Kelvane::Particle& particle = mParticles->mParticles[size_t(index)];
            // With 8 particles and a start of 90 degrees, particle 2 flies at 2 / 8 * 360 + 90 =
            // 180 degrees.
            const float angle = (float(j) / float(count) * 360.0f + start) * kDegreesToRadians;
            // Odd particles get half the step, which makes two rings of different speed: on a
            // screen 1000 wide the steps are 10 and 5.
            const float step = screenWidth * 0.01f * (j % 2 ? 0.5f : 1.0f);
            particle.mPosition = origin;
            // The outward motion lies in the gap between the previous and the current position, as
            // mVelocity is set to zero. A previous position equal to the origin would leave the
            // particle with gravity alone.
            particle.mPreviousPosition = origin - Vector2(std::cos(angle), std::sin(angle)) * step;
            particle.mVelocity = particle.mAcceleration = Vector2(0.0f, 0.0f);
            particle.mSize = particle.mStartSize = particle.mGrowToSize = Vector2(mList.buttonSize().x / 3.0f, mList.buttonSize().x / 3.0f);
            particle.mMass = particle.mInverseMass = 1.0f;
            particle.mLifetime = particle.mTotalLifetime = 1.5f;
            particle.mFadeOutTime = 0.5f;
            particle.mAngle = particle.mOmega = 0.0f;
            // _updateParticles pulls down the particles that have mGravity set, so without it a
            // particle would fly on straight.
            particle.mGravity = particle.mUserFlag = true;
            particle.mTextureIndex = r % 4 + 2;
        }
    }

    void Screen_LevelSelect::_updateParticles(float dt)
    {
        mParticles->updateParticles(dt);
        // The step clears the acceleration, so this acts as gravity in the next one (points per second squared).
        for (int i = 0; i <= mParticles->mHighestIndex && i < int(mParticles->mParticles.size()); ++i)
        {
            // mHighestIndex is itself a valid index, hence the <= in the loop; the size test keeps
            // the access inside the vector.
            Kelvane::Particle& particle = mParticles->mParticles[size_t(i)];
            if (particle.mAlive && particle.mGravity)
                particle.mAcceleration.y += 32.0f;
        }
    }
}
