/*
 * Builds a struct of GL function pointers from two macro lists and hands out the table in force
 * through one inline accessor. A list row holds a function's whole signature, so the struct, and
 * other code that expands the same lists, takes its members from one place. A call such as
 * gl().Clear(mask) first picks the table, the installed one or else the real one, then jumps
 * through that table's pointer. The choice sits in one global pointer shared by all callers, so a
 * replacement must be installed before the GL calls it is meant to catch, and must stay alive
 * while it is in force.
 */
#pragma once

#include <Kelvane/Graphics/GLTypes.h>

// Every GL call the engine makes goes through one table of entry points. The real table holds the GL library's
// functions (the OES extension ones fetched through eglGetProcAddress); tests install a table of their own
// (counting wrappers, say) to see which calls reach GL.

// X(return type, name without the "gl" prefix, (parameter list), (argument names))
#define KELVANE_GL_CORE_FUNCTIONS(X)                                                                              \
    X(void, ActiveTexture, (GLenum texture), (texture))                                                           \
    X(void, AlphaFunc, (GLenum func, GLfloat ref), (func, ref))                                                   \
    X(void, BindBuffer, (GLenum target, GLuint buffer), (target, buffer))                                         \
    X(void, BindTexture, (GLenum target, GLuint texture), (target, texture))                                      \
    X(void, BlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))                                      \
    X(void, BufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage),                          \
      (target, size, data, usage))                                                                                \
    X(void, BufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),                   \
      (target, offset, size, data))                                                                               \
    X(void, Clear, (GLbitfield mask), (mask))                                                                     \
    X(void, ClearColor, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                               \
    X(void, ClientActiveTexture, (GLenum texture), (texture))                                                     \
    X(void, Color4f, (GLfloat r, GLfloat g, GLfloat b, GLfloat a), (r, g, b, a))                                  \
    X(void, Color4ub, (GLubyte r, GLubyte g, GLubyte b, GLubyte a), (r, g, b, a))                                 \
    X(void, ColorMask, (GLboolean r, GLboolean g, GLboolean b, GLboolean a), (r, g, b, a))                        \
    X(void, ColorPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                          \
      (size, type, stride, pointer))                                                                              \
    X(void, CompressedTexImage2D,                                                                                 \
      (GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border,             \
       GLsizei imageSize, const void* data),                                                                      \
      (target, level, internalformat, width, height, border, imageSize, data))                                    \
    X(void, CopyTexSubImage2D,                                                                                    \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height), \
      (target, level, xoffset, yoffset, x, y, width, height))                                                     \
    X(void, DeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))                                      \
    X(void, DeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))                                   \
    X(void, DepthFunc, (GLenum func), (func))                                                                     \
    X(void, DepthMask, (GLboolean flag), (flag))                                                                  \
    X(void, Disable, (GLenum cap), (cap))                                                                         \
    X(void, DisableClientState, (GLenum array), (array))                                                          \
    X(void, DrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))                          \
    X(void, DrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices),                          \
      (mode, count, type, indices))                                                                               \
    X(void, Enable, (GLenum cap), (cap))                                                                          \
    X(void, EnableClientState, (GLenum array), (array))                                                           \
    X(void, Finish, (), ())                                                                                       \
    X(void, Flush, (), ())                                                                                        \
    X(void, GenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))                                               \
    X(void, GenTextures, (GLsizei n, GLuint* textures), (n, textures))                                            \
    X(GLenum, GetError, (), ())                                                                                   \
    X(void, GetFloatv, (GLenum pname, GLfloat* data), (pname, data))                                              \
    X(void, GetIntegerv, (GLenum pname, GLint* data), (pname, data))                                              \
    X(const GLubyte*, GetString, (GLenum name), (name))                                                           \
    X(void, LineWidth, (GLfloat width), (width))                                                                  \
    X(void, LoadIdentity, (), ())                                                                                 \
    X(void, LoadMatrixf, (const GLfloat* m), (m))                                                                 \
    X(void, MatrixMode, (GLenum mode), (mode))                                                                    \
    X(void, MultMatrixf, (const GLfloat* m), (m))                                                                 \
    X(void, Orthof, (GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f), (l, r, b, t, n, f))       \
    X(void, PixelStorei, (GLenum pname, GLint param), (pname, param))                                             \
    X(void, PointSize, (GLfloat size), (size))                                                                    \
    X(void, PopMatrix, (), ())                                                                                    \
    X(void, PushMatrix, (), ())                                                                                   \
    X(void, ReadPixels, (GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels), \
      (x, y, width, height, format, type, pixels))                                                                \
    X(void, Rotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))                          \
    X(void, Scalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                                 \
    X(void, Scissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))                    \
    X(void, TexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                       \
      (size, type, stride, pointer))                                                                              \
    X(void, TexEnvfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params))              \
    X(void, TexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))                          \
    X(void, TexImage2D,                                                                                           \
      (GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border,              \
       GLenum format, GLenum type, const void* pixels),                                                           \
      (target, level, internalformat, width, height, border, format, type, pixels))                               \
    X(void, TexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))                    \
    X(void, TexSubImage2D,                                                                                        \
      (GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,     \
       GLenum type, const void* pixels),                                                                          \
      (target, level, xoffset, yoffset, width, height, format, type, pixels))                                     \
    X(void, Translatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))                                             \
    X(void, VertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),                         \
      (size, type, stride, pointer))                                                                              \
    X(void, Viewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

// Entry points of GL_OES_framebuffer_object and GL_OES_mapbuffer; null when the driver lacks them.
#define KELVANE_GL_EXTENSION_FUNCTIONS(X)                                                                         \
    X(void, BindFramebufferOES, (GLenum target, GLuint framebuffer), (target, framebuffer))                       \
    X(void, BindRenderbufferOES, (GLenum target, GLuint renderbuffer), (target, renderbuffer))                    \
    X(GLenum, CheckFramebufferStatusOES, (GLenum target), (target))                                               \
    X(void, DeleteFramebuffersOES, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))                    \
    X(void, DeleteRenderbuffersOES, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))                 \
    X(void, FramebufferRenderbufferOES,                                                                           \
      (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),                         \
      (target, attachment, renderbuffertarget, renderbuffer))                                                     \
    X(void, FramebufferTexture2DOES,                                                                              \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),                          \
      (target, attachment, textarget, texture, level))                                                            \
    X(void, GenFramebuffersOES, (GLsizei n, GLuint* framebuffers), (n, framebuffers))                             \
    X(void, GenRenderbuffersOES, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))                          \
    X(void*, MapBufferOES, (GLenum target, GLenum access), (target, access))                                      \
    X(void, RenderbufferStorageOES, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),        \
      (target, internalformat, width, height))                                                                    \
    X(GLboolean, UnmapBufferOES, (GLenum target), (target))

