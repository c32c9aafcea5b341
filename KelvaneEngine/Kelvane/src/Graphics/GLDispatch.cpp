#include <Kelvane/Graphics/GLDispatch.h>

#include <EGL/egl.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

namespace Kelvane
{
    namespace Detail
    {
        const GLDispatch* gCurrentGLDispatch = nullptr;
    }

    namespace
    {
        GLDispatch makeRealTable()
        {
            GLDispatch table;
#define KELVANE_GL_REAL_CORE(ret, name, params, args) table.name = &gl##name;
            KELVANE_GL_CORE_FUNCTIONS(KELVANE_GL_REAL_CORE)
#undef KELVANE_GL_REAL_CORE
            // The one place the engine loads extension entry points. Mesa answers eglGetProcAddress without a
            // current context, so the table can be built before any context exists.
#define KELVANE_GL_REAL_EXTENSION(ret, name, params, args) \
    table.name = reinterpret_cast<ret(*) params>(eglGetProcAddress("gl" #name));
            KELVANE_GL_EXTENSION_FUNCTIONS(KELVANE_GL_REAL_EXTENSION)
#undef KELVANE_GL_REAL_EXTENSION
            return table;
        }
    }

    const GLDispatch& GLDispatch::real()
    {
        static const GLDispatch table = makeRealTable();
        return table;
    }

    void GLDispatch::install(const GLDispatch& table)
    {
        Detail::gCurrentGLDispatch = (&table == &real()) ? nullptr : &table;
    }
}
