// The text tables: every caption of the game in its eleven languages (RW.txt) and the voice subtitles (VO.txt).
// Add a row to kTexts for a new caption; the fonts pick up its characters on their own.
#include <string>
#include <vector>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        // Key, then English, French, Italian, German, Spanish, Japanese, Chinese (simplified), Chinese
        // (traditional), Russian, Korean, Portuguese (Brazil): the order of gameLanguages().
        struct TextRow
        {
            const char* key;
            const char* texts[11];
        };

        const TextRow kTexts[] = {
            {"LOADING", {"LOADING", "CHARGEMENT", "CARICAMENTO", "LÄDT", "CARGANDO", "読み込み中", "加载中", "載入中",
                         "ЗАГРУЗКА", "로딩 중", "CARREGANDO"}},
            {"SETTINGS", {"Settings", "Réglages", "Impostazioni", "Einstellungen", "Ajustes", "設定", "设置", "設定",
                          "Настройки", "설정", "Ajustes"}},
            {"LANGUAGES", {"Language", "Langue", "Lingua", "Sprache", "Idioma", "言語", "语言", "語言", "Язык", "언어",
                           "Idioma"}},
            {"LANGUAGE_NAME", {"English", "Français", "Italiano", "Deutsch", "Español", "日本語", "简体中文", "繁體中文",
                               "Русский", "한국어", "Português"}},
            {"PLAY", {"Play", "Jouer", "Gioca", "Spielen", "Jugar", "プレイ", "开始", "開始", "Играть", "플레이",
                      "Jogar"}},
            {"LEVEL", {"Level", "Niveau", "Livello", "Level", "Nivel", "レベル", "关卡", "關卡", "Уровень", "레벨",
                       "Fase"}},
            {"LEVELS", {"Levels", "Niveaux", "Livelli", "Level", "Niveles", "レベル", "关卡", "關卡", "Уровни", "레벨",
                        "Fases"}},
            {"RESET", {"Reset", "Réinitialiser", "Azzera", "Zurücksetzen", "Reiniciar", "リセット", "重置", "重置",
                       "Сбросить", "초기화", "Reiniciar"}},
            {"CANCEL", {"Cancel", "Annuler", "Annulla", "Abbrechen", "Cancelar", "キャンセル", "取消", "取消",
                        "Отмена", "취소", "Cancelar"}},
            {"OK", {"OK", "OK", "OK", "OK", "Aceptar", "OK", "确定", "確定", "ОК", "확인", "OK"}},
            {"ARE_YOU_SURE", {"Are you sure?", "Êtes-vous sûr ?", "Sei sicuro?", "Bist du sicher?", "¿Seguro?",
                              "よろしいですか？", "确定吗？", "確定嗎？", "Вы уверены?", "정말인가요?", "Tem certeza?"}},
            {"CANNOT_BE_UNDONE", {"This cannot be undone.", "Action irréversible.", "Non si può annullare.",
                                  "Das lässt sich nicht rückgängig machen.", "No se puede deshacer.",
                                  "元に戻せません。", "此操作无法撤销。", "此操作無法復原。", "Это нельзя отменить.",
                                  "되돌릴 수 없습니다.", "Não pode ser desfeito."}},
            {"GAME_IS_RESET", {"Your progress was reset.", "Progression réinitialisée.", "Progressi azzerati.",
                               "Fortschritt zurückgesetzt.", "Progreso reiniciado.", "進行状況をリセットしました。",
                               "进度已重置。", "進度已重置。", "Прогресс сброшен.", "진행 상황이 초기화되었습니다.",
                               "Progresso reiniciado."}},
            {"PROCESSING", {"Working...", "Un instant...", "Attendere...", "Einen Moment...", "Un momento...",
                            "処理中...", "处理中...", "處理中...", "Подождите...", "처리 중...", "Aguarde..."}},
            {"DOWNLOADING", {"Downloading...", "Téléchargement...", "Download...", "Lädt herunter...",
                             "Descargando...", "ダウンロード中...", "下载中...", "下載中...", "Загрузка...",
                             "다운로드 중...", "Baixando..."}},
            {"DOWNLOAD_SUCCESS", {"Download complete!", "Téléchargement terminé !", "Download completato!",
                                  "Download fertig!", "¡Descarga completa!", "ダウンロード完了！", "下载完成！",
                                  "下載完成！", "Загрузка завершена!", "다운로드 완료!", "Download concluído!"}},
            {"DOWNLOADING_FAILED", {"Download failed.", "Échec du téléchargement.", "Download non riuscito.",
                                    "Download fehlgeschlagen.", "Error de descarga.", "ダウンロード失敗。",
                                    "下载失败。", "下載失敗。", "Ошибка загрузки.", "다운로드 실패.",
                                    "Falha no download."}},
            {"ERROR_NETWORK", {"No connection.", "Pas de connexion.", "Nessuna connessione.", "Keine Verbindung.",
                               "Sin conexión.", "接続できません。", "无网络连接。", "無網路連線。", "Нет соединения.",
                               "연결 없음.", "Sem conexão."}},
            {"WHOOPS", {"Whoops!", "Oups !", "Ops!", "Hoppla!", "¡Uy!", "おっと！", "哎呀！", "哎呀！", "Ой!", "이런!",
                        "Opa!"}},
            {"SUCCESS", {"Well done!", "Bravo !", "Ben fatto!", "Gut gemacht!", "¡Bien hecho!", "よくできました！",
                         "干得好！", "做得好！", "Отлично!", "잘했어요!", "Muito bem!"}},
            {"TRY_NOW", {"Try it!", "Essayer !", "Provalo!", "Ausprobieren!", "¡Pruébalo!", "試してみよう！", "试试看！",
                         "試試看！", "Попробуй!", "해 보세요!", "Experimente!"}},
            {"HI_SCORE", {"Best", "Record", "Record", "Rekord", "Récord", "ベスト", "最高分", "最高分", "Рекорд",
                          "최고 기록", "Recorde"}},
            {"MAX_SCORE", {"Top score", "Score max", "Punteggio max", "Höchstwert", "Puntuación máx.", "最高スコア",
                           "满分", "滿分", "Макс. счёт", "최대 점수", "Pontuação máx."}},
            {"NEW_LEVEL", {"New level!", "Nouveau niveau !", "Nuovo livello!", "Neues Level!", "¡Nivel nuevo!",
                           "新レベル！", "新关卡！", "新關卡！", "Новый уровень!", "새 레벨!", "Nova fase!"}},
            {"CHALLENGES", {"Challenges", "Défis", "Sfide", "Herausforderungen", "Desafíos", "チャレンジ", "挑战",
                            "挑戰", "Испытания", "도전", "Desafios"}},
            {"CHALLENGE_COMPLETE", {"Challenge complete!", "Défi réussi !", "Sfida completata!", "Geschafft!",
                                    "¡Desafío superado!", "チャレンジ達成！", "挑战完成！", "挑戰完成！",
                                    "Испытание пройдено!", "도전 완료!", "Desafio concluído!"}},
            {"SELECT_AGE", {"How old are you?", "Quel âge as-tu ?", "Quanti anni hai?", "Wie alt bist du?",
                            "¿Cuántos años tienes?", "何歳ですか？", "你几岁了？", "你幾歲了？", "Сколько тебе лет?",
                            "몇 살이에요?", "Quantos anos você tem?"}},
            {"PACK_LOCKED_HEADER", {"Locked", "Verrouillé", "Bloccato", "Gesperrt", "Bloqueado", "ロック中", "未解锁",
                                    "未解鎖", "Закрыто", "잠김", "Bloqueado"}},
            {"PACK_LOCKED_BODY", {"Collect more stars to open.", "Récolte plus d'étoiles.", "Raccogli più stelle.",
                                  "Sammle mehr Sterne.", "Consigue más estrellas.", "もっと星を集めよう。",
                                  "收集更多星星来解锁。", "收集更多星星來解鎖。", "Собери больше звёзд.",
                                  "별을 더 모으세요.", "Junte mais estrelas."}},
            {"NUMBER_STARS", {"Stars", "Étoiles", "Stelle", "Sterne", "Estrellas", "星", "星星", "星星", "Звёзды",
                              "별", "Estrelas"}},
            {"RATE_TITLE", {"Enjoying the game?", "Le jeu te plaît ?", "Ti piace il gioco?", "Gefällt dir das Spiel?",
                            "¿Te gusta el juego?", "楽しんでいますか？", "喜欢这个游戏吗？", "喜歡這個遊戲嗎？",
                            "Нравится игра?", "게임이 재미있나요?", "Gostando do jogo?"}},
            {"RATE_LATER", {"Later", "Plus tard", "Più tardi", "Später", "Más tarde", "あとで", "以后", "以後", "Позже",
                            "나중에", "Depois"}},
            {"CINEMATIC_SKIP_PROMPT", {"Tap to skip", "Touche pour passer", "Tocca per saltare",
                                       "Tippen zum Überspringen", "Toca para saltar", "タップでスキップ",
                                       "轻触跳过", "輕觸跳過", "Нажми, чтобы пропустить", "탭하여 건너뛰기",
                                       "Toque para pular"}},
            {"BONUS_LEVEL_LOCKED", {"Bonus level locked", "Niveau bonus verrouillé", "Livello bonus bloccato",
                                    "Bonuslevel gesperrt", "Nivel extra bloqueado", "ボーナスレベルはロック中",
                                    "奖励关卡未解锁", "獎勵關卡未解鎖", "Бонусный уровень закрыт",
                                    "보너스 레벨 잠김", "Fase bônus bloqueada"}},
            {"CHARACTER_PONDLE", {"Pondle", "Pondle", "Pondle", "Pondle", "Pondle", "ポンドル", "庞朵", "龐朵",
                                  "Пондл", "폰들", "Pondle"}},
            {"LP_ORSOLO", {"Orsolo Shore", "Rivage d'Orsolo", "Riva di Orsolo", "Orsolo-Ufer", "Orilla de Orsolo",
                           "オルソロの岸辺", "奥索罗海岸", "奧索羅海岸", "Берег Орсоло", "오르솔로 해안",
                           "Margem de Orsolo"}},
            {"LP_VARORE", {"Varore Hills", "Collines de Varore", "Colline di Varore", "Varore-Hügel",
                           "Colinas de Varore", "ヴァロールの丘", "瓦罗尔丘陵", "瓦羅爾丘陵", "Холмы Варора",
                           "바로르 언덕", "Colinas de Varore"}},
        };

        // A tab ends every field, the last of a row included; rows end with a line feed.
        std::string textTable()
        {
            std::string table = "TEXT_ID";
            for (const GameLanguage& language : gameLanguages())
                table += std::string("\t") + language.column;
            table += "\n";
            for (const TextRow& row : kTexts)
            {
                table += std::string(row.key) + "\t";
                for (const char* text : row.texts)
                    table += std::string(text) + "\t";
                table += "\n";
            }
            return table;
        }

        // One greeting line per storyline character; the voice files are in the sound list.
        std::string subtitleTable()
        {
            std::string table = "SOUND_FILE_REFERENCE\tcharacter_name";
            for (const GameLanguage& language : gameLanguages())
                table += std::string("\t") + language.column;
            table += "\n";
            const TextRow lines[] = {
                {"vo_pondle_hello", {"Let's get that water flowing!", "Faisons couler l'eau !", "Facciamo scorrere l'acqua!",
                                     "Lass das Wasser fließen!", "¡Hagamos correr el agua!", "水を流そう！", "让水流起来！",
                                     "讓水流起來！", "Пусть вода течёт!", "물을 흘려 보내자!", "Vamos fazer a água correr!"}},
            };
            for (const TextRow& row : lines)
            {
                table += std::string(row.key) + "\tCHARACTER_PONDLE\t";
                for (const char* text : row.texts)
                    table += std::string(text) + "\t";
                table += "\n";
            }
            return table;
        }

        bool generateTextTables(GenerationContext& context)
        {
            return context.tree.write(kTextTablePath, textTable()) &&
                   context.tree.write(kSubtitleTablePath, subtitleTable());
        }
    }

    PONDLE_CONTENT_KIND("text tables", ORDER_TEXT, generateTextTables);
}
