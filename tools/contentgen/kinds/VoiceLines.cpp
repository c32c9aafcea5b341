// The characters' voice lines: one sound per line under /Pondle/Audio/VO/ (the rows of the save database's
// VoiceInfo table, sql/60_voice_lines.sql, name them), their subtitles appended to VO.txt, and the captions of
// the notification banners and the credits appended to RW.txt. Runs after the text tables and before the fonts, which take
// their characters from both tables.
#include <fstream>
#include <sstream>
#include <string>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"
#include "Synth.h"

namespace PondleContent
{
    namespace
    {
        // One spoken line, feeding both outputs of generateVoiceLines: seconds and pitch shape the
        // sound, while filename, speaker and texts make up its subtitle row.
        struct SpokenLine
        {
            // Bare name without folder or extension. It becomes the .wav path and also the first
            // column of the subtitle row, so a rename changes both together.
            const char* filename;
            const char* speaker;
            // Sets the length of the sound and, at five syllables a second, how many syllables it
            // gets.
            float seconds;
            float pitch; // Hz of the murmur that stands for the voice
            // One text per language, in the order English, French, Italian, German, Spanish,
            // Japanese, Simplified Chinese, Traditional Chinese, Russian, Korean, Portuguese. The
            // position is the only thing that ties a text to its language. An entry with fewer
            // than eleven texts still compiles but leaves null pointers at the end, which must not
            // reach the std::string built from each text.
            const char* texts[11];
        };

        // Adding an entry here is enough to get both a sound and a subtitle row, as the generator
        // walks the whole array.
        const SpokenLine kLines[] = {
            {"vo_tobin_fail_1", "Tobin", 1.0f, 220.0f,
             {"That didn't go to plan. Try again!", "Raté ! On réessaie ?", "Non è andata. Riprova!",
              "Das hat nicht geklappt. Nochmal!", "No salió bien. ¡Otra vez!", "うまくいかなかった。もう一回！",
              "没成功，再试一次！", "沒成功，再試一次！", "Не вышло. Ещё раз!", "잘 안 됐어. 다시 해 보자!",
              "Não deu certo. De novo!"}},
            {"vo_tobin_fail_2", "Tobin", 1.2f, 240.0f,
             {"So close! The water needs another way.", "Presque ! L'eau doit passer ailleurs.",
              "Quasi! L'acqua deve passare altrove.", "Fast! Das Wasser braucht einen anderen Weg.",
              "¡Casi! El agua necesita otro camino.", "おしい！水には別の道が必要だ。", "差一点！水得换条路。",
              "差一點！水得換條路。", "Почти! Воде нужен другой путь.", "아깝다! 물길을 바꿔 봐.",
              "Quase! A água precisa de outro caminho."}},
            {"vo_harrowby_fail_hot", "Major Harrowby", 1.0f, 150.0f,
             {"Careful, that ooze is hot!", "Attention, cette vase est brûlante !", "Attento, quella melma scotta!",
              "Vorsicht, der Schlamm ist heiß!", "¡Cuidado, ese lodo quema!", "気をつけろ、その泥は熱いぞ！",
              "小心，那摊泥很烫！", "小心，那攤泥很燙！", "Осторожно, эта жижа горячая!", "조심해, 그 진흙은 뜨거워!",
              "Cuidado, essa lama está quente!"}},
            {"vo_harrowby_intro", "Major Harrowby", 1.0f, 140.0f,
             {"Right, team. Water to the door!", "Allez, l'équipe. L'eau jusqu'à la porte !",
              "Forza, squadra. L'acqua alla porta!", "Los, Team. Wasser zur Tür!", "Vamos, equipo. ¡Agua a la puerta!",
              "よし、みんな。水を扉へ！", "好了，伙计们。把水引到门口！", "好了，夥伴們。把水引到門口！",
              "Итак, команда. Воду к двери!", "좋아, 모두. 물을 문으로!", "Certo, equipe. Água até a porta!"}},
            {"vo_tobin_intro_reply", "Tobin", 0.6f, 260.0f,
             {"On it, Major!", "Compris, Major !", "Subito, Maggiore!", "Wird gemacht, Major!", "¡Enseguida, Mayor!",
              "了解です、少佐！", "马上办，少校！", "馬上辦，少校！", "Есть, майор!", "알겠습니다, 소령님!",
              "Já vou, Major!"}},
            {"vo_tobin_bonus_fail", "Tobin", 0.8f, 230.0f,
             {"Out of time! Once more?", "Plus de temps ! Encore une fois ?", "Tempo scaduto! Ancora?",
              "Zeit um! Nochmal?", "¡Se acabó el tiempo! ¿Otra?", "時間切れ！もう一回？", "时间到！再来一次？",
              "時間到！再來一次？", "Время вышло! Ещё раз?", "시간 끝! 한 번 더?", "Acabou o tempo! De novo?"}},
        };

