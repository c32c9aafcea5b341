-- The save database: every table the game reads or writes. Run first, on an empty database.
-- Column names are spelled as the game's name tables spell them.

CREATE TABLE LevelPackInfo (
    ID INTEGER NOT NULL,
    Storyline INTEGER NOT NULL DEFAULT 1000,
    PackName TEXT NOT NULL UNIQUE,
    Hidden INTEGER NOT NULL DEFAULT 0,
    Unlocked INTEGER NOT NULL DEFAULT 0,
    StarsRequired INTEGER NOT NULL DEFAULT 0,
    TitleText TEXT NOT NULL DEFAULT '',
    SubtitleText TEXT NOT NULL DEFAULT '',
    LockedText TEXT NOT NULL DEFAULT '',
    MainTexture TEXT NOT NULL DEFAULT '',
    FrameTexture TEXT NOT NULL DEFAULT '',
    LockedTexture TEXT NOT NULL DEFAULT '',
    IsLevelPack INTEGER NOT NULL DEFAULT 1,
    FB_AlbumName TEXT NOT NULL DEFAULT '',
    SimulateUnlock INTEGER NOT NULL DEFAULT 0,
    Sandbox_Level TEXT NOT NULL DEFAULT '',
    LevelSelectXML TEXT NOT NULL DEFAULT '',
    SandboxLevelSelectXML TEXT NOT NULL DEFAULT '',
    iPadOnly INTEGER NOT NULL DEFAULT 0,
    DisplayOrder INTEGER NOT NULL DEFAULT 0,
    MusicGroup INTEGER NOT NULL DEFAULT 0,
    BackgroundTexture TEXT NOT NULL DEFAULT ''
);

