#pragma once

#include <map>
#include <string>
#include <vector>

namespace Kelvane
{
    /// The languages of the text tables.
    enum Language : int
    {
        ENGLISH_NTSC = 0,
        ENGLISH_PAL = 1,
        FRENCH_NTSC = 2,
        FRENCH_PAL = 3,
        ITALIAN = 4,
        GERMAN = 5,
        SPANISH_NTSC = 6,
        CASTILIANSPANISH = 7,
        AMERICAN = 8,
        JAPANESE = 9,
        KOREAN = 10,
        CHINESE_SIMPLIFIED = 11,
        CHINESE_TRADITIONAL = 12,
        RUSSIAN = 13,
        DUTCH = 14,
        CZECH = 15,
        POLISH = 16,
        PORTUGUESE_BRAZILIAN = 17,
        UNKNOWN_LANGUAGE = 18
    };

    /// Every localised string and voice subtitle, read from tab-separated tables through the file manager.
    /// Missing texts are shown, not hidden: the key followed by "*L*" (language not loaded) or "*S*" (key
    /// missing). Static; main thread only.
    class TextManager
    {
    public:
        /// One voice line's subtitle.
        struct SubtitleInfo
        {
            std::string text;
            std::string speaker; ///< the character's name
        };

        typedef std::map<std::string, std::string> StringTable;
        typedef std::map<std::string, SubtitleInfo> SubtitleTable;

        /// Reads a text table (platform-tagged names first); only `languages` are stored, all when empty.
        /// Finished when this returns.
        static void loadScriptFromTSV(std::string path, std::vector<Language>& languages);
        /// Reads a subtitle table the same way.
        static void loadSubtitlesFromTSV(std::string path, std::vector<Language>& languages);

        /// The text of `key` in `language`; "" for an empty key, key + "*L*" or key + "*S*" when missing.
        static std::string getString(std::string key, Language language);
        /// getString in the current language.
        static std::string getString(std::string key);
        /// The subtitle of `key`; empty for an empty key, key + "*L*" / "ERR *L*" or key + "*S*" / "ERR *S*"
        /// when missing.
        static SubtitleInfo getSubtitle(std::string key, Language language);
        /// getSubtitle in the current language.
        static SubtitleInfo getSubtitle(std::string key);
        /// True when the key is not empty and has a subtitle in `language`.
        static bool subtitleExists(std::string key, Language language);
        /// subtitleExists in the current language.
        static bool subtitleExists(std::string key);

        /// The language of a table column name (any case); false and UNKNOWN_LANGUAGE for an unknown name.
        static bool stringToLanguage(std::string name, Language& out);
        /// The printed name of a language ("UNKNOWN LANGUAGE" for any value out of range).
        static std::string languageToString(Language language);
        /// The language of a device language code such as "fr" or "zh-Hans" (any case); English otherwise.
        static Language CountryInfoToLanguage(std::string code);
        /// The ISO language code ("en", "fr", "zh-Hans", ...).
        static std::string getISOCodeForLanguage(Language language);
        /// The language and country code ("en_US", "fr_FR", ...).
        static std::string getISOLanguageCountryCodeForLanguage(Language language);
        static std::string getISOCodeForCurrentLanguage();
        static std::string getISOLanguageCountryCodeForCurrentLanguage();

        /// The file manager's callbacks for the two table kinds (they take a ReadFileCallbackParameters*
        /// and free its buffer).
        static void loadedScriptFile(void* params);
        static void loadedSubtitleFile(void* params);

        static std::map<Language, StringTable> mDictionary;
        static std::map<Language, SubtitleTable> mSubtitles;
        static Language mCurrentLanguage;
        /// The languages the table being read may store; empty means all. Emptied after every table.
        static std::vector<Language> mLanguagesToLoad;

    private:
        static void parseTable(const char* data, size_t length, bool subtitles);
        static bool shouldStore(Language language);
    };
}
