#include <Kelvane/GUI/Widgets/Widget_ScrollableSet.h>
#include <Kelvane/GUI/Widgets/Widget_Slider.h>

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "WidgetKit.h"
#include <Kelvane/GUI/Widgets/Widget_Group.h>

using Kelvane::Color;
using Kelvane::FingerInfo;
using Kelvane::SharedPtr;
using Kelvane::Texture;
using Kelvane::Vector2;
using Kelvane::WidgetManager;
using Kelvane::Widget_Group;
using Kelvane::Widget_ScrollableSet;
using Kelvane::Widget_Slider;
using PondleTest::NamedTexture;

// A slider of 200 x 20 at (200, 100) with a 20 x 20 handle (track 180, from x 110 to 290), range 0..10 step 0.5.
class SliderDrag : public ::testing::Test
{
protected:
    SliderDrag()
        : manager(&screen, Vector2(320, 480)), slider(new Widget_Slider(1, Vector2(200, 100), Vector2(200, 20)))
    {
        slider->mMaxValue = 10.0f;
        slider->mSlideStep = 0.5f;
        slider->setHandleSize(Vector2(20, 20));
        manager.addWidget(slider, 0);
    }
    ~SliderDrag() override { manager.clearAndDestroyAllWidgets(); }

    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_Slider* slider;
};

TEST_F(SliderDrag, ValuesSnapDownToTheStepAndEachUpdateReportsAtMostOnce)
{
    EXPECT_FLOAT_EQ(slider->mTrackSize.x, 180.0f);
    manager.touchDown(1, Vector2(110 + 0.73f * 180, 100)); // beside the handle: it jumps under the finger
    manager.update(0.016f);
    EXPECT_EQ(screen.takeEvents().size(), 1u);
    EXPECT_FLOAT_EQ(screen.mLast.valFloat, 7.0f); // 7.3 snapped down to the step

    manager.touchMoved(1, Vector2(400, 300), Vector2()); // off the box: still dragging, clamped at the end
    manager.touchMoved(1, Vector2(500, 300), Vector2());
    manager.update(0.016f);
    EXPECT_EQ(screen.takeEvents().size(), 1u);
    EXPECT_FLOAT_EQ(screen.mLast.valFloat, 10.0f);
    manager.touchUp(1, Vector2());
    EXPECT_EQ(slider->mFinger, nullptr);

    slider->setValue(2.75f);
    manager.update(0.016f);
    EXPECT_TRUE(screen.takeEvents().empty()); // set by code: no event
    EXPECT_FLOAT_EQ(slider->getValue(), 2.5f);
}

TEST_F(SliderDrag, AGrabOnTheHandleKeepsItsOffset)
{
    slider->setValue(5.0f); // handle at x 200
    FingerInfo finger{FingerInfo::FS_NEW, Vector2(205, 104), Vector2(205, 104), nullptr};
    ASSERT_TRUE(slider->acceptNewFingerDown(1, &finger));
    EXPECT_EQ(slider->mGrabOffset, Vector2(5, 4));
    EXPECT_FLOAT_EQ(slider->getValue(), 5.0f);
    finger.position = Vector2(205 + 36, 120);
    slider->releaseFingerMoved(1, &finger);
    EXPECT_FLOAT_EQ(slider->getValue(), 7.0f);
    EXPECT_FALSE(slider->acceptNewFingerEntered(2, &finger));
}

TEST_F(SliderDrag, NegativeValuesSnapTowardZero)
{
    slider->mMinValue = -1.0f;
    slider->mMaxValue = 1.0f;
    slider->mSlideStep = 0.001f;
    slider->setValue(-0.0015f);
    EXPECT_NEAR(slider->mFraction, 0.4995f, 1e-6f);
    slider->mMaxValue = slider->mMinValue;
    slider->setValue(3.0f); // an empty range rests at the start
    EXPECT_FLOAT_EQ(slider->mFraction, 0.0f);
}

