// The editor's object palette: previews of the listed object files laid out in rows, a tap handing the file
// to the editor, the vertical flick, and what the palette draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <LogCapture.h>
#include <ScreenManagerState.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Developer/DeveloperScreenLoader.h>
#include <Pondle/Screens/Editor/EditorFileService.h>
#include <Pondle/Screens/Editor/EditorLayout.h>
#include <Pondle/Screens/Editor/Screen_EditorObjectSelect.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

#include "EditorTestSupport.h"

using Kelvane::Vector2;
using Pondle::Screen_EditorObjectSelect;

namespace EditorTest
{
    namespace
    {
        // A rectangle `w` x `h` object units centred on the origin, with the given defaults.
        std::string rectangle(float w, float h, const std::string& defaults = std::string())
        {
            // Half sizes become text and the minus signs are pasted in front, so both sizes must
            // not be negative. A 20 x 8 box gets the corners (-10, -4), (10, -4), (10, 4) and
            // (-10, 4), in that order.
            const std::string x = std::to_string(w / 2.0f), y = std::to_string(h / 2.0f);
            return "<?xml version=\"1.0\"?>\n<InteractiveObject><Shapes><Shape><Point pos=\"-" + x + " -" + y +
                   "\"/><Point pos=\"" + x + " -" + y + "\"/><Point pos=\"" + x + " " + y + "\"/><Point pos=\"-" +
                   x + " " + y + "\"/></Shape></Shapes><DefaultProperties>" + defaults +
                   "</DefaultProperties></InteractiveObject>\n";
        }

        // The developer screens, and a stand-in for every other screen.
        void standInOrDeveloperScreen(void* parameters)
        {
            auto* request = static_cast<Kelvane::ScreenManager::ScreenLoaderParameters*>(parameters);
            // The real loader gets the first try, and only a request it leaves empty is filled
            // with a recorded screen. Filling it regardless would replace the palette or object
            // file editor that the tests look for.
            Pondle::DeveloperScreenLoader::screenFromName(parameters);
            if (!request->screen)
                request->screen = new RecordedScreen(request->name);
        }
    }

    TEST(EditorRowLayoutTest, RowsFillLeftToRightAndAreAsTallAsTheirTallestBox)
    {
        // The view (0, 0) 64 x 96: edges at x -32 .. 32, top at 48; 4 units of room everywhere.
        Pondle::EditorLayout::RowLayout rows(Vector2(0, 0), Vector2(64, 96), 4.0f);
        // One layout object places all the boxes, so the order of the cases matters. Corners are
        // lower left: the first two boxes have tops at 36 + 4 and 32 + 8, both 40, which is 8
        // under the view's top. The second starts at -28 + 10 + 4 = -14. The third would start at
        // 10 and end at 50, past the edge at 32, so it moves to a new row whose top, 24, is 8
        // under the bottom of the last.
        const struct
        {
            Vector2 size;
            Vector2 corner;
        } cases[] = {
            {{10, 4}, {-28, 36}},  // first row, 4 tall for now
            {{20, 8}, {-14, 32}},  // taller: the row grows, the first box stays
            {{40, 2}, {-28, 22}},  // does not fit: a new row 4 below the last
            {{70, 5}, {-28, 9}},   // wider than the view: a row of its own
            {{70, 5}, {-28, -4}},  // and again
            {{4, 1}, {-28, -13}},  // after an overwide box, a fresh row as well
        };
        for (const auto& c : cases)
        {
            // Each call moves the layout on, so it must be made exactly once per case and its
            // result kept for both checks.
            const Vector2 corner = rows.place(c.size);
            EXPECT_FLOAT_EQ(corner.x, c.corner.x) << c.size.x << " x " << c.size.y;
            EXPECT_FLOAT_EQ(corner.y, c.corner.y) << c.size.x << " x " << c.size.y;
        }
    }

