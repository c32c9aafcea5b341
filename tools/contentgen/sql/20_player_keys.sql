-- Every key row of PlayerData and Settings. The game only ever updates these rows, never inserts them, so a
-- key missing here cannot be written at all.

INSERT INTO PlayerData (EventName, EventValue, EventStringValue) VALUES
    ('SpeedDemon_PreviousLevelPack', -1, ''),
    ('SpeedDemon_TimeStamp', 0, ''),
    ('SpeedDemon_LevelsCompleted', 0, ''),
    ('CloudSyncPrompted', 0, ''),
    ('PreferredLanguage', -1, ''),
    ('EDOB', 0, ''),
    ('DailyDose', 0, ''),
    ('PlayerSeenLOTW', 0, ''),
    ('Player_Seen_Tarbo', 0, ''),
    ('LOTWBaseAssetsDownloaded', 0, ''),
    ('StarSeedsKilled', 0, ''),
    ('RateMePromptEligible', 1, ''),
    ('RateMePromptNumToPrompt', 10, ''),
    ('DateOfNextVANTCheck', 0, ''),
    ('VANTDownloadWasInterrupted', 0, ''),
    ('PromotionSuffix', 0, ''),
    ('ThemeSuffix', 0, '');

INSERT INTO Settings (Name, Value) VALUES
    ('DatabaseVersion', 1),
    ('CloudSync', 0),
    ('AllowFacebookPublishing', -1),
    ('AudioOn', 1),
    ('MusicOn', 1),
    ('VoiceOn', 1),
    ('SubtitlesOn', 1),
    ('RateAppAvailable', 1),
    ('Graphics', 0),
    ('TargetFramerate', 60);
