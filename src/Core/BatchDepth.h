#pragma once

namespace Pondle
{
    /// While alive, flat geometry (z = 0) drawn straight through GL lands at the depth where the sprite batch
    /// places its own quads, so that the world's prebuilt buffers and its batched sprites share one depth order.
    /// Pushes the model-view matrix on construction and pops it on destruction; leaves model-view the mode.
    class BatchDepth
    {
    public:
        BatchDepth();
        ~BatchDepth();
        BatchDepth(const BatchDepth&) = delete;
        BatchDepth& operator=(const BatchDepth&) = delete;
    };
}
