/*
 * Builds a dispatch table of stubs from the engine's own list of GL functions, so a function added
 * to that list is counted without a change here.
 */
#include "CountingGL.h"

namespace PondleTest
{
    std::uint64_t CountingGL::calls = 0;
    std::uint64_t CountingGL::drawnVertices = 0;

    namespace
    {
        template <typename R, typename... A>
        struct Counter
        {
            static R call(A...)
            {
                ++CountingGL::calls;
                return R();
            }
        };

        // Replaces the general stub for this one call, which would throw the vertex count away.
        void drawArrays(GLenum, GLint, GLsizei count)
        {
            ++CountingGL::calls;
            CountingGL::drawnVertices += static_cast<std::uint64_t>(count);
        }

        // Deduces the return and argument types from the slot itself, which picks the Counter with
        // the matching signature.
        template <typename R, typename... A>
        void fill(R (*&slot)(A...))
        {
            slot = &Counter<R, A...>::call;
        }
    }

    const Kelvane::GLDispatch& CountingGL::table()
    {
        static const Kelvane::GLDispatch counted = [] {
            Kelvane::GLDispatch t;
#define PONDLE_COUNTING_GL(ret, name, params, args) fill(t.name);
            KELVANE_GL_FUNCTIONS(PONDLE_COUNTING_GL)
#undef PONDLE_COUNTING_GL
            t.DrawArrays = &drawArrays;
            return t;
        }();
        return counted;
    }
}
