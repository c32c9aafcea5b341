#pragma once

// The engine's push command dispatcher put back as the program starts it, for tests that register handlers or
// hold URIs: its registrations outlive the test's handlers, so one left over would be called with the next test's
// URIs, and its held URIs and database key would carry into the next test.

#include <Kelvane/Utilities/PushCommand.h>

namespace PondleTest
{
    /// Deletes the dispatcher with its registrations and held URIs; the next use makes a fresh one, holding.
    inline void resetPushCommands()
    {
        Kelvane::PushCommand::destroyInstance();
    }
}