// Joins both lists so that one expansion covers the core rows first and then the extension rows;
// the two stay separate because their addresses are obtained in different ways. X is the name of a
// macro taking four arguments. The parameter and argument lists are wrapped in parentheses so that
// their commas do not split them into further macro arguments. Nothing separates one row from the
// next, so X must supply its own semicolon or comma. To add an entry point, add a row to one list,
// with a backslash on each line but the list's last.
#define KELVANE_GL_FUNCTIONS(X) KELVANE_GL_CORE_FUNCTIONS(X) KELVANE_GL_EXTENSION_FUNCTIONS(X)

namespace Kelvane
{
    /// A table of GL entry points; call through `gl()`, e.g. `gl().BindTexture(GL_TEXTURE_2D, name)`.
    struct GLDispatch
    {
// Turns a row into a pointer member. For example, the row for BindTexture becomes void
// (*BindTexture)(GLenum target, GLuint texture) = nullptr. The fourth argument is not needed for a
// declaration and is dropped here; it serves expansions that define a forwarding function and must
// pass the parameters on by name. The null initialiser means that a default-constructed table
// holds no usable entry, and calling through a null pointer is undefined behaviour, so a
// hand-built table must fill each entry that the code run against it will reach.
#define KELVANE_GL_DISPATCH_MEMBER(ret, name, params, args) ret(*name) params = nullptr;
        // Declares one member per row, in list order, and needs no semicolon because each
        // expansion ends with its own. The struct can be copied, so a test can start from a copy
        // of real(), replace only the entries it watches, and install the copy; the others then
        // still reach GL. The members are plain function pointers, so a replacement must be a free
        // or static function or a lambda without captures, and whatever it counts has to live
        // outside it. An extension entry may be null even in the real table, so callers must know
        // the extension is present before calling it.
        KELVANE_GL_FUNCTIONS(KELVANE_GL_DISPATCH_MEMBER)
#undef KELVANE_GL_DISPATCH_MEMBER

        /// The GL library's own entry points; the extension ones are fetched through eglGetProcAddress on first use.
        static const GLDispatch& real();

        /// Makes `table` the one `gl()` returns (it must outlive its use); install `real()` to go back.
        static void install(const GLDispatch& table);
    };

    namespace Detail
    {
        // Null means that no table has been chosen. The declaration is in the header because the
        // inline gl() reads the pointer in each source file that includes it, and extern makes
        // them all share one variable rather than a copy apiece. It refers to a table without
        // owning it, so a local table must not go out of scope while it is still pointed to. The
        // pointer is neither atomic nor thread-local: a switch affects all threads, and must not
        // happen while another thread may be calling gl().
        extern const GLDispatch* gCurrentGLDispatch;
    }

    /// The table in use: the real GL unless a test has installed its own.
    inline const GLDispatch& gl()
    {
        // The null test lets gl() work before anything has been installed, falling back to the
        // real table. The choice is made for the table as a whole, not for each entry: if an
        // installed table leaves Flush null, gl().Flush() calls that null pointer and does not
        // fall through to the real function. The result is a reference, so no table is copied on a
        // call. The pointer is read afresh each time, so a new table takes effect from the next
        // gl() call, whereas a reference kept from an earlier call still names the old table.
        return Detail::gCurrentGLDispatch ? *Detail::gCurrentGLDispatch : GLDispatch::real();
    }
}
