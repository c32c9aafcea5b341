-- The hub's pages, one a storyline; the third storyline's page is 1199 (the main hub reads 1002 as its
-- shorts page), and as it has no character of its own its frame holds the storyline's picture. The star and
-- item characters are the fonts' icons: U+2606 the star, U+2680 a collectible's picture, U+2620 the
-- challenges' foe. The star statements are run as stored by a read-only executor that lets them read the
-- game's tables and nothing else; an empty statement shows the storyline's own star counts.

INSERT INTO HubInfo (ID, Storyline, TitleTexture, MainTexture, FrameTexture, TextColor, TextLine1, TextLine2,
                     StarCharacter, ItemCharacter, StarSQL1, StarSQL2, ItemSQL1, ItemSQL2, TextButton, AlertText,
                     Unlocked, DisplayOrder) VALUES
    (1, 1000, '/Pondle/Textures/Hub/title_pondle.png', '/Pondle/Textures/Hub/main_pondle.png',
     '/Pondle/Textures/Hub/frame.png', '255 240 200', 'HUB_PONDLE_LINE1', 'HUB_PONDLE_LINE2', '☆', '⚀',
     '', '',
     'SELECT COUNT(*) FROM CollectibleInfo WHERE Unlocked = 1',
     'SELECT COUNT(*) FROM CollectibleInfo',
     'HUB_PLAY', '', 1, 0),
    (2, 1001, '/Pondle/Textures/Hub/title_tarbo.png', '/Pondle/Textures/Hub/main_tarbo.png',
     '/Pondle/Textures/Hub/frame.png', '220 255 220', 'HUB_TARBO_LINE1', 'HUB_TARBO_LINE2', '☆', '',
     'SELECT TOTAL(Stars) FROM LevelInfo WHERE IgnoreInStarCount = 0 AND PackName IN (SELECT PackName FROM LevelPackInfo WHERE Storyline = 1001 AND IsLevelPack = 1 AND ID >= 0)',
     'SELECT 3 * COUNT(*) FROM LevelInfo WHERE IgnoreInStarCount = 0 AND PackName IN (SELECT PackName FROM LevelPackInfo WHERE Storyline = 1001 AND IsLevelPack = 1 AND ID >= 0)',
     '', '', 'HUB_PLAY', 'HUB_TARBO_LOCKED', 0, 1),
    (3, 1199, '/Pondle/Textures/Hub/title_vexo.png', '/Pondle/Textures/Hub/main_vexo.png',
     '/Pondle/Textures/Hub/frame_vexo.png', '255 200 255', 'HUB_VEXO_LINE1', 'HUB_VEXO_LINE2', '', '☠',
     '', '',
     'SELECT COUNT(*) FROM VexoChallengeInfo WHERE Completed = 1',
     'SELECT COUNT(*) FROM VexoChallengeInfo',
     'HUB_PLAY', 'HUB_VEXO_LOCKED', 1, 2);

-- Opening the hub on three days in a row earns the daily dose.
INSERT INTO Achievements (RowID, ID, PreEarnedDescription, EarnedDescription, Image, Points, SortingGroup) VALUES
    (2, 'ACH_DAILY_DOSE', 'ACH_DAILY_DOSE_PRE', 'ACH_DAILY_DOSE_EARNED', 'daily_dose.png', 20, 1);
