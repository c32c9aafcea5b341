#pragma once

namespace Kelvane
{
    class KelvaneGame;

    /// Receives the script callbacks of one save-database update step.
    class DatabaseCallbackClass
    {
    public:
        explicit DatabaseCallbackClass(KelvaneGame& game);

        /// Completion of the update script: keeps its error count (params: SqlScriptCallbackParameters*).
        void databaseCompletedCallback(void* params);
        /// A failing statement: tolerates expected ALTER/CREATE errors, reports the others and always goes on
        /// (params: SqlErrorCallbackParameters*).
        void databaseErrorCallback(void* params);

        int mErrorCount = 0;
        KelvaneGame& mGame;
    };
}
