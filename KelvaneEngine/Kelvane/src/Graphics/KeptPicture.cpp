/*
 * Records what a callback queues and compares it with the last kept record, to tell whether the
 * picture has to be drawn again.
 */
#include <Kelvane/Graphics/KeptPicture.h>

#include <Kelvane/Graphics/SpriteBatch.h>

namespace Kelvane
{
    bool KeptPicture::needsDrawing(SpriteBatch& batch, const std::function<void()>& queue)
    {
        mRecord.clear();
        batch.setRecord(&mRecord);
        queue();
        batch.setRecord(nullptr);
        if (mKept && mRecord == mKeptRecord)
            return false;
        // Swapping avoids a copy; the old record is cleared on the next call.
        mKeptRecord.swap(mRecord);
        mKept = true;
        return true;
    }
}
