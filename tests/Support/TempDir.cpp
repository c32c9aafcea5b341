/*
 * Creates a uniquely named folder, writes test files into it and deletes it with the object.
 */
#include "TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace PondleTest
{
    TempDir::TempDir()
    {
        // mkdtemp replaces the X's in place, so the string must be writable and afterwards holds
        // the real path.
        std::string pattern = (std::filesystem::temp_directory_path() / "pondle-test-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a temporary folder");
        mPath = pattern;
    }

    TempDir::~TempDir()
    {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ignored;
        std::filesystem::remove_all(mPath, ignored);
    }

    std::string TempDir::write(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path target = file(relative);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream out(target, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return target.string();
    }
}