    class EditorObjectSelectTest : public EditorFixture
    {
    protected:
        void SetUp() override
        {
            EditorFixture::SetUp();
            PondleTest::resetScreenManagerState();
            files.add(Screen_EditorObjectSelect::LAYOUT_PATH,
                      "<?xml version=\"1.0\"?>\n<Widgets>"
                      "<Widget type=\"WT_CANVAS\" id=\"0\" pos=\"0.5 0.5\" size=\"1 1\" layer=\"0\"/>"
                      "<Widget type=\"WT_PUSH_BUTTON\" id=\"1\" pos=\"0.1 0.04\" size=\"0.1 0.04\" layer=\"3\"/>"
                      "</Widgets>\n");
            // These two have the sizes of the first two row layout cases, so when listed as small
            // then wide they should land on the same corners, (-28, 36) and (-14, 32).
            files.add("/Pondle/Objects/wide.hs", rectangle(20, 8));
            files.add("/Pondle/Objects/small.hs", rectangle(10, 4));
            files.add("/Pondle/Objects/hidden.hs",
                      rectangle(6, 6, "<Property name=\"IgnoreInEditorObjectSelect\" value=\"1\"/>"));
        }
        void TearDown() override
        {
            // The fixture owns the editor; the manager owns what it stacked above it.
            auto& stack = Kelvane::ScreenManager::mScreenStack;
            // Takes the editor out before the manager's state is reset, so that it is left to its
            // one owner, the fixture. Nothing happens if the editor was never stacked.
            stack.erase(std::remove(stack.begin(), stack.end(), editor.get()), stack.end());
            PondleTest::resetScreenManagerState();
            Pondle::EditorFileService::uninstall();
            EditorFixture::TearDown();
        }

        /// A palette entered on the stack above the open editor.
        Screen_EditorObjectSelect& paletteOverEditor()
        {
            // The editor must be open first, since the stack below takes its pointer. The stack is
            // filled directly instead of through a queued push, so the palette has to be entered
            // by hand.
            open(levelXml({}));
            auto* palette = new Screen_EditorObjectSelect();
            Kelvane::ScreenManager::mScreenStack = {editor.get(), palette};
            palette->enter();
            return *palette;
        }

        void tapPalette(Screen_EditorObjectSelect& palette, const Vector2& world)
        {
            // Turns a world position into a screen point, flipping y because the world's runs up
            // and the screen's runs down. With the camera at (0, 0) and a 64 x 96 view, (-4, 36)
            // becomes x = 28 / 64 * 320 = 140 and y = 12 / 96 * 480 = 60.
            const Vector2 size = palette.getCameraSize(), camera = palette.getCameraPosition();
            const Vector2 point((world.x - camera.x + size.x / 2.0f) / size.x * 320.0f,
                                (camera.y + size.y / 2.0f - world.y) / size.y * 480.0f);
            // The finger goes down and up at the same point, with a frame after each, so the
            // palette sees a tap and not a drag.
            palette.touchDown(1, point);
            palette.update(1.0f / 60.0f, true);
            palette.touchUp(1, point);
            palette.update(1.0f / 60.0f, true);
        }

        std::vector<std::string> editedFiles() const
        {
            // Reads the editor's own records rather than anything in the palette, so a file found
            // here really was handed over.
            std::vector<std::string> found;
            for (const auto& data : editor->getObjects())
                found.push_back(data.fileName);
            return found;
        }
    };

    TEST_F(EditorObjectSelectTest, PreviewsSkipHiddenAndUnreadableFilesAndSitInRowsFromTheTopLeft)
    {
        Screen_EditorObjectSelect& palette = paletteOverEditor();
        EXPECT_EQ(palette.getCameraSize(), Vector2(64, 96));
        // The log is captured because the missing file is expected to be reported, not skipped
        // silently. The lambda runs the listing during the capture, and the previews stay for the
        // checks that follow.
        std::string log = PondleTest::loggedDuring([&] {
            EXPECT_TRUE(palette.messageRx(listing({"/Content/Pondle/Objects/small.hs", "/x/hidden.hs",
                                                   "/Content/Pondle/Objects/missing.hs",
                                                   "/Content/Pondle/Objects/wide.hs"})));
        });
        EXPECT_NE(log.find("invalid AABB!"), std::string::npos) << log;
        const auto& previews = palette.getPreviews();
        // Four files are listed and two remain: hidden.hs is left out by its default property and
        // missing.hs because it cannot be read. Keys are built from the file name under
        // /Pondle/Objects, whatever folder the listing gave.
        ASSERT_EQ(previews.size(), 2u);
        const Kelvane::AABB small = previews.at("/Pondle/Objects/small.hs")->mAABB;
        const Kelvane::AABB wide = previews.at("/Pondle/Objects/wide.hs")->mAABB;
        EXPECT_NEAR(small.min.x, -28.0f, 1e-4f);
        EXPECT_NEAR(small.min.y, 36.0f, 1e-4f);
        EXPECT_NEAR(wide.min.x, -14.0f, 1e-4f);
        EXPECT_NEAR(wide.min.y, 32.0f, 1e-4f);
        // Previews keep their size in object units: the 20 wide box is still 20 wide after being
        // moved into its row.
        EXPECT_NEAR(wide.max.x - wide.min.x, 20.0f, 1e-4f);

        // A second listing of the same file replaces its preview; leaving destroys them all.
        const Pondle::InteractiveObject* before = previews.at("/Pondle/Objects/wide.hs");
        // The different folder is deliberate: only the file name counts, so this replaces the
        // existing wide.hs. The old pointer is merely compared afterwards and must not be
        // followed.
        palette.messageRx(listing({"/Other/wide.hs"}));
        EXPECT_NE(previews.at("/Pondle/Objects/wide.hs"), before);
        // Other message kinds must be reported as not handled, here the request for a list as
        // opposed to the list itself.
        EXPECT_FALSE(palette.messageRx(Kelvane::Message(16, Pondle::MID_RequestFileList)));
        palette.exit();
        EXPECT_TRUE(palette.getPreviews().empty());
    }

