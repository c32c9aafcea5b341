/*
 * Plays a fixed comic of eight panels through a ComicStrip and then moves on to level select. The
 * constructor turns the panel table into property lists for the strip, update() advances it and
 * new taps skip ahead. Either of these can find the strip finished, and both then call endStrip(),
 * which acts once. The strip is drawn on layer 0 and the widgets on layer 1, with the model-view
 * matrix reset in between.
 */
#include <Pondle/Screens/Screen_ComicStrip.h>

#include <GLES/gl.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_FingerCatcher.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ComicStrip.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        // One panel's set-up: a picture and its timing and camera keys (rectangles in screen fractions).
        struct PanelSpec
        {
            const char* picture;
            float duration;
            // A negative pause leaves its key out of the panel's properties, whereas 0 is still
            // passed on; the same goes for postPause.
            float prePause;
            float postPause;
            int transition; // -1 none
            // Read just when transition is 0 or more.
            float transitionLength;
            // Without this flag the start rectangle is ignored, and likewise hasEnd decides about
            // the end rectangle.
            bool hasStart;
            Kelvane::Rect start;
            bool hasEnd;
            Kelvane::Rect end;
            // With 0, neither of the shake keys is set.
            int shake;
            bool tallPicture;
        };

        // Panels are added in this order. The last three reuse one picture with different framing,
        // and where start and end are equal the view holds still.
        const PanelSpec kPanels[] = {
            {"/Pondle/Textures/Cutscene-0.png", 5, 4, 3, 1, 1.5f, true, {0, 0.5f, 1, 1}, true, {0, -0.5f, 1, 1}, 0, true},
            {"/Pondle/Textures/Cutscene-1.png", 4, -1, 2, 0, 0.5f, true, {0, 0.1f, 0.7f, 0.7f}, true, {0, 0, 1, 1}, 0, false},
            {"/Pondle/Textures/Cutscene-2.png", 3, -1, -1, -1, -1, false, {}, false, {}, 0, false},
            {"/Pondle/Textures/Cutscene-3.png", 2, -1, -1, -1, -1, false, {}, false, {}, 0, false},
            {"/Pondle/Textures/Cutscene-4.png", 3, -1, -1, 1, 1.5f, false, {}, false, {}, 2, false},
            {"/Pondle/Textures/Cutscene-5.png", 2, -1, -1, -1, -1, true, {-0.3f, -0.1f, 0.3f, 0.3f}, true,
             {-0.3f, -0.1f, 0.3f, 0.3f}, 0, false},
            {"/Pondle/Textures/Cutscene-5.png", 2, -1, -1, -1, -1, true, {-0.2f, 0.3f, 0.3f, 0.3f}, true,
             {-0.2f, 0.3f, 0.3f, 0.3f}, 0, false},
            {"/Pondle/Textures/Cutscene-5.png", 4, -1, -1, -1, -1, true, {0, 0, 0.9f, 0.9f}, false, {}, 0, false},
        };

        // Scales x and width by the screen's width, y and height by its height: {0, 0.1, 0.7, 0.7}
        // on a 640 by 960 screen becomes {0, 96, 448, 672}.
        Kelvane::Rect onScreen(const Kelvane::Rect& fraction, const Kelvane::Vector2& size)
        {
            return Kelvane::Rect(fraction.x * size.x, fraction.y * size.y, fraction.width * size.x,
                                 fraction.height * size.y);
        }

    }

    Screen_ComicStrip::Screen_ComicStrip() : RWScreen(ST_COMIC_STRIP), mStrip(new Kelvane::ComicStrip())
    {
        _addPanels();
        // The same call a tap makes, given once up front; it must follow _addPanels() so that the
        // strip has panels to work on.
        mStrip->handleTouch();
    }

    // The strip was allocated by the constructor and belongs to this screen.
    Screen_ComicStrip::~Screen_ComicStrip() { delete mStrip; }

    void Screen_ComicStrip::_addPanels()
    {
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        for (const PanelSpec& panel : kPanels)
        {
            // A fresh list for each panel, so that optional keys do not carry over from the one
            // before.
            Kelvane::PropertyList keys;
            auto set = [&keys](const char* key, const Kelvane::Property& value) { keys.setValueForKey(key, value); };
            // A picture twice the screen's height lets the view travel vertically, as in the first
            // panel, whose rectangles go from y 0.5 to -0.5.
            if (panel.tallPicture)
                set("Size", Kelvane::Property(Kelvane::Vector2(size.x, 2.0f * size.y)));
            if (panel.hasStart)
                set("StartRect", Kelvane::Property(onScreen(panel.start, size)));
            if (panel.hasEnd)
                set("EndRect", Kelvane::Property(onScreen(panel.end, size)));
            if (panel.prePause >= 0.0f)
                set("PrePause", Kelvane::Property(panel.prePause));
            set("Duration", Kelvane::Property(panel.duration));
            if (panel.postPause >= 0.0f)
                set("PostPause", Kelvane::Property(panel.postPause));
            if (panel.transition >= 0)
            {
                set("Transition", Kelvane::Property(panel.transition));
                set("TransitionLength", Kelvane::Property(panel.transitionLength));
            }
            if (panel.shake != 0)
            {
                set("CameraShake", Kelvane::Property(panel.shake));
                set("CameraShakeDelay", Kelvane::Property(0.0f));
            }
            mStrip->addPanel(textures->getTexture(panel.picture), keys);
        }
    }

    void Screen_ComicStrip::enter()
    {
        // The empty callback means that nothing further is built once the widgets have loaded.
        Kelvane::WidgetHelper::loadWidgetsXML("/Pondle/Data/SN_ComicStrip.xml", mWidgetManager,
                                              Kelvane::SharedPtr<Kelvane::Callback>());
    }

    void Screen_ComicStrip::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        // True means that the strip has run out by itself, without a tap.
        if (mStrip->update(dt))
            endStrip();
    }

    void Screen_ComicStrip::draw(int layer)
    {
        if (layer == 0)
        {
            mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            mStrip->draw(mSpriteBatch);
            // The batched sprites must be drawn before the matrix is reset, or they would lose the
            // strip's view.
            mSpriteBatch.flush();
            const Kelvane::GLDispatch& gl = Kelvane::gl();
            // Keeps a transform used for the strip from shifting what is drawn afterwards, such as
            // the widgets on layer 1.
            gl.MatrixMode(GL_MODELVIEW);
            gl.LoadIdentity();
        }
        else if (layer == 1)
        {
            _drawWidgets();
        }
    }

    void Screen_ComicStrip::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret,
                                        Kelvane::Widget* widget)
    {
        if (widgetId == W_FINGERS && ret.valInt != 0)
        {
            auto* catcher = dynamic_cast<Kelvane::Widget_FingerCatcher*>(widget);
            if (!catcher)
                return;
            // Every new finger counts as a tap, so two fingers landing in the same pass skip ahead
            // twice.
            for (const auto& entry : catcher->mCaughtFingers)
            {
                // Only a finger caught in this pass is a new tap.
                if (entry.second.age != 0)
                    continue;
                // A tap skips ahead, through a panel transition too; only a tap with no panel left ends the comic.
                if (!mStrip->handleTouch())
                    endStrip();
            }
        }
        else if (widgetId == W_RESTART)
        {
            ScreenSettings::refreshStack(Kelvane::PropertyList(), 0, true);
        }
    }

    void Screen_ComicStrip::endStrip()
    {
        // The end can be reported by update() and by several taps, even within one frame; the flag
        // keeps level select from being opened twice.
        if (mEnded)
            return;
        mEnded = true;
        ScreenSettings::goLevelSelect(Kelvane::PropertyList());
    }

    // Leaves the comic for the screen beneath it instead of going on to level select. The flag
    // lets a repeated press pass without popping a second screen.
    void Screen_ComicStrip::backKeyPressed()
    {
        if (mBackPressed)
            return;
        mBackPressed = true;
        Kelvane::ScreenManager::popScreen(true);
        Kelvane::ScreenManager::commitScreenChanges();
    }
}
