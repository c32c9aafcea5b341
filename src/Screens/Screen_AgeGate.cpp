/*
 * Asks for the player's age on a number wheel and stores it in the save data. Once the layout has
 * loaded, the stored age fills the label and a wheel is built over a placeholder widget. Wheel
 * changes go through _onAgeChange, which keeps mChosenAge, the label and the confirm button in
 * step. Confirming saves the age, broadcasts a request to apply it, and then leaves. In boot mode
 * the back button is hidden and confirming leads to the main menu.
 */
#include <Pondle/Screens/Screen_AgeGate.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/LayeredDrawing.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Widgets/Widget_NumberSpinner.h>

using Kelvane::Vector2;

namespace Pondle
{
    const char* const Screen_AgeGate::LAYOUT_PATH = "/Pondle/Data/SN_AgeGate.xml";

    namespace
    {
        // These ids must match the layout file, except AGE_WHEEL, which is given to the wheel made
        // in _buildWheel.
        enum AgeGateWidget
        {
            BACK_BUTTON = 10,
            AGE_WHEEL = 21,
            AGE_LABEL = 22,
            CONFIRM_BUTTON = 23,
            WHEEL_PLACE = 220
        };
    }

    Screen_AgeGate::Screen_AgeGate()
        : RWScreen(ST_AGE_GATE), Kelvane::MessageReceiver(Kelvane::MC_Game), mBootMode(false), mChosenAge(-1),
          mAgeLabel(nullptr), mAgeWheel(nullptr)
    {
    }

