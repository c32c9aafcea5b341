#pragma once

#include <map>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include <Kelvane/Graphics/GLDispatch.h>

namespace PondleTest
{
    /// Installs a GL dispatch table that records every call the engine makes, as text such as
    /// "BlendFunc(770, 771)", and restores the previous table when destroyed. In Stub mode nothing reaches GL
    /// (no context needed; queries answer from setInteger / setString / pushError), and the engine's record of
    /// GL state, which the stubbed calls moved, starts again when the counter goes; in Forward mode each call
    /// goes on to the real GL. Only one counter may be alive at a time.
    class GLCallCounter
    {
    public:
        enum Mode
        {
            Stub,
            Forward
        };

        explicit GLCallCounter(Mode mode = Stub);
        ~GLCallCounter();
        GLCallCounter(const GLCallCounter&) = delete;
        GLCallCounter& operator=(const GLCallCounter&) = delete;

        /// Every call since construction or the last clear(), in order.
        std::vector<std::string> calls() const;
        /// Number of calls of the function `name` (without "gl"), e.g. count("BindTexture").
        int count(const std::string& name) const;
        /// Number of calls recorded exactly as `call` (see format()).
        int countExactly(const std::string& call) const;
        void clear();

        /// Stub mode: what glGetIntegerv(pname) writes (nothing is written for other names).
        void setInteger(GLenum pname, GLint value);
        /// Stub mode: what glGetString(name) returns (the empty string for other names).
        void setString(GLenum name, const std::string& value);
        /// Stub mode: glGetError returns the pushed codes in order, then 0.
        void pushError(GLenum code);

        /// A call as the counter records it: format("BindTexture", GL_TEXTURE_2D, 7) is "BindTexture(3553, 7)".
        template <typename... Args>
        static std::string format(const char* name, Args... args)
        {
            std::ostringstream out;
            out << name << '(';
            const char* separator = "";
            ((out << separator << argumentText(args), separator = ", "), ...);
            (void)separator;
            out << ')';
            return out.str();
        }

        // Used by the generated wrappers.
        static GLCallCounter* active();
        void record(std::string call);
        bool forwards() const { return mMode == Forward; }
        const GLubyte* stubString(GLenum name);
        void stubIntegers(GLenum pname, GLint* data);
        GLenum stubError();

    private:
        template <typename T>
        static std::string argumentText(T value)
        {
            if constexpr (std::is_null_pointer<T>::value)
                return "null";
            else if constexpr (std::is_pointer<T>::value)
                return value ? "ptr" : "null";
            else if constexpr (std::is_floating_point<T>::value)
            {
                std::ostringstream out;
                out << value;
                return out.str();
            }
            else
                return std::to_string(static_cast<long long>(value));
        }

        Mode mMode;
        Kelvane::GLDispatch mTable;
        const Kelvane::GLDispatch* mPrevious;
        std::vector<std::string> mCalls;
        std::map<GLenum, GLint> mIntegers;
        std::map<GLenum, std::string> mStrings;
        std::vector<GLenum> mErrors;
    };
}
