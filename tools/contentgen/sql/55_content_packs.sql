-- The downloadable content packs: their packs and levels are listed here so that the episode select shows their
-- cards from the first start, but their level files are not in the bundle: the content generator puts them into
-- the pack archives the pack server offers (Packs/ in the build folder), and a pack's update script marks its
-- content item downloaded (IAPInfo.Downloaded) once the archive is installed.
--
--   content item CP_ARTIST_DUNMARROW
--     LP_ARTIST     "Artist's Yard"    artist_01, artist_02, artist_03   (the sandbox pack: its live level
--                                                                        artist_canvas has no goal)
--     LP_DUNMARROW  "Dunmarrow Gully"  dunmarrow_01, dunmarrow_02, dunmarrow_03
--   content item CP_GOAT_ORSOLO
--     LP_GOAT       "Goat Crag"        goat_01, goat_02, goat_03
--     LP_ORSOLO     "Orsolo Shore"     orsolo_01, orsolo_02, orsolo_03
--
-- The packs belong to the main storyline and come after its own packs; their IDs stay in the episode select's
-- range (10 to 57). A bought pack is open from its first level on.

INSERT INTO LevelPackInfo (ID, Storyline, PackName, Unlocked, StarsRequired, TitleText, SubtitleText, LockedText,
                           MainTexture, FrameTexture, LockedTexture, IsLevelPack, FB_AlbumName, LevelSelectXML,
                           SandboxLevelSelectXML, Sandbox_Level, DisplayOrder, IAP_item_id) VALUES
    (50, 1000, 'LP_ARTIST', 1, 0, 'PACK_TITLE_PONDLE', 'PACK_ARTIST', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/artist.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Artist', '', '', '/Pondle/Levels/Packs/artist_canvas', 10, 'CP_ARTIST_DUNMARROW'),
    (51, 1000, 'LP_DUNMARROW', 1, 0, 'PACK_TITLE_PONDLE', 'PACK_DUNMARROW', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/dunmarrow.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Dunmarrow', '', '', '/Pondle/Levels/Packs/dunmarrow_01', 11, 'CP_ARTIST_DUNMARROW'),
    (52, 1000, 'LP_GOAT', 1, 0, 'PACK_TITLE_PONDLE', 'PACK_GOAT', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/goat.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Goat', '', '', '/Pondle/Levels/Packs/goat_01', 12, 'CP_GOAT_ORSOLO'),
    (53, 1000, 'LP_ORSOLO', 1, 0, 'PACK_TITLE_PONDLE', 'PACK_ORSOLO', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/orsolo.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Orsolo', '', '', '/Pondle/Levels/Packs/orsolo_01', 13, 'CP_GOAT_ORSOLO');

INSERT INTO LevelInfo (ID, Name, Filename, PackName, Unlocked, ParTime, IsBonus, IgnoreInStarCount) VALUES
    (1, 'artist_01', '/Pondle/Levels/Packs/artist_01', 'LP_ARTIST', 1, 40, 0, 0),
    (2, 'artist_02', '/Pondle/Levels/Packs/artist_02', 'LP_ARTIST', 0, 50, 0, 0),
    (3, 'artist_03', '/Pondle/Levels/Packs/artist_03', 'LP_ARTIST', 0, 60, 0, 0),
    (1, 'dunmarrow_01', '/Pondle/Levels/Packs/dunmarrow_01', 'LP_DUNMARROW', 1, 45, 0, 0),
    (2, 'dunmarrow_02', '/Pondle/Levels/Packs/dunmarrow_02', 'LP_DUNMARROW', 0, 55, 0, 0),
    (3, 'dunmarrow_03', '/Pondle/Levels/Packs/dunmarrow_03', 'LP_DUNMARROW', 0, 65, 0, 0),
    (1, 'goat_01', '/Pondle/Levels/Packs/goat_01', 'LP_GOAT', 1, 40, 0, 0),
    (2, 'goat_02', '/Pondle/Levels/Packs/goat_02', 'LP_GOAT', 0, 50, 0, 0),
    (3, 'goat_03', '/Pondle/Levels/Packs/goat_03', 'LP_GOAT', 0, 60, 0, 0),
    (1, 'orsolo_01', '/Pondle/Levels/Packs/orsolo_01', 'LP_ORSOLO', 1, 45, 0, 0),
    (2, 'orsolo_02', '/Pondle/Levels/Packs/orsolo_02', 'LP_ORSOLO', 0, 55, 0, 0),
    (3, 'orsolo_03', '/Pondle/Levels/Packs/orsolo_03', 'LP_ORSOLO', 0, 65, 0, 0);
