#pragma once

#include <string>

namespace PondleTest
{
    /// Makes the generated content tree at `root` readable through the file manager (its folder and its
    /// manifest at priority 50), once per test program whatever the number of calls.
    void registerContentFolder(const std::string& root);
}