    TEST_F(EditorObjectSelectTest, ATapOnAPreviewAddsItsFileToTheEditorAndClosesThePalette)
    {
        Screen_EditorObjectSelect& palette = paletteOverEditor();
        palette.messageRx(listing({"small.hs", "wide.hs"}));
        tapPalette(palette, Vector2(0, 0)); // empty space
        EXPECT_TRUE(editedFiles().empty());
        // Screen changes wait in a queue until the manager updates. Without this call the stack
        // would still hold two screens even if the tap had wrongly asked for a pop.
        Kelvane::ScreenManager::update(0.0f);
        ASSERT_EQ(Kelvane::ScreenManager::mScreenStack.size(), 2u);

        // Wide spans x -14 to 6 and y 32 to 40, while small ends at x -18, so this point can only
        // hit wide.
        tapPalette(palette, Vector2(-4, 36)); // inside the wide box
        EXPECT_EQ(editedFiles(), std::vector<std::string>{"/Pondle/Objects/wide.hs"});
        Kelvane::ScreenManager::update(0.0f);
        ASSERT_EQ(Kelvane::ScreenManager::mScreenStack.size(), 1u);
        EXPECT_EQ(Kelvane::ScreenManager::mScreenStack[0], editor.get());
    }

    TEST_F(EditorObjectSelectTest, BackPopsThePaletteOnce)
    {
        Screen_EditorObjectSelect& palette = paletteOverEditor();
        // The extra screen at the bottom makes a double pop visible: three screens must become
        // two, with the editor on top, where a second pop would leave one.
        auto* below = new RecordedScreen(Pondle::ST_MAIN_MENU_V2);
        Kelvane::ScreenManager::mScreenStack.insert(Kelvane::ScreenManager::mScreenStack.begin(), below);
        // The back key and the back button are both used before the manager updates, so the
        // palette has to ignore the second request itself.
        palette.backKeyPressed();
        palette.handleEvent(Screen_EditorObjectSelect::W_BACK, Kelvane::Widget::WidgetActionRet(), nullptr);
        Kelvane::ScreenManager::update(0.0f);
        ASSERT_EQ(Kelvane::ScreenManager::mScreenStack.size(), 2u);
        EXPECT_EQ(Kelvane::ScreenManager::mScreenStack[1], editor.get());
    }

    TEST_F(EditorObjectSelectTest, AFlickKeepsTheViewMovingSlowerEachFrameUntilAFingerTouches)
    {
        Screen_EditorObjectSelect& palette = paletteOverEditor();
        // The drag is spread over frames, with an update between the touches, because the velocity
        // is a distance per frame.
        palette.touchDown(1, Vector2(160, 300));
        palette.update(1.0f / 60.0f, true);
        palette.touchMoved(1, Vector2(160, 240), Vector2(160, 300));
        palette.update(1.0f / 60.0f, true);
        palette.touchUp(1, Vector2(160, 240));
        // 60 points up on a 480-point screen over a 96-unit view: 12 units a frame, downwards in the world.
        const float v = palette.getScrollVelocity().y;
        EXPECT_NEAR(v, -12.0f, 1e-3f);
        // Taken after the finger lifts and before any free frame, so it is the base for the sum:
        // the first frame moves by -12 and the second by 0.95 * -12 = -11.4, or -23.4 together,
        // leaving a velocity of -10.83.
        const float y = palette.getCameraPosition().y;
        palette.update(1.0f / 60.0f, true);
        palette.update(1.0f / 60.0f, true);
        EXPECT_NEAR(palette.getCameraPosition().y, y + v + 0.95f * v, 1e-3f);
        EXPECT_NEAR(palette.getScrollVelocity().y, 0.95f * 0.95f * v, 1e-3f);
        // Another finger, away from the first one's path, is enough to stop the movement.
        palette.touchDown(2, Vector2(10, 10));
        const float stopped = palette.getCameraPosition().y;
        palette.update(1.0f / 60.0f, true);
        EXPECT_FLOAT_EQ(palette.getCameraPosition().y, stopped);
    }

