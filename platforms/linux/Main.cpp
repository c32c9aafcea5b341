// The program: the game on Linux, windowed when there is a display and headless otherwise.
#include <cstdlib>
#include <string>
#include <vector>

#include <Kelvane/Core/Logger.h>
#include <Pondle/Platform/Shell/ShellApplication.h>
#include <Pondle/Platform/Shell/ShellOptions.h>
#include <Pondle/Platform/Shell/ShellSettings.h>

int main(int argc, char** argv)
{
    // Until the boot sets its own level, only what stops the start is worth saying.
    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::FATAL;
    // The settings file fills in what the environment leaves unset, before anything reads the environment.
    if (!Pondle::ShellSettings::applyFile(Pondle::ShellSettings::defaultPath(std::getenv)))
        return Pondle::ShellApplication::EXIT_FAILURE_TO_START;
    Pondle::ShellOptions options;
    std::string error;
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!options.parse(arguments, [](const char* name) { return std::getenv(name); }, error))
    {
        Kelvane::Logger::printf("Shell", Kelvane::Logger::FATAL, "%s\n%s", error.c_str(), Pondle::ShellOptions::usage());
        return Pondle::ShellApplication::EXIT_FAILURE_TO_START;
    }
    if (options.help)
    {
        // Asked for, so said as information rather than as a failure.
        Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::INFO;
        Kelvane::Logger::printf("Shell", Kelvane::Logger::INFO, "%s", Pondle::ShellOptions::usage());
        return Pondle::ShellApplication::EXIT_OK;
    }
    if (options.mode == Pondle::ShellOptions::MODE_AUTO && !Pondle::ShellOptions::displayNamed(std::getenv))
        options.mode = Pondle::ShellOptions::MODE_HEADLESS;
    Pondle::ShellApplication application(options);
    return application.run();
}