        // A row of the text table without sound or speaker: the key, then its translations.
        struct Caption
        {
            const char* key;
            // Same language order and same need for all eleven entries as SpokenLine::texts.
            const char* texts[11];
        };

        // Placeholders such as %s and %u are copied through unexpanded, so each translation of a
        // key has to carry the same one as the English text.
        const Caption kCaptions[] = {
            {"ACHIEVEMENT_UNLOCKED_PREFIX",
             {"Achievement:", "Succès :", "Obiettivo:", "Erfolg:", "Logro:", "実績：", "成就：", "成就：",
              "Достижение:", "업적:", "Conquista:"}},
            {"DOWNLOAD",
             {"Download", "Télécharger", "Scarica", "Laden", "Descargar", "ダウンロード", "下载", "下載", "Скачать",
              "다운로드", "Baixar"}},
            {"CLOSE",
             {"Close", "Fermer", "Chiudi", "Schließen", "Cerrar", "閉じる", "关闭", "關閉", "Закрыть", "닫기", "Fechar"}},
            {"CREDITS", {"Credits", "Crédits", "Riconoscimenti", "Mitwirkende", "Créditos", "クレジット", "制作人员",
                         "製作人員", "Авторы", "크레딧", "Créditos"}},
            {"CREDITS_VERSION", {"Version %s", "Version %s", "Versione %s", "Version %s", "Versión %s", "バージョン %s",
                                 "版本 %s", "版本 %s", "Версия %s", "버전 %s", "Versão %s"}},
            {"CREDITS_MADE_BY", {"Made by the Pondle team", "Créé par l'équipe Pondle", "Creato dal team Pondle",
                                 "Vom Pondle-Team", "Hecho por el equipo Pondle", "Pondleチーム制作", "Pondle团队制作",
                                 "Pondle團隊製作", "Создано командой Pondle", "Pondle 팀 제작", "Feito pela equipe Pondle"}},
            {"CREDITS_THANKS", {"Thank you for playing!", "Merci d'avoir joué !", "Grazie per aver giocato!",
                                "Danke fürs Spielen!", "¡Gracias por jugar!", "遊んでくれてありがとう！", "感谢游玩！",
                                "感謝遊玩！", "Спасибо за игру!", "플레이해 주셔서 감사합니다!", "Obrigado por jogar!"}},
            {"CREDITS_MORE", {"Need help or more?", "Besoin d'aide ?", "Serve aiuto?", "Hilfe gefällig?", "¿Necesitas ayuda?",
                              "お困りですか？", "需要帮助吗？", "需要幫助嗎？", "Нужна помощь?", "도움이 필요하세요?",
                              "Precisa de ajuda?"}},
            {"CREDITS_HELP", {"Help", "Aide", "Aiuto", "Hilfe", "Ayuda", "ヘルプ", "帮助", "幫助", "Помощь", "도움말", "Ajuda"}},
            {"CREDITS_HOME", {"Website", "Site web", "Sito web", "Webseite", "Sitio web", "ウェブサイト", "网站", "網站",
                              "Сайт", "웹사이트", "Site"}},
            {"CREDITS_TERMS", {"Terms", "Conditions", "Termini", "Bedingungen", "Términos", "利用規約", "条款", "條款",
                               "Условия", "약관", "Termos"}},
            {"CREDITS_PRIVACY", {"Privacy", "Confidentialité", "Privacy", "Datenschutz", "Privacidad", "プライバシー",
                                 "隐私", "隱私", "Конфиденциальность", "개인정보", "Privacidade"}},
            {"LOTW_DOWNLOAD_NEW_LEVELS",
             {"New levels are here!", "De nouveaux niveaux !", "Nuovi livelli!", "Neue Level sind da!",
              "¡Niveles nuevos!", "新しいレベルが登場！", "新关卡来了！", "新關卡來了！", "Новые уровни!",
              "새 레벨 도착!", "Novos níveis!"}},
            {"LOTW_DOWNLOAD_REQUIRED",
             {"A download is needed to play them.", "Un téléchargement est nécessaire.", "Serve un download.",
              "Dafür ist ein Download nötig.", "Hace falta una descarga.", "ダウンロードが必要です。", "需要下载。",
              "需要下載。", "Нужна загрузка.", "다운로드가 필요합니다.", "É preciso baixar."}},
            {"LOTW_DOWNLOAD_SIZE",
             {"%u MB", "%u Mo", "%u MB", "%u MB", "%u MB", "%u MB", "%u MB", "%u MB", "%u МБ", "%u MB", "%u MB"}},
            {"DOWNLOADING_VO",
             {"Downloading voices: %s", "Téléchargement des voix : %s", "Download delle voci: %s",
              "Stimmen werden geladen: %s", "Descargando voces: %s", "ボイスをダウンロード中：%s", "正在下载语音：%s",
              "正在下載語音：%s", "Загрузка голосов: %s", "음성 다운로드 중: %s", "Baixando vozes: %s"}},
        };