TEST_F(SliderDrag, MarkersAreDrawnAtEveryStepAndOnePulses)
{
    slider->mBackgroundTexture = SharedPtr<Texture>(new NamedTexture(1));
    slider->mHandleTexture = SharedPtr<Texture>(new NamedTexture(2));
    slider->mStepTexture = SharedPtr<Texture>(new NamedTexture(3));
    slider->mLineTexture = SharedPtr<Texture>(new NamedTexture(4));
    slider->mShowSteps = true;
    slider->mStepCount = 4;
    slider->setStepSize(Vector2(10, 12));
    slider->mHighlightedStep = 2;
    slider->mHighlightColor = Color(255, 0, 0, 255);
    Kelvane::Widget::WidgetActionRet ret;
    slider->update(0.5f, ret); // s = |sin(1.5)|
    Kelvane::SpriteBatch batch;
    batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    slider->draw(&batch);
    std::map<unsigned, std::size_t> quads;
    for (const auto& action : PondleTest::queuedActions(batch))
        quads[action.texture] += action.vertices / 6;
    EXPECT_EQ(quads, (std::map<unsigned, std::size_t>{{1, 1}, {2, 1}, {3, 5}, {4, 1}}));
    const float s = std::fabs(std::sin(1.5f));
    for (const auto& layer : batch.getLayers())
        for (const auto* action : layer.second)
            if (action->texture == 3)
            {
                const auto& v = action->vertices;
                // The third marker (vertices 12..17): redder and larger.
                const int faded = 255 + static_cast<int>(s * -255.0f);
                EXPECT_EQ(v[12].color, Color(255, faded, faded, 255));
                EXPECT_NEAR(v[17].x - v[12].x, 10.0f * (1 + 0.3f * s), 1e-3f);
                EXPECT_NEAR(v[12].x + 5.0f * (1 + 0.3f * s), 200.0f, 1e-3f);
            }
}

// Three pages of 100 x 100 in a 400-point-wide set at (0, 0): page width 280.
class SetPaging : public ::testing::Test
{
protected:
    SetPaging() : manager(&screen, Vector2(1000, 480)), set(new Widget_ScrollableSet(1, Vector2(0, 0), Vector2(400, 200)))
    {
        manager.addWidget(set, 0);
        for (int i = 0; i < 4; ++i)
        {
            pages.push_back(new Widget_Group(10 + i, Vector2(0, 50), Vector2(100, 100)));
            manager.addWidget(pages.back(), 0);
        }
        for (int i = 0; i < 3; ++i)
            set->addGroup(pages[static_cast<std::size_t>(i)]);
    }
    ~SetPaging() override { manager.clearAndDestroyAllWidgets(); }

    // Updates until the set rests (at most `limit` updates); the offsets seen on the way.
    std::vector<float> settle(int limit = 100)
    {
        std::vector<float> seen;
        for (int i = 0; i < limit; ++i)
        {
            const float before = set->mOffSet;
            manager.update(0.1f);
            if (set->mOffSet == before && set->mVelocity == 0.0f)
                break;
            seen.push_back(set->mOffSet);
        }
        return seen;
    }

    void release(float offset, float velocity, int index)
    {
        set->mOffSet = offset;
        set->mVelocity = velocity;
        set->mIndex = index;
        set->mDragStartIndex = index;
        set->mTimeSinceRelease = 0.0f;
    }

    PondleTest::RecordingScreen screen;
    WidgetManager manager;
    Widget_ScrollableSet* set;
    std::vector<Widget_Group*> pages;
};

TEST_F(SetPaging, PagesLineUpAndIndicesAreClamped)
{
    EXPECT_FLOAT_EQ(set->mPageWidth, 280.0f);
    EXPECT_EQ(set->mPageHomeX, (std::vector<int>{0, 280, 560}));
    EXPECT_EQ(pages[1]->getLocalPosition2D(), Vector2(280, 50));
    set->setIndex(5);
    EXPECT_EQ(set->mIndex, 2);
    EXPECT_FLOAT_EQ(set->mOffSet, -560.0f);
    manager.update(0.016f);
    EXPECT_EQ(pages[2]->getLocalPosition2D(), Vector2(0, 50));
    set->setIndex(-3);
    EXPECT_EQ(set->mIndex, 0);
    EXPECT_FLOAT_EQ(set->mOffSet, 0.0f);
}

TEST_F(SetPaging, PastTheFirstPageItSpringsBackByHalves)
{
    release(100, 0, 0);
    EXPECT_EQ(settle(), (std::vector<float>{50, 25, 12.5f, 6.25f, 3.125f, 0}));
    EXPECT_EQ(set->mIndex, 0);
}

