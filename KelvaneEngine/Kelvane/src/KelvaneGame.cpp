#include "KelvaneGame.h"

#include "Utilities/Logger.h"
#include "Utilities/Message.h"

namespace Kelvane
{
    namespace
    {
        const int kEveryCategory = 63;
        const int kAchievementUnlockedMessageID = 0;
    }

    KelvaneGame::KelvaneGame() : MessageReceiver(kEveryCategory)
    {
        Logger::printf("Kelvane", Logger::DEBUG, "KelvaneGame::KelvaneGame()\n");
    }

    KelvaneGame::~KelvaneGame() = default;

    bool KelvaneGame::messageRx(const Message& message)
    {
        if (message.mID == kAchievementUnlockedMessageID)
        {
            sendAchievementToServer(message.mProperties);
            return true;
        }
        return false;
    }
}