    void Screen_AgeGate::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        // Only the presence of the key counts; its value is not read.
        mBootMode = properties.keyExists("BootSet");
    }

    void Screen_AgeGate::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView("screen_agegate"));
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_AgeGate::_finishedLoadingWidgets));
    }

    void Screen_AgeGate::_finishedLoadingWidgets(void* result)
    {
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s did not load\n", LAYOUT_PATH);
            return;
        }
        if (mBootMode)
            if (Kelvane::Widget* back = mWidgetManager->getWidget(BACK_BUTTON))
                back->setVisible(false);
        mAgeLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(AGE_LABEL));
        // Zero stands for no stored age: the label then asks for one and the confirm button is
        // disabled.
        const int storedAge = SaveKeys::getEventValue(PondleConstants::PDE_EDOB, 0);
        // Needs mAgeLabel, so it comes after the lookup above. It also sets mChosenAge, so a
        // stored age can be confirmed without touching the wheel.
        _onAgeChange(storedAge);
        _buildWheel(storedAge);
    }

    // Builds the wheel at the position and size of the WHEEL_PLACE widget, so the layout decides
    // where it goes. Without that widget there is no wheel, and the age stays as stored.
    void Screen_AgeGate::_buildWheel(int storedAge)
    {
        Kelvane::Widget* place = mWidgetManager->getWidget(WHEEL_PLACE);
        if (!place)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s has no wheel place (%d)\n", LAYOUT_PATH,
                                    WHEEL_PLACE);
            return;
        }
        // The base size is unscaled, so the world scale is applied to get the size on screen.
        const Vector2 size = place->mBaseSize * place->getWorldScale2D();
        mAgeWheel = new Widget_NumberSpinner(AGE_WHEEL, place->getWorldPosition2D(), size);
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        mAgeWheel->mFrameTexture = textures->getTexture("/Pondle/Textures/spinner_frame.webp");
        mAgeWheel->mCellTexture = textures->getTexture("/Pondle/Textures/spinner_cell.webp");
        mAgeWheel->setLayer(2);
        mAgeWheel->setPadding(0.09f, 0.03f);
        mAgeWheel->setSelection(storedAge);
        mAgeWheel->mDigitHeight = 0.7f;
        // A slight lift of the cells and digits within the frame's window, as a share of the height so it holds
        // at any screen size.
        mAgeWheel->mVerticalOffset = size.y * -0.027f;
        // The wheel draws its digits straight from the font's texture. Only the first page is
        // handed over, so all ten digits have to be on it. Without the font, the wheel is added
        // with no digit images set here.
        if (Kelvane::BitmapFont* font = Kelvane::FontManager::getInstancePtr()->getFont("normal"))
        {
            if (!font->mPageTextures.empty())
                mAgeWheel->mDigitTexture = font->mPageTextures.front();
            const std::string digits = "0123456789";
            for (unsigned i = 0; i < digits.size(); ++i)
            {
                unsigned position = i;
                const Kelvane::BitmapFont::GlyphInfo& glyph = font->getGlyph(position, digits);
                // The last argument is the glyph's width divided by its height: 30 by 60 gives
                // 0.5. A glyph with no height gives 0 instead of dividing by zero.
                mAgeWheel->setNumberRect(static_cast<int>(i), glyph.uvRect,
                                         glyph.size.y > 0.0f ? glyph.size.x / glyph.size.y : 0.0f);
            }
        }
        mWidgetManager->addWidget(mAgeWheel, 2);
    }

    // The one place where the chosen age changes after construction. An age of 0 shows the
    // SELECT_AGE text and disables confirm; 12 shows "12" and enables it.
    void Screen_AgeGate::_onAgeChange(int age)
    {
        if (mAgeLabel)
            mAgeLabel->setText(age < 1 ? Kelvane::TextManager::getString("SELECT_AGE") : std::to_string(age));
        mChosenAge = age;
        if (Kelvane::Widget* confirm = mWidgetManager->getWidget(CONFIRM_BUTTON))
            confirm->setEnabled(mChosenAge > 0);
    }

    void Screen_AgeGate::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        switch (widgetId)
        {
        case AGE_WHEEL:
            _onAgeChange(static_cast<int>(ret.valInt));
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(WHEEL_SOUND_GROUP, 1.0f, 1.0f);
            break;
        case CONFIRM_BUTTON:
            _confirm();
            break;
        case BACK_BUTTON:
            backKeyPressed();
            break;
        default:
            break;
        }
    }

    void Screen_AgeGate::_confirm()
    {
        // Repeats the condition that enables the button, so no age below 1 is ever written from
        // here.
        if (mChosenAge < 1)
            return;
        // A save database without the row still stores the age, so the gate is not asked again next start.
        if (!SaveKeys::hasEvent(PondleConstants::PDE_EDOB))
            Kelvane::DatabaseManager::insertEntry(PondleGame::SAVE_DATABASE_KEY, "PlayerData",
                                                  "EventName, EventValue, EventStringValue",
                                                  "'EDOB', " + std::to_string(mChosenAge) + ", ''");
        else
            SaveKeys::setEventValue(PondleConstants::PDE_EDOB, mChosenAge);
        // Sent after the age is stored, so a receiver that reads the save data finds the new
        // value.
        broadcastMessage(MID_RequestApplyAgeGate);
        // Boot mode cannot leave through backKeyPressed, which in that mode only broadcasts a
        // message and returns.
        if (mBootMode)
            ScreenSettings::goMainMenu(true);
        else
            backKeyPressed();
    }

    void Screen_AgeGate::backKeyPressed()
    {
        if (mLeaving)
            return;
        // At boot there is no earlier screen to go back to, so the press is passed on as a
        // message. mLeaving stays false, and a later press is therefore broadcast again.
        if (mBootMode)
        {
            broadcastMessage(MID_BackKeyOnRootScreen);
            return;
        }
        mLeaving = true;
    }

    void Screen_AgeGate::update(float dt, bool)
    {
        mWidgetManager->update(dt);
    }

    void Screen_AgeGate::draw(int layer)
    {
        // Layer 0 draws nothing; the widgets appear on the other layers, after the screen pass has
        // been started.
        if (layer == 0)
            return;
        _startScreenPass();
        drawMultipliedLayers(mSpriteBatch, *mWidgetManager);
    }
}
