/*
 * Turns script text into a list of events in script order. load measures and reads a file, then
 * hands its text to parse, which drops comments and blank lines and gives each remaining line to
 * _parseLine. That method checks a line's frame against the event stored last, so lines have to be
 * parsed in order. Reading stops at the first bad line, and the error carries its number.
 */
#include <Pondle/Platform/Shell/ShellScript.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>

namespace Pondle
{
    namespace
    {
        // Far beyond any screen; a larger value is a typing error.
        const double kLargestCoordinate = 1e6;
        const long long kLastFrame = 1000000000LL;

        // The words are matched exactly, in lower case. A new kind needs an entry here and, if it
        // takes values, a case in the switch of _parseLine.
        const std::map<std::string, ScriptEvent::Kind> kKinds = {
            {"down", ScriptEvent::TouchDown},          {"move", ScriptEvent::TouchMove},
            {"up", ScriptEvent::TouchUp},              {"cancel", ScriptEvent::TouchCancel},
            {"resign", ScriptEvent::ResignActive},     {"background", ScriptEvent::EnterBackground},
            {"foreground", ScriptEvent::EnterForeground}, {"active", ScriptEvent::BecomeActive},
            {"back", ScriptEvent::BackKey},            {"memory", ScriptEvent::MemoryWarning},
            {"accel", ScriptEvent::Accelerometer},     {"quit", ScriptEvent::Terminate},
            {"playable", ScriptEvent::WaitForPlayableLevel}, {"alert", ScriptEvent::AnswerAlert},
        };

        // Reads into a double and checks the limit before narrowing to float. Accelerations pass
        // through here too, so the same limit holds for them.
        bool readNumber(std::istringstream& words, float& value)
        {
            double number = 0.0;
            if (!(words >> number) || !std::isfinite(number) || std::fabs(number) > kLargestCoordinate)
                return false;
            value = static_cast<float>(number);
            return true;
        }
    }

    bool ShellScript::load(const std::string& path, std::string& error)
    {
        // Opened at its end so that tellg gives the size, and as binary so that this size matches
        // the bytes read.
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        if (!file)
        {
            error = "cannot read the script " + path;
            return false;
        }
        const std::streamoff size = file.tellg();
        // Checked before the buffer is made, so an oversized file is refused without allocating
        // for it.
        if (size < 0 || static_cast<size_t>(size) > MAXIMUM_BYTES)
        {
            error = "the script " + path + " is larger than 1 MiB";
            return false;
        }
        file.seekg(0);
        std::string text(static_cast<size_t>(size), '\0');
        // An empty file reads zero bytes and succeeds, giving a script with no events.
        if (!file.read(&text[0], size))
        {
            error = "cannot read the script " + path;
            return false;
        }
        return parse(text, error);
    }

    bool ShellScript::parse(const std::string& text, std::string& error)
    {
        mEvents.clear();
        // Repeats the limit of load because parse can also be called directly with text.
        if (text.size() > MAXIMUM_BYTES)
        {
            error = "the script is larger than 1 MiB";
            return false;
        }
        std::istringstream lines(text);
        std::string line;
        for (int number = 1; std::getline(lines, line); ++number)
        {
            // Cut before the blank test, so a line holding just a comment is skipped as well.
            // Skipped lines still count in `number`, which keeps the reported line equal to the
            // one in the file.
            const size_t comment = line.find('#');
            if (comment != std::string::npos)
                line.erase(comment);
            if (line.find_first_not_of(" \t\r") == std::string::npos)
                continue;
            // Equality is enough, as a line adds at most one event.
            if (mEvents.size() == MAXIMUM_EVENTS)
            {
                error = "the script holds more than 100000 events";
                return false;
            }
            if (!_parseLine(line, number, error))
            {
                mEvents.clear();
                return false;
            }
        }
        return true;
    }

    bool ShellScript::_parseLine(const std::string& line, int number, std::string& error)
    {
        std::istringstream words(line);
        ScriptEvent event;
        event.line = number;
        std::string kind;
        const auto fail = [&](const char* what) {
            error = "script line " + std::to_string(number) + ": " + what;
            return false;
        };
        if (!(words >> event.frame >> kind) || event.frame < 0 || event.frame > kLastFrame)
            return fail("expected a frame number from 0 and an event");
        // A "playable" line starts the count again.
        const bool countingAfresh = mEvents.empty() || mEvents.back().kind == ScriptEvent::WaitForPlayableLevel;
        // Equal frames are allowed and keep their script order. After "50 down 1 10 10" a line at
        // frame 40 is refused, but after "50 playable" a line at frame 0 is accepted.
        if (!countingAfresh && event.frame < mEvents.back().frame)
            return fail("frames must not go backwards");
        const auto found = kKinds.find(kind);
        if (found == kKinds.end())
            return fail("unknown event");
        event.kind = found->second;
        switch (event.kind)
        {
        case ScriptEvent::TouchDown:
        case ScriptEvent::TouchMove:
        case ScriptEvent::TouchUp:
        case ScriptEvent::TouchCancel:
            if (!(words >> event.touchId) || !readNumber(words, event.position.x) || !readNumber(words, event.position.y))
                return fail("expected a finger id and a position in points");
            break;
        case ScriptEvent::Accelerometer:
            for (float& axis : event.acceleration)
                if (!readNumber(words, axis))
                    return fail("expected three accelerations in g");
            break;
        case ScriptEvent::AnswerAlert:
            if (!(words >> event.button) || event.button < 0 || event.button > LAST_ALERT_BUTTON)
                return fail("expected the alert's button, 0 to 9");
            break;
        default:
            break;
        }
        // A leftover word fails the line, so "5 back 3" is reported instead of the 3 being
        // silently dropped.
        std::string rest;
        if (words >> rest)
            return fail("unexpected text after the event");
        // Reached only by a line that passed each check, so the frame comparison for the next line
        // can rely on the last event.
        mEvents.push_back(event);
        return true;
    }
}
