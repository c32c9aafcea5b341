/*
 * Loads tab-separated tables of strings and subtitles into maps per language and looks texts up by
 * key. A load puts the wanted languages into mLanguagesToLoad and reads the file; the read
 * callback passes the buffer to parseTable, which fills mDictionary or mSubtitles. Lookups without
 * a language use mCurrentLanguage, which a load for exactly one language switches. The state is
 * static and shared, so one load's filter must be cleared before the next table is read. Further
 * functions translate between languages, column headings, device codes and ISO codes.
 */
#include <Kelvane/Text/TextManager.h>

#include <algorithm>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    std::map<Language, TextManager::StringTable> TextManager::mDictionary;
    std::map<Language, TextManager::SubtitleTable> TextManager::mSubtitles;
    Language TextManager::mCurrentLanguage = ENGLISH_NTSC;
    std::vector<Language> TextManager::mLanguagesToLoad;

    namespace
    {
        // languageToString indexes this array by the Language value, so the order must follow the
        // enum.
        const char* const LANGUAGE_NAMES[] = {
            "ENGLISH_NTSC", "ENGLISH_PAL", "FRENCH_NTSC",          "FRENCH_PAL",           "ITALIAN",
            "GERMAN",       "SPANISH_NTSC", "CASTILIANSPANISH",    "AMERICAN",             "JAPANESE",
            "KOREAN",       "CHINESE - SIMPLIFIED", "CHINESE - TRADITIONAL", "RUSSIAN",    "DUTCH",
            "CZECH",        "POLISH",       "PORTUGUESE_BRAZILIAN"};

        struct NamedLanguage
        {
            const char* name;
            Language language;
        };

        // The column heading is lowercased before the comparison, so entries must be in lower
        // case. Several names may lead to one language, as "french" and "french_ntsc" do.
        const NamedLanguage COLUMN_NAMES[] = {
            {"text_string", ENGLISH_NTSC},
            {"dialogue", ENGLISH_NTSC},
            {"english_ntsc", ENGLISH_NTSC},
            {"english", ENGLISH_NTSC},
            {"english_pal", ENGLISH_PAL},
            {"french_ntsc", FRENCH_NTSC},
            {"french", FRENCH_NTSC},
            {"french_pal", FRENCH_PAL},
            {"italian", ITALIAN},
            {"german", GERMAN},
            {"spanish_ntsc", SPANISH_NTSC},
            {"spanish", SPANISH_NTSC},
            {"spanish_pal", CASTILIANSPANISH},
            {"castilianspanish", CASTILIANSPANISH},
            {"american", AMERICAN},
            {"japanese", JAPANESE},
            {"korean", KOREAN},
            {"chinesesimple", CHINESE_SIMPLIFIED},
            {"chinese - simplified", CHINESE_SIMPLIFIED},
            {"chinesetraditional", CHINESE_TRADITIONAL},
            {"chinese - traditional", CHINESE_TRADITIONAL},
            {"russian", RUSSIAN},
            {"dutch", DUTCH},
            {"czech", CZECH},
            {"polish", POLISH},
            {"brazilianportuguese", PORTUGUESE_BRAZILIAN},
            {"portuguese_brazilian", PORTUGUESE_BRAZILIAN},
        };

        // Codes are compared whole, so "es" and "es-sp" are separate entries whose order does not
        // matter. They must be in lower case.
        const NamedLanguage DEVICE_CODES[] = {
            {"es", SPANISH_NTSC}, {"es-sp", CASTILIANSPANISH}, {"fr", FRENCH_NTSC}, {"de", GERMAN},
            {"it", ITALIAN},      {"ja", JAPANESE},            {"ko", KOREAN},      {"zh-hans", CHINESE_SIMPLIFIED},
            {"zh-hant", CHINESE_TRADITIONAL}, {"ru", RUSSIAN}, {"nl", DUTCH},       {"cs", CZECH},
            {"pl", POLISH},       {"pt", PORTUGUESE_BRAZILIAN},
        };

        const char* const SPEAKER_COLUMN = "character_name";

        // parseTable splits on tabs only, so a row's line break ends up in front of the next row's
        // key: a line feed followed by PLAY becomes PLAY. A field of line breaks alone becomes
        // empty.
        void removeLeadingLineBreaks(std::string& field)
        {
            const size_t first = field.find_first_not_of("\r\n");
            field.erase(0, first == std::string::npos ? field.size() : first);
        }

        // The filter travels through the static mLanguagesToLoad because the reader callback
        // receives only the read's parameters. It is cleared before this call returns, so it
        // applies to a read answered within readFile.
        void loadTable(const std::string& path, std::vector<Language>& languages, Callback::CallbackFunction reader)
        {
            TextManager::mLanguagesToLoad = languages;
            FileManager::getInstancePtr()->readFile(path, CreateCallbackPtr(reader), PropertyList(),
                                                    FileManager::PP_PlatformSpecific);
            // A table that was never answered (no handlers at all) must not filter the next one.
            TextManager::mLanguagesToLoad.clear();
        }
    }

    void TextManager::loadScriptFromTSV(std::string path, std::vector<Language>& languages)
    {
        loadTable(path, languages, &TextManager::loadedScriptFile);
    }

    void TextManager::loadSubtitlesFromTSV(std::string path, std::vector<Language>& languages)
    {
        loadTable(path, languages, &TextManager::loadedSubtitleFile);
    }

    // Frees the read buffer on success and failure alike and clears the pointer, so the freed
    // memory is not left referenced. This is possible because parseTable copies the text it
    // stores.
    void TextManager::loadedScriptFile(void* params)
    {
        FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->result == FileManager::RC_Success && read->buffer != nullptr)
            parseTable(read->buffer, read->length, false);
        delete[] read->buffer;
        read->buffer = nullptr;
        mLanguagesToLoad.clear();
    }

    // Differs from loadedScriptFile only in the last argument of parseTable, which sends the cells
    // to mSubtitles.
    void TextManager::loadedSubtitleFile(void* params)
    {
        FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->result == FileManager::RC_Success && read->buffer != nullptr)
            parseTable(read->buffer, read->length, true);
        delete[] read->buffer;
        read->buffer = nullptr;
        mLanguagesToLoad.clear();
    }

    // An empty filter keeps every column, and those with an unrecognised heading then go under
    // UNKNOWN_LANGUAGE.
    bool TextManager::shouldStore(Language language)
    {
        return mLanguagesToLoad.empty() ||
               std::find(mLanguagesToLoad.begin(), mLanguagesToLoad.end(), language) != mLanguagesToLoad.end();
    }

    // Walks the data as one stream of cells and counts columns instead of splitting lines, which
    // lets a text contain line breaks. Each row must therefore have as many tabs as the header has
    // columns, including one after its last cell; a cell without a closing tab is not stored. With
    // 3 columns, cells 0 to 5 fall into columns 0, 1, 2, 0, 1, 2.
    void TextManager::parseTable(const char* data, size_t length, bool subtitles)
    {
        // The header runs to the first line break (or the end of the data).
        size_t headerEnd = 0;
        while (headerEnd < length && data[headerEnd] != '\n' && data[headerEnd] != '\r')
            ++headerEnd;
        std::string header(data, headerEnd);
        // A UTF-8 byte order mark would otherwise become part of the first column name.
        if (header.compare(0, 3, "\xEF\xBB\xBF") == 0)
            header.erase(0, 3);
        header = StringHelper::cleanLineEnding(header);

        // Column 0 is the key whatever its name; the others are languages, or the speaker in a subtitle table.
        const std::vector<std::string> names = StringHelper::split(header, '\t');
        const size_t columnCount = names.size();
        if (columnCount == 0)
            return;
        std::vector<Language> columns(columnCount, UNKNOWN_LANGUAGE);
        std::vector<bool> speakerColumns(columnCount, false);
        Logger::printf("Kelvane", Logger::DEBUG, "===PARSED COLUMNS===\n");
        for (size_t i = 1; i < columnCount; ++i)
        {
            if (subtitles && StringHelper::toLower(names[i]) == SPEAKER_COLUMN)
            {
                speakerColumns[i] = true;
                continue;
            }
            stringToLanguage(names[i], columns[i]);
            Logger::printf("Kelvane", Logger::DEBUG, "column [%d] is %s\n", static_cast<int>(i),
                           languageToString(columns[i]).c_str());
            Logger::printf("Kelvane", Logger::DEBUG, "====================\n");
        }

        // Loading exactly one language also makes it current, for script and subtitle tables
        // alike. With no filter or several languages the current one stays.
        if (mLanguagesToLoad.size() == 1)
            mCurrentLanguage = mLanguagesToLoad[0];

        size_t column = 0;
        // Cells start at column 0, so this placeholder is replaced before anything is stored.
        std::string key = "ERROR";
        std::string speaker;
        std::string field;
        // Starts behind the first line break character. After a header ending in CR LF the line
        // feed is still there and goes away with the leading breaks of the first key.
        for (size_t i = headerEnd + 1; i < length; ++i)
        {
            const char c = data[i];
            // Dropping every carriage return turns a CR LF inside a text into a plain line feed.
            if (c == '\r')
                continue;
            if (c != '\t')
            {
                // A line feed is part of the text, so a field may span several lines.
                field += c;
                continue;
            }

            removeLeadingLineBreaks(field);
            if (column == 0)
            {
                key = field;
            }
            else if (speakerColumns[column])
            {
                // The speaker is applied to cells read after it, so its column has to stand before
                // the language columns.
                speaker = field;
            }
            else if (shouldStore(columns[column]))
            {
                if (subtitles)
                {
                    // Loading adds to the existing table: a key already present for this language
                    // is overwritten, and other keys remain.
                    SubtitleInfo& info = mSubtitles[columns[column]][key];
                    info.text = field;
                    info.speaker = speaker;
                    Logger::printf("Kelvane", Logger::DEBUG, "Got subtitle for %s ['%s'] spoken by %s\n",
                                   key.c_str(), field.c_str(), speaker.c_str());
                }
                else
                {
                    mDictionary[columns[column]][key] = field;
                    Logger::printf("Kelvane", Logger::DEBUG, "Inserted \"%s\" into %s at key %s\n", field.c_str(),
                                   languageToString(columns[column]).c_str(), key.c_str());
                }
            }
            // The wrap to 0 starts the next row, whose first cell becomes the new key.
            column = (column + 1) % columnCount;
            field.clear();
        }
    }

    // A miss returns visibly marked text instead of failing: for the key PLAY, "PLAY*L*" when the
    // language has no table and "PLAY*S*" when its table lacks the key. An empty key gives empty
    // text.
    std::string TextManager::getString(std::string key, Language language)
    {
        if (key.empty())
            return "";
        const auto table = mDictionary.find(language);
        if (table == mDictionary.end())
            return key + "*L*";
        const auto text = table->second.find(key);
        if (text == table->second.end())
            return key + "*S*";
        return text->second;
    }

    std::string TextManager::getString(std::string key)
    {
        return getString(key, mCurrentLanguage);
    }

    // Uses the same marks as getString and repeats them in the speaker. An empty key gives a
    // default SubtitleInfo.
    TextManager::SubtitleInfo TextManager::getSubtitle(std::string key, Language language)
    {
        SubtitleInfo info;
        if (key.empty())
            return info;
        const auto table = mSubtitles.find(language);
        if (table == mSubtitles.end())
        {
            info.text = key + "*L*";
            info.speaker = "ERR *L*";
            return info;
        }
        const auto found = table->second.find(key);
        if (found == table->second.end())
        {
            info.text = key + "*S*";
            info.speaker = "ERR *S*";
            return info;
        }
        return found->second;
    }

    TextManager::SubtitleInfo TextManager::getSubtitle(std::string key)
    {
        return getSubtitle(key, mCurrentLanguage);
    }

    // Lets a caller tell a real subtitle from the marked text of getSubtitle; the sound manager
    // asks here before it sets a subtitle key.
    bool TextManager::subtitleExists(std::string key, Language language)
    {
        if (key.empty())
            return false;
        const auto table = mSubtitles.find(language);
        return table != mSubtitles.end() && table->second.count(key) != 0;
    }

    bool TextManager::subtitleExists(std::string key)
    {
        return subtitleExists(key, mCurrentLanguage);
    }

    // The out value is written on both paths, so after a false result it holds UNKNOWN_LANGUAGE.
    bool TextManager::stringToLanguage(std::string name, Language& out)
    {
        const std::string lower = StringHelper::toLower(name);
        for (const NamedLanguage& entry : COLUMN_NAMES)
        {
            if (lower == entry.name)
            {
                out = entry.language;
                return true;
            }
        }
        out = UNKNOWN_LANGUAGE;
        return false;
    }

    std::string TextManager::languageToString(Language language)
    {
        // Guards the array index; UNKNOWN_LANGUAGE itself falls outside the range.
        if (language >= ENGLISH_NTSC && language < UNKNOWN_LANGUAGE)
            return LANGUAGE_NAMES[language];
        return "UNKNOWN LANGUAGE";
    }

    // Case is ignored, so "zh-Hans" finds "zh-hans". A code that is not in the table gives
    // ENGLISH_NTSC.
    Language TextManager::CountryInfoToLanguage(std::string code)
    {
        const std::string lower = StringHelper::toLower(code);
        for (const NamedLanguage& entry : DEVICE_CODES)
        {
            if (lower == entry.name)
                return entry.language;
        }
        return ENGLISH_NTSC;
    }

    // Languages can share a code, so a round trip through CountryInfoToLanguage may change the
    // value: FRENCH_PAL gives "fr", which gives FRENCH_NTSC. The English variants take the
    // default.
    std::string TextManager::getISOCodeForLanguage(Language language)
    {
        switch (language)
        {
        case FRENCH_NTSC:
        case FRENCH_PAL: return "fr";
        case ITALIAN: return "it";
        case GERMAN: return "de";
        case SPANISH_NTSC: return "es";
        case CASTILIANSPANISH: return "es-sp";
        case JAPANESE: return "ja";
        case KOREAN: return "ko";
        case CHINESE_SIMPLIFIED: return "zh-Hans";
        case CHINESE_TRADITIONAL: return "zh-Hant";
        case RUSSIAN: return "ru";
        case DUTCH: return "nl";
        case CZECH: return "cs";
        case POLISH: return "pl";
        case PORTUGUESE_BRAZILIAN: return "pt";
        default: return "en";
        }
    }

    // Both Spanish variants give "es_ES" here, while getISOCodeForLanguage keeps them apart.
    std::string TextManager::getISOLanguageCountryCodeForLanguage(Language language)
    {
        switch (language)
        {
        case ENGLISH_NTSC:
        case ENGLISH_PAL:
        case AMERICAN: return "en_US";
        case FRENCH_NTSC:
        case FRENCH_PAL: return "fr_FR";
        case ITALIAN: return "it_IT";
        case GERMAN: return "de_DE";
        case SPANISH_NTSC:
        case CASTILIANSPANISH: return "es_ES";
        case JAPANESE: return "ja_JP";
        case KOREAN: return "ko_KR";
        case CHINESE_SIMPLIFIED: return "zh_CN";
        case CHINESE_TRADITIONAL: return "zh_TW";
        case RUSSIAN: return "ru_RU";
        case DUTCH: return "nl_NL";
        case CZECH: return "cs_CZ";
        case POLISH: return "pl_PL";
        case PORTUGUESE_BRAZILIAN: return "pt_BR";
        default: return "en-US";
        }
    }

    std::string TextManager::getISOCodeForCurrentLanguage()
    {
        return getISOCodeForLanguage(mCurrentLanguage);
    }

    std::string TextManager::getISOLanguageCountryCodeForCurrentLanguage()
    {
        return getISOLanguageCountryCodeForLanguage(mCurrentLanguage);
    }
}
