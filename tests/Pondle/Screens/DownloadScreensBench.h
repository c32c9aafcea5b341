#pragma once

// The bench of the download notices' and screens' tests: the menu bench with the English text tables and the
// interface atlas, and the flags the download screens leave behind put back.

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/Downloads/Screen_VudadDemo.h>

#include "MenuScreenBench.h"

namespace PondleTest
{
    class DownloadScreensFixture : public MenuScreenFixture
    {
    protected:
        void SetUp() override
        {
            MenuScreenFixture::SetUp();
            std::vector<Kelvane::Language> languages;
            Kelvane::TextManager::mDictionary.clear();
            Kelvane::TextManager::loadScriptFromTSV("/Pondle/Script/RW.txt", languages);
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            Kelvane::TextureManager::getManager()->loadTextureAtlas("/Pondle/Textures/ui_atlas.imagelist",
                                                                    Kelvane::SharedPtr<Kelvane::Callback>());
            _resetFlags();
        }
        void TearDown() override
        {
            Kelvane::TextManager::mCurrentLanguage = Kelvane::ENGLISH_NTSC;
            Kelvane::TextManager::mDictionary.clear();
            _resetFlags();
            MenuScreenFixture::TearDown();
        }

    private:
        static void _resetFlags()
        {
            Pondle::downloading = false;
            Pondle::GameSettings::localeIsUSA = false;
        }
    };
}
