#pragma once

namespace PondleTest
{
    /// Lets the file manager find the generated content tree at `folder` (by its manifest); the first call of a
    /// test program registers it, later calls do nothing.
    void useContentFolder(const char* folder);
}
