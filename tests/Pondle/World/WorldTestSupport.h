#pragma once

// Fixtures for the world tests: an object that records what the world asks of it, a recorder of the world's
// frame phases and of level-loaded results, and grid images painted in the level palette.

#include <string>
#include <vector>

#include <Kelvane/Core/Color.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/Materials.h>
#include <Pondle/World/World.h>

namespace WorldTest
{
    /// The world's calls in the order they came, shared by every recorder of a test.
    using CallLog = std::vector<std::string>;

    /// A level object that records its preUpdate, update and removal notices, and can ask to leave.
    class RecordingObject : public Pondle::InteractiveObject
    {
    public:
        RecordingObject(const std::string& name, CallLog& log, bool* deleted = nullptr)
            : Pondle::InteractiveObject(Kelvane::Vector2(), 0.0f, Kelvane::Vector2(1.0f, 1.0f), true, false),
              mLabel(name), mLog(log), mDeleted(deleted)
        {
        }
        ~RecordingObject() override
        {
            if (mDeleted)
                *mDeleted = true;
        }
        void preUpdate(float) override { mLog.push_back(mLabel + ".preUpdate"); }
        void update(float) override
        {
            mLog.push_back(mLabel + ".update");
            if (mLeaveOnUpdate)
                mMarkedForRemoval = true;
        }
        void notifyObjectDestroyed(Pondle::InteractiveObject* object) override
        {
            mLog.push_back(mLabel + ".told:" + static_cast<RecordingObject*>(object)->mLabel);
        }

        std::string mLabel;
        bool mLeaveOnUpdate = false;

    private:
        CallLog& mLog;
        bool* mDeleted;
    };

    /// Takes the world's frame phases and level-loaded results into a log.
    struct WorldRecorder
    {
        CallLog phases;
        std::vector<int> results;
        void phase(void* name) { phases.push_back(static_cast<const char*>(name)); }
        void loaded(void* parameters) { results.push_back(static_cast<Pondle::World::LevelLoadedParameters*>(parameters)->result); }
    };

    /// A grid image of width x height pixels, all of palette entry `fill`.
    inline std::vector<Kelvane::Color> paintedImage(int width, int height, int fill)
    {
        return std::vector<Kelvane::Color>(static_cast<size_t>(width * height), PondleConstants::LevelEditorPalette[fill]);
    }

    inline void paint(std::vector<Kelvane::Color>& image, int width, int x, int y, int entry)
    {
        image[static_cast<size_t>(y * width + x)] = PondleConstants::LevelEditorPalette[entry];
    }
}