    TEST_F(EditorObjectSelectTest, DrawsADarkBackdropAndARedFrameAroundEachVisiblePreview)
    {
        Screen_EditorObjectSelect& palette = paletteOverEditor();
        palette.messageRx(listing({"wide.hs"}));
        // Cleared to white, since a dark backdrop could not be told from a black screen.
        clear(Kelvane::Color(255, 255, 255, 255));
        palette.draw(0);
        // The backdrop darkens the white away from the preview.
        const Kelvane::Color empty = pixelAt(160, 400);
        EXPECT_LT(empty.r, 100);
        EXPECT_EQ(empty.r, empty.b);
        // Alone, the wide box spans x -28 .. -8 at y 32 .. 40; its frame's side bars sit 1.25 half-widths from
        // its centre, at x -30.5 and -5.5: 5 points a unit put them at columns 7.5 and 132.5 of row 60 (y 36).
        const auto redNear = [&](int column) {
            // The bars are centred between pixels, so two columns to each side are searched: 5 to
            // 9 for the left bar and 130 to 134 for the right.
            for (int x = column - 2; x <= column + 2; ++x)
            {
                const Kelvane::Color c = pixelAt(x, 60);
                if (c.r > 200 && c.g < 60 && c.b < 60)
                    return true;
            }
            return false;
        };
        EXPECT_TRUE(redNear(7));
        EXPECT_TRUE(redNear(132));
        EXPECT_FALSE(redNear(70)); // inside: the preview has no pictures of its own
    }

    TEST_F(EditorObjectSelectTest, TheEditorsAddButtonOpensThePaletteOnTheContentsObjectFiles)
    {
        PondleTest::TempDir content;
        // The directory supplies names only. The shape of small.hs comes from the in-memory file
        // added in SetUp, so this text is not meant to be valid XML.
        content.write("Pondle/Objects/small.hs", "listed by name only");
        content.write("Pondle/Objects/notes.txt", "not an object file");
        Pondle::EditorFileService service(content.path(), std::string());
        open(levelXml({}));
        // The Add button pushes a screen by its id, so a loader able to make the real palette must
        // be registered before the press.
        Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&standInOrDeveloperScreen), 1);
        Kelvane::ScreenManager::mScreenStack = {editor.get()};
        press(Pondle::Screen_Editor::W_ADD);
        Kelvane::ScreenManager::update(0.0f);
        // The cast gives null if the loader made a recorded screen instead, which the next check
        // reports. The one update above has both opened the palette and brought in its listing.
        auto* palette = dynamic_cast<Screen_EditorObjectSelect*>(Kelvane::ScreenManager::peekTop());
        ASSERT_NE(palette, nullptr);
        ASSERT_EQ(palette->getPreviews().size(), 1u);
        tapPalette(*palette, palette->getPreviews().begin()->second->mAABB.getCenter());
        Kelvane::ScreenManager::update(0.0f);
        EXPECT_EQ(Kelvane::ScreenManager::peekTop(), editor.get());
        EXPECT_EQ(editedFiles(), std::vector<std::string>{"/Pondle/Objects/small.hs"});
    }

    TEST_F(EditorObjectSelectTest, PickingAPipeOpensTheObjectFileEditorInsteadOfReturning)
    {
        files.add("/Pondle/Objects/pipe.hs", rectangle(3, 1, "<Property name=\"Type\" value=\"pipe\"/>"));
        open(levelXml({}));
        Kelvane::ScreenManager::addScreenLoader(Kelvane::CreateCallbackPtr(&standInOrDeveloperScreen), 1);
        auto* palette = new Screen_EditorObjectSelect();
        Kelvane::ScreenManager::mScreenStack = {editor.get(), palette};
        palette->enter();
        palette->messageRx(listing({"pipe.hs"}));
        ASSERT_EQ(palette->getPreviews().size(), 1u);
        EXPECT_TRUE(palette->pick(palette->getPreviews().begin()->second->mAABB.getCenter()));
        // Read before the manager updates, because after that the palette's place on the stack
        // belongs to another screen.
        EXPECT_FALSE(palette->getPopAfterPick());
        Kelvane::ScreenManager::update(0.0f);
        const auto& stack = Kelvane::ScreenManager::mScreenStack;
        // The object file editor takes the palette's place rather than going on top of it: still
        // two screens, with the level editor at the bottom.
        ASSERT_EQ(stack.size(), 2u);
        EXPECT_EQ(stack[0], editor.get());
        EXPECT_EQ(stack[1]->mName, static_cast<unsigned int>(Pondle::ST_EDITOR_OBJECT_EDITOR));
    }
}
