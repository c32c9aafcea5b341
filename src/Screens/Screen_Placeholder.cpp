#include <Pondle/Screens/Screen_Placeholder.h>

namespace Pondle
{
    Screen_Placeholder::Screen_Placeholder(unsigned int screenId) : RWScreen(screenId)
    {
    }

    void Screen_Placeholder::enter()
    {
    }

    void Screen_Placeholder::exit()
    {
    }

    void Screen_Placeholder::update(float, bool)
    {
    }

    void Screen_Placeholder::draw(int)
    {
    }
}