CREATE TABLE LevelInfo (
    ID INTEGER NOT NULL,
    Name TEXT NOT NULL,
    Filename TEXT NOT NULL,
    PackName TEXT NOT NULL,
    Stars INTEGER NOT NULL DEFAULT 0,
    Unlocked INTEGER NOT NULL DEFAULT 0,
    TimesPlayed INTEGER NOT NULL DEFAULT 0,
    TimesFinished INTEGER NOT NULL DEFAULT 0,
    ParTime INTEGER NOT NULL DEFAULT 60,
    BestScore INTEGER NOT NULL DEFAULT 0,
    CollectibleFound TEXT NOT NULL DEFAULT '',
    PlayTime INTEGER NOT NULL DEFAULT 0,
    TimesRetried INTEGER NOT NULL DEFAULT 0,
    IgnoreInStarCount INTEGER NOT NULL DEFAULT 0,
    Type INTEGER NOT NULL DEFAULT 0,
    StartDate TEXT,
    EndDate TEXT,
    Available INTEGER NOT NULL DEFAULT 1,
    IsBonus INTEGER NOT NULL DEFAULT 0,
    HintsUnlocked INTEGER NOT NULL DEFAULT 0,
    BestTime INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX LevelInfoByPack ON LevelInfo (PackName, ID);
CREATE INDEX LevelInfoByFile ON LevelInfo (Filename);
CREATE INDEX LevelInfoByName ON LevelInfo (Name);

CREATE TABLE PlayerData (
    ID INTEGER PRIMARY KEY,
    EventName TEXT NOT NULL UNIQUE,
    EventValue INTEGER NOT NULL DEFAULT 0,
    EventStringValue TEXT NOT NULL DEFAULT ''
);

CREATE TABLE Settings (
    Name TEXT NOT NULL UNIQUE,
    Value INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE IAPInfo (
    ID INTEGER NOT NULL,
    Internal TEXT NOT NULL UNIQUE,
    Downloaded INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE HubInfo (
    ID INTEGER NOT NULL,
    Storyline INTEGER NOT NULL,
    TitleTexture TEXT NOT NULL DEFAULT '',
    MainTexture TEXT NOT NULL DEFAULT '',
    FrameTexture TEXT NOT NULL DEFAULT '',
    TextColor TEXT NOT NULL DEFAULT '255 255 255',
    TextLine1 TEXT NOT NULL DEFAULT '',
    TextLine2 TEXT NOT NULL DEFAULT '',
    StarCharacter TEXT NOT NULL DEFAULT '',
    ItemCharacter TEXT NOT NULL DEFAULT '',
    StarSQL1 TEXT NOT NULL DEFAULT '',
    StarSQL2 TEXT NOT NULL DEFAULT '',
    ItemSQL1 TEXT NOT NULL DEFAULT '',
    ItemSQL2 TEXT NOT NULL DEFAULT '',
    TextButton TEXT NOT NULL DEFAULT '',
    AlertText TEXT NOT NULL DEFAULT '',
    Unlocked INTEGER NOT NULL DEFAULT 0,
    DisplayOrder INTEGER NOT NULL DEFAULT 0,
    BackgroundTexture TEXT NOT NULL DEFAULT '',
    MusicGroup INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE LOWInfo (
    ID INTEGER NOT NULL,
    Storyline INTEGER NOT NULL,
    PackName TEXT NOT NULL DEFAULT '',
    LevelName TEXT NOT NULL DEFAULT '',
    StartDate TEXT,
    ExpirationDate TEXT,
    PlayButtonTexture TEXT NOT NULL DEFAULT '',
    TitleText TEXT NOT NULL DEFAULT '',
    SubtitleText TEXT NOT NULL DEFAULT '',
    levelStoryline INTEGER NOT NULL DEFAULT 1000
);

CREATE TABLE VexoChallengeInfo (
    ID INTEGER NOT NULL UNIQUE,
    Available INTEGER NOT NULL DEFAULT 0,
    Completed INTEGER NOT NULL DEFAULT 0,
    LevelName TEXT NOT NULL,
    LevelRequirements TEXT NOT NULL DEFAULT '',
    TimesPlayed INTEGER NOT NULL DEFAULT 0,
    TimesCompleted INTEGER NOT NULL DEFAULT 0,
    Desc TEXT NOT NULL DEFAULT '',
    DisplayOrder INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE CollectibleInfo (
    ID INTEGER NOT NULL UNIQUE,
    Unlocked INTEGER NOT NULL DEFAULT 0,
    HasViewed INTEGER NOT NULL DEFAULT 0,
    BaseName TEXT NOT NULL UNIQUE,
    GroupTitle TEXT NOT NULL DEFAULT '',
    RowID INTEGER NOT NULL DEFAULT 0,
    HasFrame INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE CollectionInfo (
    ID INTEGER NOT NULL,
    GroupTitle TEXT NOT NULL DEFAULT '',
    RowID INTEGER NOT NULL DEFAULT 0,
    LevelFile TEXT NOT NULL DEFAULT ''
);

-- The engine's achievement manager reads ID, Hidden, the descriptions, Image, Points, PercentComplete and
-- SortingGroup; the game adds its shelf place, viewed flag and counter.
CREATE TABLE Achievements (
    RowID INTEGER NOT NULL,
    HasViewed INTEGER NOT NULL DEFAULT 0,
    ID TEXT NOT NULL UNIQUE,
    Progress INTEGER NOT NULL DEFAULT 0,
    PercentComplete REAL NOT NULL DEFAULT 0,
    Hidden INTEGER NOT NULL DEFAULT 0,
    PreEarnedDescription TEXT NOT NULL DEFAULT '',
    EarnedDescription TEXT NOT NULL DEFAULT '',
    FacebookDescription TEXT NOT NULL DEFAULT '',
    Image TEXT NOT NULL DEFAULT '',
    Points INTEGER NOT NULL DEFAULT 0,
    SortingGroup INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE VoiceInfo (
    ID INTEGER NOT NULL,
    Filename TEXT NOT NULL,
    Character TEXT NOT NULL DEFAULT '',
    LineType TEXT NOT NULL,
    Location TEXT,
    Animation TEXT NOT NULL DEFAULT '',
    NextLine TEXT,
    IsReply INTEGER NOT NULL DEFAULT 0,
    AppearFromPack INTEGER NOT NULL DEFAULT 0,
    NextLineDelay REAL NOT NULL DEFAULT 0
);

CREATE TABLE TimebasedEventInfo (
    ID INTEGER NOT NULL,
    EventName TEXT NOT NULL,
    StartDate TEXT,
    EndDate TEXT
);

CREATE TABLE InspiredByLevelInfo (
    ID INTEGER NOT NULL,
    Storyline INTEGER NOT NULL DEFAULT 1000,
    PackName TEXT NOT NULL DEFAULT '',
    DisplayOrder INTEGER NOT NULL DEFAULT 0,
    LevelName TEXT NOT NULL DEFAULT '',
    ShortsInfoName TEXT NOT NULL DEFAULT '',
    IsNew INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE InspiredByShortsInfo (
    ID INTEGER NOT NULL,
    Name TEXT NOT NULL DEFAULT '',
    Title TEXT NOT NULL DEFAULT '',
    URL TEXT NOT NULL DEFAULT '',
    Texture TEXT NOT NULL DEFAULT '',
    DisplayOrder INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE CommandURI (
    HeldPushCommand TEXT NOT NULL
);