        // Returns the whole file as one string. A file that can't be opened gives an empty string
        // rather than an error, and the caller would then write a table holding only its own rows.
        std::string readTree(const ContentTree& tree, const std::string& gamePath)
        {
            // Binary mode keeps the bytes as they are, so the existing rows go back out with their
            // line endings unchanged.
            std::ifstream in(tree.fullPath(gamePath), std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            return text.str();
        }

        // A murmur of falling syllables as long as the line, so each line has a length the subtitles follow.
        Synth voiceSound(const SpokenLine& line)
        {
            Synth sound(line.seconds);
            // The cast drops any part syllable: 1.2 seconds gives 6 syllables, 0.8 gives 4. A line
            // shorter than 0.2 seconds would get none and stay silent.
            const int syllables = static_cast<int>(line.seconds * 5.0f);
            for (int s = 0; s < syllables; ++s)
            {
                // Syllables start 0.2 seconds apart, matching the five per second above; in a
                // one-second line the fifth starts at 0.8 and ends at 0.98, inside the sound.
                const float start = static_cast<float>(s) * 0.2f;
                // Varies the pitch without a random source, so each run yields the same sound. (s
                // * 7) % 5 goes 0, 2, 4, 1, 3 and repeats; at 220 Hz the syllables start at 220,
                // 255.2, 290.4, 237.6 and 272.8 Hz.
                const float pitch = line.pitch * (1.0f + 0.08f * static_cast<float>((s * 7) % 5));
                // Each syllable falls to 85% of its starting pitch, for example from 220 to 187
                // Hz. Its 0.18 seconds leave a short gap before the next one.
                sound.tone(Synth::TRIANGLE, start, 0.18f, pitch, pitch * 0.85f, 0.6f, 0.02f);
            }
            // Done once after the last syllable, so the level is set for the line as a whole.
            sound.normalise();
            return sound;
        }

        // Writes the sounds one by one but gathers the table rows in memory, so each table is read
        // once and written once. Rows are appended with no check for a key already present:
        // running again over tables that still hold these rows would duplicate them.
        bool generateVoiceLines(GenerationContext& context)
        {
            bool ok = true;
            // The rows are added straight to the end of this text, so the table has to end in a
            // newline or the first row would run into its last line.
            std::string subtitles = readTree(context.tree, kSubtitleTablePath);
            for (const SpokenLine& line : kLines)
            {
                // The write stands before "&& ok" so that it still runs after an earlier failure;
                // the other way round, one failed sound would skip all those after it.
                ok = context.tree.write(std::string("/Pondle/Audio/VO/") + line.filename + ".wav",
                                        voiceSound(line).encodeWav()) &&
                     ok;
                // Columns are name, speaker, then the eleven texts, each followed by a tab,
                // including the last one before the newline. No escaping is done, so a text must
                // not contain a tab or line break.
                subtitles += std::string(line.filename) + "\t" + line.speaker + "\t";
                for (const char* text : line.texts)
                    subtitles += std::string(text) + "\t";
                subtitles += "\n";
            }
            std::string captions = readTree(context.tree, kTextTablePath);
            for (const Caption& caption : kCaptions)
            {
                // Caption rows have no speaker column; the texts follow the key directly.
                captions += std::string(caption.key) + "\t";
                for (const char* text : caption.texts)
                    captions += std::string(text) + "\t";
                captions += "\n";
            }
            // With ok tested last, a failed sound doesn't stop the tables from being written, yet
            // still makes the result false. A failed subtitle write does skip the caption write.
            return context.tree.write(kSubtitleTablePath, subtitles) && context.tree.write(kTextTablePath, captions) &&
                   ok;
        }
    } // namespace

    // The step after ORDER_TEXT matters because both tables are read back and extended here; run
    // earlier, there would be no finished text to append to.
    PONDLE_CONTENT_KIND("voice lines", ORDER_TEXT + 1, generateVoiceLines);
} // namespace PondleContent
