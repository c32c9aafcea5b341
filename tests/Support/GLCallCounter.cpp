/*
 * Replaces the engine's GL table with wrappers that log each call as text, then either pass it on
 * to the real GL or answer it from values the test has set. The wrappers are generated from the
 * engine's own function list, with hand-written ones for four queries that need a meaningful
 * answer. Being plain functions, they reach the counter through one global pointer, which
 * therefore has to be set whenever the table is installed. The destructor puts back the previous
 * table first and only then lets the engine's state record start again.
 */
#include "GLCallCounter.h"

#include <cassert>
#include <mutex>
#include <tuple>

#include <Kelvane/Graphics/GraphicsGL.h>

namespace PondleTest
{
    namespace
    {
        GLCallCounter* gActive = nullptr;
        // Held by each method that touches mCalls, so that calls logged from different threads
        // don't corrupt the list.
        std::mutex gMutex;

        // R() also compiles for void, so one wrapper body serves functions with and without a
        // result; numbers come back as 0 and pointers as null.
        template <typename R>
        R defaultValue()
        {
            return R();
        }

        // Stubbed calls moved the engine's record of GL state while GL stayed as it was: the record starts again
        // and puts GL into what it says, so that the draws after the counter reach GL as the record believes.
        void restartStateRecord()
        {
            // Read before the release, while the record still names the context. With no context
            // there is nothing to make current again.
            const void* context = Kelvane::GraphicsGL::getState().context;
            Kelvane::GraphicsGL::contextReleased();
            if (context)
                Kelvane::GraphicsGL::contextMadeCurrent(context);
        }
    }

