#pragma once

#include <cstdint>

#include <Kelvane/Graphics/GLDispatch.h>

namespace PondleTest
{
    /// A GL dispatch table that does nothing but count, for timing the engine's own CPU work without GL: every
    /// call, and the vertices that draw calls would draw. Queries answer 0 and write nothing. Install it with
    /// GLDispatch::install(CountingGL::table()) and the real one back afterwards; the counters are plain
    /// globals, main thread only.
    struct CountingGL
    {
        static std::uint64_t calls;
        static std::uint64_t drawnVertices;

        /// The counting table, built on first use.
        static const Kelvane::GLDispatch& table();
        /// Both counters back to 0.
        static void reset() { calls = drawnVertices = 0; }
    };
}
