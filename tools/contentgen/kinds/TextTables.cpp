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
            // The first field of a written row. In kTexts it is a text key such as CHALLENGES,
            // which the challenge list's title names as its text; in subtitleTable() it is the
            // base name of a voice file. It must not be null, since a std::string is made from it.
            // Nothing here looks for duplicates: two rows with one key would both be written, so
            // search the table before adding one.
            const char* key;
            // Texts are matched to languages by position alone. Leaving one out in the middle does
            // not leave a gap there: without the German "Ja", the row YES would put "Sí" under
            // German, shift all later texts one place left and end with a null pointer under
            // Portuguese. More than eleven texts do not compile. A new language needs this size
            // raised, and its text put at the same place in the rows of both tables.
            const char* texts[11];
        };

        // Rows are written in this order. Some hold more than plain captions. LANGUAGE_NAME gives
        // each language's name in that language, not a translation of one word. HINT_UNLOCK_MSG
        // carries one %d in all eleven texts, which a translation must keep, wherever the number
        // falls in its sentence. CHALLENGE_DESC_2 spells out its 60 seconds in each text, so a new
        // limit means eleven edits. An achievement takes three rows: its name, then _PRE and
        // _EARNED. PLAY and HUB_PLAY read the same but are separate rows, so changing one leaves
        // the other as it was.
        const TextRow kTexts[] = {
            {"LOADING",
             {"LOADING", "CHARGEMENT", "CARICAMENTO", "LÄDT", "CARGANDO", "読み込み中", "加载中", "載入中", "ЗАГРУЗКА",
              "로딩 중", "CARREGANDO"}},
            {"SETTINGS",
             {"Settings", "Réglages", "Impostazioni", "Einstellungen", "Ajustes", "設定", "设置", "設定", "Настройки",
              "설정", "Ajustes"}},
            {"LANGUAGES",
             {"Language", "Langue", "Lingua", "Sprache", "Idioma", "言語", "语言", "語言", "Язык", "언어", "Idioma"}},
            {"LANGUAGE_NAME",
             {"English", "Français", "Italiano", "Deutsch", "Español", "日本語", "简体中文", "繁體中文", "Русский",
              "한국어", "Português"}},
            {"PLAY",
             {"Play", "Jouer", "Gioca", "Spielen", "Jugar", "プレイ", "开始", "開始", "Играть", "플레이", "Jogar"}},
            {"LEVEL",
             {"Level", "Niveau", "Livello", "Level", "Nivel", "レベル", "关卡", "關卡", "Уровень", "레벨", "Fase"}},
            {"LEVELS",
             {"Levels", "Niveaux", "Livelli", "Level", "Niveles", "レベル", "关卡", "關卡", "Уровни", "레벨", "Fases"}},
            {"RESET",
             {"Reset", "Réinitialiser", "Azzera", "Zurücksetzen", "Reiniciar", "リセット", "重置", "重置", "Сбросить",
              "초기화", "Reiniciar"}},
            {"CANCEL",
             {"Cancel", "Annuler", "Annulla", "Abbrechen", "Cancelar", "キャンセル", "取消", "取消", "Отмена", "취소",
              "Cancelar"}},
            {"YES", {"Yes", "Oui", "Sì", "Ja", "Sí", "はい", "是", "是", "Да", "예", "Sim"}},
            {"NO", {"No", "Non", "No", "Nein", "No", "いいえ", "否", "否", "Нет", "아니요", "Não"}},
            {"RE_DOWNLOAD_ALT",
             {"Connect to the internet to download this content.", "Connecte-toi à Internet pour télécharger ce contenu.",
              "Connettiti a Internet per scaricare questo contenuto.",
              "Verbinde dich mit dem Internet, um diesen Inhalt zu laden.",
              "Conéctate a Internet para descargar este contenido.",
              "このコンテンツをダウンロードするにはインターネットに接続してください。", "请连接网络以下载此内容。",
              "請連接網路以下載此內容。", "Подключись к интернету, чтобы загрузить это.",
              "이 콘텐츠를 받으려면 인터넷에 연결하세요.", "Conecte-se à internet para baixar este conteúdo."}},
            {"OK", {"OK", "OK", "OK", "OK", "Aceptar", "OK", "确定", "確定", "ОК", "확인", "OK"}},
            {"ARE_YOU_SURE",
             {"Are you sure?", "Êtes-vous sûr ?", "Sei sicuro?", "Bist du sicher?", "¿Seguro?", "よろしいですか？",
              "确定吗？", "確定嗎？", "Вы уверены?", "정말인가요?", "Tem certeza?"}},
            {"CANNOT_BE_UNDONE",
             {"This cannot be undone.", "Action irréversible.", "Non si può annullare.",
              "Das lässt sich nicht rückgängig machen.", "No se puede deshacer.", "元に戻せません。",
              "此操作无法撤销。", "此操作無法復原。", "Это нельзя отменить.", "되돌릴 수 없습니다.",
              "Não pode ser desfeito."}},
            {"GAME_IS_RESET",
             {"Your progress was reset.", "Progression réinitialisée.", "Progressi azzerati.",
              "Fortschritt zurückgesetzt.", "Progreso reiniciado.", "進行状況をリセットしました。", "进度已重置。",
              "進度已重置。", "Прогресс сброшен.", "진행 상황이 초기화되었습니다.", "Progresso reiniciado."}},
            {"PROCESSING",
             {"Working...", "Un instant...", "Attendere...", "Einen Moment...", "Un momento...", "処理中...",
              "处理中...", "處理中...", "Подождите...", "처리 중...", "Aguarde..."}},
            {"DOWNLOADING",
             {"Downloading...", "Téléchargement...", "Download...", "Lädt herunter...", "Descargando...",
              "ダウンロード中...", "下载中...", "下載中...", "Загрузка...", "다운로드 중...", "Baixando..."}},
            {"DOWNLOAD_SUCCESS",
             {"Download complete!", "Téléchargement terminé !", "Download completato!", "Download fertig!",
              "¡Descarga completa!", "ダウンロード完了！", "下载完成！", "下載完成！", "Загрузка завершена!",
              "다운로드 완료!", "Download concluído!"}},
            {"DOWNLOADING_FAILED",
             {"Download failed.", "Échec du téléchargement.", "Download non riuscito.", "Download fehlgeschlagen.",
              "Error de descarga.", "ダウンロード失敗。", "下载失败。", "下載失敗。", "Ошибка загрузки.",
              "다운로드 실패.", "Falha no download."}},
            {"ERROR_NETWORK",
             {"No connection.", "Pas de connexion.", "Nessuna connessione.", "Keine Verbindung.", "Sin conexión.",
              "接続できません。", "无网络连接。", "無網路連線。", "Нет соединения.", "연결 없음.", "Sem conexão."}},
            {"WHOOPS",
             {"Whoops!", "Oups !", "Ops!", "Hoppla!", "¡Uy!", "おっと！", "哎呀！", "哎呀！", "Ой!", "이런!", "Opa!"}},
            {"SUCCESS",
             {"Well done!", "Bravo !", "Ben fatto!", "Gut gemacht!", "¡Bien hecho!", "よくできました！", "干得好！",
              "做得好！", "Отлично!", "잘했어요!", "Muito bem!"}},
            {"TRY_NOW",
             {"Try it!", "Essayer !", "Provalo!", "Ausprobieren!", "¡Pruébalo!", "試してみよう！", "试试看！",
              "試試看！", "Попробуй!", "해 보세요!", "Experimente!"}},
            {"HI_SCORE",
             {"Best", "Record", "Record", "Rekord", "Récord", "ベスト", "最高分", "最高分", "Рекорд", "최고 기록",
              "Recorde"}},
            {"MAX_SCORE",
             {"Top score", "Score max", "Punteggio max", "Höchstwert", "Puntuación máx.", "最高スコア", "满分", "滿分",
              "Макс. счёт", "최대 점수", "Pontuação máx."}},
            {"NEW_LEVEL",
             {"New level!", "Nouveau niveau !", "Nuovo livello!", "Neues Level!", "¡Nivel nuevo!", "新レベル！",
              "新关卡！", "新關卡！", "Новый уровень!", "새 레벨!", "Nova fase!"}},
            {"CHALLENGES",
             {"Challenges", "Défis", "Sfide", "Herausforderungen", "Desafíos", "チャレンジ", "挑战", "挑戰",
              "Испытания", "도전", "Desafios"}},
            {"CHALLENGE_COMPLETE",
             {"Challenge complete!", "Défi réussi !", "Sfida completata!", "Geschafft!", "¡Desafío superado!",
              "チャレンジ達成！", "挑战完成！", "挑戰完成！", "Испытание пройдено!", "도전 완료!",
              "Desafio concluído!"}},
            {"SELECT_AGE",
             {"How old are you?", "Quel âge as-tu ?", "Quanti anni hai?", "Wie alt bist du?", "¿Cuántos años tienes?",
              "何歳ですか？", "你几岁了？", "你幾歲了？", "Сколько тебе лет?", "몇 살이에요?",
              "Quantos anos você tem?"}},
            {"PACK_LOCKED_HEADER",
             {"Locked", "Verrouillé", "Bloccato", "Gesperrt", "Bloqueado", "ロック中", "未解锁", "未解鎖", "Закрыто",
              "잠김", "Bloqueado"}},
            {"PACK_LOCKED_BODY",
             {"Collect more stars to open.", "Récolte plus d'étoiles.", "Raccogli più stelle.", "Sammle mehr Sterne.",
              "Consigue más estrellas.", "もっと星を集めよう。", "收集更多星星来解锁。", "收集更多星星來解鎖。",
              "Собери больше звёзд.", "별을 더 모으세요.", "Junte mais estrelas."}},
            {"NUMBER_STARS",
             {"Stars", "Étoiles", "Stelle", "Sterne", "Estrellas", "星", "星星", "星星", "Звёзды", "별", "Estrelas"}},
            {"RATE_TITLE",
             {"Enjoying the game?", "Le jeu te plaît ?", "Ti piace il gioco?", "Gefällt dir das Spiel?",
              "¿Te gusta el juego?", "楽しんでいますか？", "喜欢这个游戏吗？", "喜歡這個遊戲嗎？", "Нравится игра?",
              "게임이 재미있나요?", "Gostando do jogo?"}},
            {"RATE_LATER",
             {"Later", "Plus tard", "Più tardi", "Später", "Más tarde", "あとで", "以后", "以後", "Позже", "나중에",
              "Depois"}},
            {"CINEMATIC_SKIP_PROMPT",
             {"Tap to skip", "Touche pour passer", "Tocca per saltare", "Tippen zum Überspringen", "Toca para saltar",
              "タップでスキップ", "轻触跳过", "輕觸跳過", "Нажми, чтобы пропустить", "탭하여 건너뛰기",
              "Toque para pular"}},
            {"HINT_UNLOCK_MSG",
             {"Use %d hint token to see how this level is solved?",
              "Utiliser %d jeton d'indice pour voir la solution ?", "Usare %d gettone indizio per la soluzione?",
              "%d Hinweis-Münze für die Lösung einsetzen?", "¿Usar %d ficha de pista para ver la solución?",
              "ヒントトークンを%d枚使って解き方を見ますか？", "使用%d个提示币查看解法？", "使用%d個提示幣查看解法？",
              "Потратить %d жетон подсказки на решение?", "힌트 토큰 %d개로 풀이를 볼까요?",
              "Usar %d ficha de dica para ver a solução?"}},
            {"HINT_TOOLTIP",
             {"Stuck? Try a hint!", "Bloqué ? Essaie un indice !", "Bloccato? Prova un indizio!",
              "Festgesteckt? Hol dir einen Hinweis!", "¿Atascado? ¡Prueba una pista!", "困ったらヒント！",
              "卡住了？试试提示！", "卡住了？試試提示！", "Застрял? Возьми подсказку!", "막혔나요? 힌트를 써 보세요!",
              "Travou? Use uma dica!"}},
            {"HINT_SHOW",
             {"Show hint", "Voir l'indice", "Mostra indizio", "Hinweis zeigen", "Ver pista", "ヒントを見る",
              "查看提示", "查看提示", "Подсказка", "힌트 보기", "Ver dica"}},
            {"HINT_SKIP_LEVEL",
             {"Skip level", "Passer le niveau", "Salta livello", "Level überspringen", "Saltar nivel",
              "レベルをスキップ", "跳过关卡", "跳過關卡", "Пропустить", "레벨 건너뛰기", "Pular fase"}},
            {"BONUS_LEVEL_LOCKED",
             {"Bonus level locked", "Niveau bonus verrouillé", "Livello bonus bloccato", "Bonuslevel gesperrt",
              "Nivel extra bloqueado", "ボーナスレベルはロック中", "奖励关卡未解锁", "獎勵關卡未解鎖",
              "Бонусный уровень закрыт", "보너스 레벨 잠김", "Fase bônus bloqueada"}},
            {"CHARACTER_PONDLE",
             {"Pondle", "Pondle", "Pondle", "Pondle", "Pondle", "ポンドル", "庞朵", "龐朵", "Пондл", "폰들", "Pondle"}},
            {"LP_ORSOLO",
             {"Orsolo Shore", "Rivage d'Orsolo", "Riva di Orsolo", "Orsolo-Ufer", "Orilla de Orsolo", "オルソロの岸辺",
              "奥索罗海岸", "奧索羅海岸", "Берег Орсоло", "오르솔로 해안", "Margem de Orsolo"}},
            {"LP_VARORE",
             {"Varore Hills", "Collines de Varore", "Colline di Varore", "Varore-Hügel", "Colinas de Varore",
              "ヴァロールの丘", "瓦罗尔丘陵", "瓦羅爾丘陵", "Холмы Варора", "바로르 언덕", "Colinas de Varore"}},

            // Keys the save database's rows name: packs, hub pages, achievements, challenges, album groups.
            {"PACK_TITLE_PONDLE",
             {"Pondle's Adventure", "L'aventure de Pondle", "L'avventura di Pondle", "Pondles Abenteuer",
              "La aventura de Pondle", "ポンドルの冒険", "庞朵的冒险", "龐朵的冒險", "Приключения Пондла",
              "폰들의 모험", "A aventura de Pondle"}},
            {"PACK_TITLE_TARBO",
             {"Tarbo's Journey", "Le voyage de Tarbo", "Il viaggio di Tarbo", "Tarbos Reise", "El viaje de Tarbo",
              "タルボの旅", "塔波的旅程", "塔波的旅程", "Путешествие Тарбо", "타르보의 여행", "A jornada de Tarbo"}},
            {"PACK_TITLE_VEXO",
             {"Vexo's Challenges", "Les défis de Vexo", "Le sfide di Vexo", "Vexos Herausforderungen",
              "Los desafíos de Vexo", "ヴェクソのチャレンジ", "维克索的挑战", "維克索的挑戰", "Испытания Вексо",
              "벡소의 도전", "Os desafios de Vexo"}},
            {"PACK_VARORE",
             {"Varore Cove", "Crique de Varore", "Baia di Varore", "Varore-Bucht", "Cala de Varore",
              "ヴァロールの入り江", "瓦罗尔海湾", "瓦羅爾海灣", "Бухта Варора", "바로르 만", "Enseada de Varore"}},
            {"PACK_FLAMES",
             {"Ember Steps", "Marches de braise", "Gradini di brace", "Glutstufen", "Escalones de brasa",
              "残り火の階段", "余烬台阶", "餘燼台階", "Угольные ступени", "불씨 계단", "Degraus de brasa"}},
            {"PACK_BONUS",
             {"Bonus Levels", "Niveaux bonus", "Livelli bonus", "Bonuslevel", "Niveles extra", "ボーナスレベル",
              "奖励关卡", "獎勵關卡", "Бонусные уровни", "보너스 레벨", "Fases bônus"}},
            {"PACK_SECRET",
             {"Secret Levels", "Niveaux secrets", "Livelli segreti", "Geheime Level", "Niveles secretos",
              "秘密のレベル", "秘密关卡", "秘密關卡", "Секретные уровни", "비밀 레벨", "Fases secretas"}},
            {"PACK_GROWING",
             {"Mossy Bank", "Berge moussue", "Riva muschiosa", "Mooshang", "Orilla musgosa", "苔むした土手", "青苔河岸",
              "青苔河岸", "Мшистый берег", "이끼 낀 둑", "Margem musgosa"}},
            {"PACK_MIRE",
             {"Grey Mire", "Marais gris", "Palude grigia", "Grauer Sumpf", "Ciénaga gris", "灰色の沼", "灰色沼泽",
              "灰色沼澤", "Серая топь", "회색 늪", "Pântano cinzento"}},
            {"PACK_VEXO",
             {"Vexo's Lair", "Le repaire de Vexo", "La tana di Vexo", "Vexos Versteck", "La guarida de Vexo",
              "ヴェクソの隠れ家", "维克索的巢穴", "維克索的巢穴", "Логово Вексо", "벡소의 은신처", "O covil de Vexo"}},
            {"PACK_LOCKED",
             {"Collect more stars to open this pack.", "Récolte plus d'étoiles pour ouvrir ce monde.",
              "Raccogli più stelle per aprire questo mondo.", "Sammle mehr Sterne, um diese Welt zu öffnen.",
              "Consigue más estrellas para abrir este mundo.", "星を集めてこのワールドを開こう。",
              "收集更多星星来解锁此世界。", "收集更多星星來解鎖此世界。",
              "Собери больше звёзд, чтобы открыть этот мир.", "별을 더 모아 이 월드를 여세요.",
              "Junte mais estrelas para abrir este mundo."}},
            {"HUB_PLAY",
             {"Play", "Jouer", "Gioca", "Spielen", "Jugar", "プレイ", "开始", "開始", "Играть", "플레이", "Jogar"}},
            {"HUB_PONDLE_LINE1",
             {"Help Pondle", "Aide Pondle", "Aiuta Pondle", "Hilf Pondle", "Ayuda a Pondle", "ポンドルを助けよう",
              "帮助庞朵", "幫助龐朵", "Помоги Пондлу", "폰들을 도와주세요", "Ajude Pondle"}},
            {"HUB_PONDLE_LINE2",
             {"Dig to bring the water home!", "Creuse pour guider l'eau !", "Scava per guidare l'acqua!",
              "Grab dem Wasser den Weg frei!", "¡Cava para guiar el agua!", "掘って水を届けよう！",
              "挖开泥土引水回家！", "挖開泥土引水回家！", "Копай и веди воду домой!", "땅을 파서 물을 보내요!",
              "Cave para levar a água!"}},
            {"HUB_TARBO_LINE1",
             {"Join Tarbo", "Rejoins Tarbo", "Unisciti a Tarbo", "Begleite Tarbo", "Únete a Tarbo", "タルボと一緒に",
              "加入塔波", "加入塔波", "Присоединяйся к Тарбо", "타르보와 함께", "Junte-se a Tarbo"}},
            {"HUB_TARBO_LINE2",
             {"Steam, clouds and rain!", "Vapeur, nuages et pluie !", "Vapore, nuvole e pioggia!",
              "Dampf, Wolken und Regen!", "¡Vapor, nubes y lluvia!", "蒸気と雲と雨！", "蒸汽、云和雨！",
              "蒸汽、雲和雨！", "Пар, облака и дождь!", "증기, 구름, 그리고 비!", "Vapor, nuvens e chuva!"}},
            {"HUB_TARBO_LOCKED",
             {"Finish Pondle's first pack to meet Tarbo.", "Termine le premier monde pour rencontrer Tarbo.",
              "Finisci il primo mondo per incontrare Tarbo.", "Schließe die erste Welt ab, um Tarbo zu treffen.",
              "Termina el primer mundo para conocer a Tarbo.", "最初のワールドをクリアしてタルボに会おう。",
              "完成第一个世界来认识塔波。", "完成第一個世界來認識塔波。", "Пройди первый мир, чтобы встретить Тарбо.",
              "첫 월드를 끝내고 타르보를 만나세요.", "Termine o primeiro mundo para conhecer Tarbo."}},
            {"HUB_VEXO_LINE1",
             {"Beat Vexo", "Bats Vexo", "Sconfiggi Vexo", "Besiege Vexo", "Vence a Vexo", "ヴェクソに勝とう",
              "击败维克索", "擊敗維克索", "Победи Вексо", "벡소를 이겨라", "Vença Vexo"}},
            {"HUB_VEXO_LINE2",
             {"Tricky levels with a twist.", "Des niveaux pleins de pièges.", "Livelli pieni di insidie.",
              "Knifflige Level mit Haken.", "Niveles con trampa.", "ひとくせあるレベル。", "暗藏玄机的关卡。",
              "暗藏玄機的關卡。", "Хитрые уровни с подвохом.", "반전이 있는 까다로운 레벨.",
              "Fases cheias de truques."}},
            {"HUB_VEXO_LOCKED",
             {"Earn more stars to face Vexo.", "Gagne plus d'étoiles pour affronter Vexo.",
              "Ottieni più stelle per sfidare Vexo.", "Verdiene mehr Sterne, um Vexo zu begegnen.",
              "Gana más estrellas para enfrentarte a Vexo.", "星を集めてヴェクソに挑もう。",
              "获得更多星星来挑战维克索。", "獲得更多星星來挑戰維克索。",
              "Собери больше звёзд, чтобы сразиться с Вексо.", "별을 더 모아 벡소에게 도전하세요.",
              "Ganhe mais estrelas para enfrentar Vexo."}},
            {"ACH_FIRST_DROP",
             {"First Drop", "Première goutte", "Prima goccia", "Erster Tropfen", "Primera gota", "最初のひとしずく",
              "第一滴水", "第一滴水", "Первая капля", "첫 물방울", "Primeira gota"}},
            {"ACH_FIRST_DROP_PRE",
             {"Deliver water to a door.", "Amène de l'eau à une porte.", "Porta l'acqua a una porta.",
              "Bring Wasser zu einer Tür.", "Lleva agua a una puerta.", "扉に水を届けよう。", "把水送到门口。",
              "把水送到門口。", "Доставь воду к двери.", "문에 물을 전달하세요.", "Leve água até uma porta."}},
            {"ACH_FIRST_DROP_EARNED",
             {"You delivered your first water!", "Ta première eau est arrivée !", "Hai portato la tua prima acqua!",
              "Dein erstes Wasser ist angekommen!", "¡Entregaste tu primera agua!", "初めて水を届けた！",
              "你送出了第一滴水！", "你送出了第一滴水！", "Первая вода доставлена!", "첫 물을 전달했어요!",
              "Você entregou sua primeira água!"}},
            {"ACH_STARTLED",
             {"Startled", "Surpris", "Sorpreso", "Erschrocken", "Sobresaltado", "びっくり", "吓一跳", "嚇一跳", "Испуг",
              "깜짝", "Assustado"}},
            {"ACH_STARTLED_PRE",
             {"Tap a sleeping star seed.", "Touche une graine étoile endormie.", "Tocca un seme stella addormentato.",
              "Tippe einen schlafenden Sternsamen an.", "Toca una semilla estelar dormida.",
              "眠っている星の種をタップしよう。", "轻触沉睡的星星种子。", "輕觸沉睡的星星種子。",
              "Коснись спящего звёздного семечка.", "잠든 별 씨앗을 탭하세요.", "Toque uma semente estelar dormindo."}},
            {"ACH_STARTLED_EARNED",
             {"You woke a star seed!", "Tu as réveillé une graine étoile !", "Hai svegliato un seme stella!",
              "Du hast einen Sternsamen geweckt!", "¡Despertaste una semilla estelar!", "星の種を起こした！",
              "你唤醒了星星种子！", "你喚醒了星星種子！", "Ты разбудил звёздное семечко!", "별 씨앗을 깨웠어요!",
              "Você acordou uma semente estelar!"}},
            {"ACH_ALL_STARS",
             {"Star Gatherer", "Cueilleur d'étoiles", "Raccoglitore di stelle", "Sternensammler",
              "Recolector de estrellas", "星あつめ名人", "星星收集者", "星星收集者", "Собиратель звёзд", "별 수집가",
              "Coletor de estrelas"}},
            {"ACH_ALL_STARS_PRE",
             {"Win every star of a pack.", "Gagne toutes les étoiles d'un monde.", "Vinci tutte le stelle di un mondo.",
              "Hol alle Sterne einer Welt.", "Gana todas las estrellas de un mundo.", "ワールドの星をすべて集めよう。",
              "拿下一个世界的全部星星。", "拿下一個世界的全部星星。", "Собери все звёзды мира.",
              "월드의 별을 모두 얻으세요.", "Ganhe todas as estrelas de um mundo."}},
            {"ACH_ALL_STARS_EARNED",
             {"Every star is yours!", "Toutes les étoiles sont à toi !", "Tutte le stelle sono tue!",
              "Alle Sterne gehören dir!", "¡Todas las estrellas son tuyas!", "星はすべてキミのもの！",
              "所有星星都是你的！", "所有星星都是你的！", "Все звёзды твои!", "모든 별이 당신 것!",
              "Todas as estrelas são suas!"}},
            {"CHALLENGE_DESC_1",
             {"Win without digging.", "Gagne sans creuser.", "Vinci senza scavare.", "Gewinne ohne zu graben.",
              "Gana sin cavar.", "掘らずにクリアしよう。", "不挖掘就过关。", "不挖掘就過關。", "Победи, не копая.",
              "파지 않고 이기세요.", "Vença sem cavar."}},
            {"CHALLENGE_DESC_2",
             {"Win within 60 seconds.", "Gagne en moins de 60 secondes.", "Vinci entro 60 secondi.",
              "Gewinne in 60 Sekunden.", "Gana en menos de 60 segundos.", "60秒以内にクリアしよう。", "60秒内过关。",
              "60秒內過關。", "Победи за 60 секунд.", "60초 안에 이기세요.", "Vença em até 60 segundos."}},
            {"COLLECTION_SHORE",
             {"Shore Finds", "Trouvailles du rivage", "Tesori della riva", "Strandfunde", "Hallazgos de la orilla",
              "岸辺の宝物", "海岸宝物", "海岸寶物", "Находки с берега", "해안의 발견물", "Achados da margem"}},
            {"COLLECTION_WOODS",
             {"Woodland Finds", "Trouvailles des bois", "Tesori del bosco", "Waldfunde", "Hallazgos del bosque",
              "森の宝物", "森林宝物", "森林寶物", "Лесные находки", "숲의 발견물", "Achados da floresta"}},
        };

        // A tab ends every field, the last of a row included; rows end with a line feed.
        std::string textTable()
        {
            // The heading of the key column. The table is put together in memory as one string:
            // this heading row first, then one line per row of kTexts, with the key in the first
            // field and the texts after it.
            std::string table = "TEXT_ID";
            // The headings come from gameLanguages(), while the texts below come in the order they
            // were typed. Nothing compares the two, so a changed order in gameLanguages() would
            // put texts under the wrong language without any error. The tab goes before each name
            // here because the key's heading is already in place.
            for (const GameLanguage& language : gameLanguages())
                table += std::string("\t") + language.column;
            // The heading row ends straight after the last name, without the closing tab that the
            // text rows have. With eleven languages it holds eleven tabs and a text row twelve, so
            // code that counts tabs must not expect the two to agree.
            table += "\n";
            // The array takes its size from its rows and this loop runs over all of them, so a new
            // caption needs no count changed anywhere in this function.
            for (const TextRow& row : kTexts)
            {
                // The key is turned into a std::string first because two plain character pointers
                // cannot be added. Neither the key nor the texts are escaped or quoted, so they
                // must not contain a tab or a line feed: a tab would push the rest of the row one
                // column to the right, and a line feed would break the row in two.
                table += std::string(row.key) + "\t";
                // A row short of a language leaves that field empty, which the content test reports.
                for (const char* text : row.texts)
                    table += std::string(text ? text : "") + "\t";
                // The tab after the last text is already there, so the row YES ends in "Sim", a
                // tab and the line feed. Splitting such a line at its tabs gives the key, eleven
                // texts and an empty thirteenth piece.
                table += "\n";
            }
            return table;
        }

        // One greeting line per storyline character; the voice files are in the sound list.
        std::string subtitleTable()
        {
            // Two fixed headings stand before the languages here, so the texts start in the third
            // field and not in the second as in textTable(). They have to stay in step with the
            // loop below, which begins each row with the voice file's name and then the character.
            std::string table = "SOUND_FILE_REFERENCE\tcharacter_name";
            // The same source as in textTable(), so both files list the languages in the same
            // order and one row type serves both.
            for (const GameLanguage& language : gameLanguages())
                table += std::string("\t") + language.column;
            // As in the caption table, the heading row has no closing tab: with eleven languages
            // it holds twelve tabs, and a subtitle row thirteen.
            table += "\n";
            // The key is the voice file's name without folder and extension: vo_pondle_hello
            // stands for /Pondle/Audio/VO/vo_pondle_hello.wav, which generateSounds() writes and
            // lists in group 900. The two are tied by this spelling alone, so rename both
            // together, and give a new line here a sound there. The sound is a synthesised chime
            // with no words in it, so the wording can change without touching the audio.
            const TextRow lines[] = {
                {"vo_pondle_hello",
                 {"Let's get that water flowing!", "Faisons couler l'eau !", "Facciamo scorrere l'acqua!",
                  "Lass das Wasser fließen!", "¡Hagamos correr el agua!", "水を流そう！", "让水流起来！",
                  "讓水流起來！", "Пусть вода течёт!", "물을 흘려 보내자!", "Vamos fazer a água correr!"}},
            };
            // Follows the row pattern of textTable(), with the character's field added between the
            // key and the first text.
            for (const TextRow& row : lines)
            {
                // The character is written as the text key CHARACTER_PONDLE, whose row in kTexts
                // holds the name in each language, so renaming that key means changing it here as
                // well. TextRow has no place for a speaker and this constant goes into each row,
                // so a line spoken by another character first needs the speaker made part of the
                // row.
                table += std::string(row.key) + "\tCHARACTER_PONDLE\t";
                // A row here must give all eleven texts. This loop makes a std::string straight
                // from each pointer, which is not allowed for null, whereas textTable() turns a
                // missing text into an empty field.
                for (const char* text : row.texts)
                    table += std::string(text) + "\t";
                // The finished row reads vo_pondle_hello, CHARACTER_PONDLE, then the texts from
                // English to Portuguese, with a tab after each field and the line feed last.
                table += "\n";
            }
            return table;
        }

        // Neither table depends on the other or on anything in the context except the tree that
        // takes the files. Both strings are built afresh from the constant rows and
        // gameLanguages(), so running this again with the same rows gives the same contents.
        bool generateTextTables(GenerationContext& context)
        {
            // The second write runs only if the first succeeds: when the captions cannot be
            // written, the subtitle table is not even built. This differs from generateSounds(),
            // which carries on after a failed file and reports the failure at the end. The result
            // is true only when both tables were written.
            return context.tree.write(kTextTablePath, textTable()) &&
                   context.tree.write(kSubtitleTablePath, subtitleTable());
        }
    } // namespace

    // Registered under ORDER_TEXT, apart from the sounds and the scroll-group pieces, which share
    // ORDER_ASSETS. Generating the voice line and its subtitle does not depend on which runs
    // first, since neither reads the other's output. A kind that reads the written captions, as
    // one collecting their characters for a font would, does need an order that comes after this
    // one.
    PONDLE_CONTENT_KIND("text tables", ORDER_TEXT, generateTextTables);
} // namespace PondleContent