TEST_F(SetPaging, AFlickMovesOnePageAndTheEndsSpringBack)
{
    struct Case
    {
        float offset;
        float velocity;
        int index;
        int landed;
    };
    const Case cases[] = {
        {-300, -10, 1, 2}, // short of the half-page mark, moving left: on to page 2
        {-300, 10, 1, 0},  // moving right: back to page 0
        {-300, 0, 1, 1},   // no velocity: the nearest page
        {-580, -10, 2, 2}, // left on the last page: past the end for a moment, back on the last
    };
    for (const Case& c : cases)
    {
        release(c.offset, c.velocity, c.index);
        const std::vector<float> seen = settle();
        EXPECT_EQ(set->mIndex, c.landed) << c.offset << " " << c.velocity;
        EXPECT_FLOAT_EQ(set->mOffSet, -280.0f * static_cast<float>(c.landed)) << c.offset << " " << c.velocity;
        ASSERT_GE(seen.size(), 2u);
    }
    // Quarter steps toward a middle page, landing once the gap is a point or less.
    release(-300, 0, 1);
    const std::vector<float> seen = settle();
    EXPECT_FLOAT_EQ(seen[0], -295.0f);
    EXPECT_FLOAT_EQ(seen[1], -291.25f);
}

TEST_F(SetPaging, ADraggedSetFollowsTheFingerAndItsPageIsNeverPastTheLast)
{
    struct Case
    {
        int page;    // where the drag starts
        float drag;  // how far the finger moves, left when negative, over the set
        float offset;
        int index;
    };
    const Case cases[] = {
        {0, -100, -100, 0},  // short of the half-page mark
        {0, -200, -200, 1},  // past it
        {2, -200, -660, 2},  // past the last page, at half speed
        {2, -380, -750, 2},
    };
    for (const Case& c : cases)
    {
        set->setIndex(c.page);
        // The set takes the finger at its first move: what the finger moves after that drags it.
        manager.touchDown(1, Vector2(190, 0));
        manager.update(0.016f);
        manager.touchMoved(1, Vector2(190, 1), Vector2());
        manager.update(0.016f);
        for (float moved = 0.0f; moved > c.drag;)
        {
            moved = std::max(c.drag, moved - 20.0f);
            manager.touchMoved(1, Vector2(190 + moved, 1), Vector2());
            manager.update(0.016f);
        }
        EXPECT_FLOAT_EQ(set->mOffSet, c.offset) << c.page << " " << c.drag;
        EXPECT_EQ(set->mIndex, c.index) << c.page << " " << c.drag;
        manager.touchUp(1, Vector2(190 + c.drag, 1));
        manager.update(0.016f);
    }
}

TEST_F(SetPaging, DollyWaitsEasesHoldsThenLands)
{
    set->addGroup(pages[3]);
    set->dollyTo(3, 2.0f);
    std::vector<float> offsets;
    int landed = -1;
    for (int i = 0; i < 62; ++i)
    {
        manager.update(0.05f);
        offsets.push_back(set->mOffSet);
        if (landed < 0 && set->mDollyTarget == -1)
            landed = i + 1;
    }
    EXPECT_FLOAT_EQ(offsets[10], 0.0f);        // the first 0.5 s: nothing visible
    EXPECT_NEAR(offsets[30], -420.0f, 1e-2f);  // half the eased 2 s: halfway
    EXPECT_NEAR(offsets[50], -840.0f, 1e-2f);  // eased all the way at 2.5 s
    EXPECT_NEAR(landed, 60, 1);                // landed after the 0.5 s hold
    EXPECT_EQ(set->mIndex, 3);
    EXPECT_FLOAT_EQ(offsets.back(), -840.0f);
}

TEST_F(SetPaging, ALinkedSliderShowsAndSetsThePosition)
{
    Widget_Slider* slider = new Widget_Slider(2, Vector2(200, 400), Vector2(200, 20));
    slider->setHandleSize(Vector2(20, 20));
    manager.addWidget(slider, 0);
    set->linkSlider(slider);
    EXPECT_EQ(slider->mStepCount, 2);
    EXPECT_FLOAT_EQ(slider->mSlideStep, 0.005f);
    set->setIndex(1);
    EXPECT_NEAR(slider->getValue(), 0.5f, 1e-6f);

    release(-300, -500, 1);
    manager.touchDown(1, Vector2(290, 400)); // the slider's far end
    manager.update(0.016f);
    EXPECT_FLOAT_EQ(set->mVelocity, 0.0f); // moved by hand: at once, and no more coasting
    EXPECT_EQ(set->mIndex, 2);
    EXPECT_NEAR(set->mOffSet, -560.0f, 0.01f);
}
