#pragma once

// Where the levels' files are: the content tree, and each downloadable content pack's files as its archive brings
// them (the bundle does not carry those).

#include <string>
#include <vector>

namespace PondleTest
{
    /// The content tree, then each content pack's staged files, each a folder of game paths.
    std::vector<std::string> levelContentRoots();

    /// The file of the game path `gamePath` in the first of those folders that holds it; the content tree's path
    /// when none does.
    std::string levelContentFile(const std::string& gamePath);

    /// Makes every one of those folders readable through the file manager, as the game reads an installed pack.
    void useLevelContent();
}