    // Not in an anonymous namespace: the generic wrappers of the overridden queries are never referenced.
    namespace CountingGL
    {
// params and args arrive with their parentheses, so "make_tuple args" and "name args" turn into
// calls. The call is logged before it is forwarded.
#define PONDLE_COUNTING_WRAPPER(ret, name, params, args)                                                        \
    ret name params                                                                                             \
    {                                                                                                           \
        GLCallCounter* counter = GLCallCounter::active();                                                       \
        counter->record(                                                                                        \
            std::apply([](auto... a) { return GLCallCounter::format(#name, a...); }, std::make_tuple args));    \
        if (counter->forwards())                                                                                \
            return Kelvane::GLDispatch::real().name args;                                                       \
        return defaultValue<ret>();                                                                             \
    }
        KELVANE_GL_FUNCTIONS(PONDLE_COUNTING_WRAPPER)
#undef PONDLE_COUNTING_WRAPPER

        // Queries that answer from what the test set when stubbed.
        const GLubyte* GetStringQuery(GLenum name)
        {
            GLCallCounter* counter = GLCallCounter::active();
            counter->record(GLCallCounter::format("GetString", name));
            return counter->forwards() ? Kelvane::GLDispatch::real().GetString(name) : counter->stubString(name);
        }

        void GetIntegervQuery(GLenum pname, GLint* data)
        {
            GLCallCounter* counter = GLCallCounter::active();
            // format() writes a pointer as "ptr" or "null", never its address, so the text is the
            // same from run to run.
            counter->record(GLCallCounter::format("GetIntegerv", pname, data));
            if (counter->forwards())
                Kelvane::GLDispatch::real().GetIntegerv(pname, data);
            else
                counter->stubIntegers(pname, data);
        }

        GLenum GetErrorQuery()
        {
            GLCallCounter* counter = GLCallCounter::active();
            counter->record(GLCallCounter::format("GetError"));
            return counter->forwards() ? Kelvane::GLDispatch::real().GetError() : counter->stubError();
        }

        GLenum CheckFramebufferStatusOESQuery(GLenum target)
        {
            GLCallCounter* counter = GLCallCounter::active();
            counter->record(GLCallCounter::format("CheckFramebufferStatusOES", target));
            if (counter->forwards())
                return Kelvane::GLDispatch::real().CheckFramebufferStatusOES(target);
            // Reporting a complete framebuffer lets code that checks its offscreen targets carry
            // on without a context.
            return 0x8CD5; // GL_FRAMEBUFFER_COMPLETE_OES
        }
    }

    // Remembers the table in use by address, so that table has to outlive the counter.
    GLCallCounter::GLCallCounter(Mode mode) : mMode(mode), mPrevious(&Kelvane::gl())
    {
        // Checked only in builds with assertions on.
        assert(!gActive && "only one GLCallCounter at a time");
#define PONDLE_FILL(ret, name, params, args) mTable.name = &CountingGL::name;
        // Fills every entry with its generic wrapper; the four query overrides must come after, or
        // this would overwrite them.
        KELVANE_GL_FUNCTIONS(PONDLE_FILL)
#undef PONDLE_FILL
        mTable.GetString = &CountingGL::GetStringQuery;
        mTable.GetIntegerv = &CountingGL::GetIntegervQuery;
        mTable.GetError = &CountingGL::GetErrorQuery;
        mTable.CheckFramebufferStatusOES = &CountingGL::CheckFramebufferStatusOESQuery;
        // Set before the table goes in, because the wrappers use active() without testing it for
        // null.
        gActive = this;
        Kelvane::GLDispatch::install(mTable);
    }

    GLCallCounter::~GLCallCounter()
    {
        // The reverse of construction: no wrapper can be reached through the table once gActive is
        // null. The record restarts last, so the GL calls it makes go to the restored table, not
        // to the stubs.
        Kelvane::GLDispatch::install(*mPrevious);
        gActive = nullptr;
        if (mMode == Stub)
            restartStateRecord();
    }

    GLCallCounter* GLCallCounter::active()
    {
        return gActive;
    }

    void GLCallCounter::record(std::string call)
    {
        std::lock_guard<std::mutex> lock(gMutex);
        mCalls.push_back(std::move(call));
    }

    // Returns a copy made under the lock, so the caller can walk it while more calls are logged.
    std::vector<std::string> GLCallCounter::calls() const
    {
        std::lock_guard<std::mutex> lock(gMutex);
        return mCalls;
    }

    int GLCallCounter::count(const std::string& name) const
    {
        std::lock_guard<std::mutex> lock(gMutex);
        int n = 0;
        for (const std::string& call : mCalls)
        {
            // The name must be followed directly by its bracket: count("Clear") takes
            // "Clear(16384)" but not "ClearColor(0, 0, 0, 1)". The size test comes before the
            // index that relies on it.
            if (call.compare(0, name.size(), name) == 0 && call.size() > name.size() && call[name.size()] == '(')
                ++n;
        }
        return n;
    }

    int GLCallCounter::countExactly(const std::string& call) const
    {
        std::lock_guard<std::mutex> lock(gMutex);
        int n = 0;
        for (const std::string& recorded : mCalls)
        {
            if (recorded == call)
                ++n;
        }
        return n;
    }

    void GLCallCounter::clear()
    {
        std::lock_guard<std::mutex> lock(gMutex);
        // Drops the log only; the integers, strings and errors set for stub mode stay.
        mCalls.clear();
    }

    void GLCallCounter::setInteger(GLenum pname, GLint value)
    {
        mIntegers[pname] = value;
    }

    void GLCallCounter::setString(GLenum name, const std::string& value)
    {
        mStrings[name] = value;
    }

    void GLCallCounter::pushError(GLenum code)
    {
        mErrors.push_back(code);
    }

    const GLubyte* GLCallCounter::stubString(GLenum name)
    {
        // Static, so the pointer returned for an unset name stays valid after the call. One for a
        // set name lasts until that name is set again or the counter goes.
        static const std::string empty;
        auto it = mStrings.find(name);
        return reinterpret_cast<const GLubyte*>(it != mStrings.end() ? it->second.c_str() : empty.c_str());
    }

    void GLCallCounter::stubIntegers(GLenum pname, GLint* data)
    {
        auto it = mIntegers.find(pname);
        // Writes a single value, and nothing when data is null.
        if (it != mIntegers.end() && data)
            *data = it->second;
    }

    // Each call uses up one code, oldest first, so a loop that reads errors until 0 comes to an
    // end.
    GLenum GLCallCounter::stubError()
    {
        if (mErrors.empty())
            return 0;
        GLenum code = mErrors.front();
        mErrors.erase(mErrors.begin());
        return code;
    }
}
