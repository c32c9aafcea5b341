-- Storylines, their packs and levels: the one list of levels the game ships. The content generator draws every
-- LevelInfo row from its design in tools/contentgen/levels/ (a grid image <Filename>.png, a level file
-- <Filename>.xml and the touch script that wins it); a Filename is a content path without extension.
--
--   storyline 1000 (Pondle)                      folder /Pondle/Levels/Pondle/
--     LP_VARORE     "Varore Cove"     varore_01 … varore_10   digging, rock, spouts, drains
--     LP_FLAMES     "Ember Steps"     flames_01 … flames_08   steam, coal, ice
--     LP_BRAMBLE    "Bramble Hollow"  bramble_01 … bramble_09 moss, switches and gates, big, little and wandering seeds
--     LP_RIVER      "Long River"      river_01 … river_20     a journey down one river, every mechanic the packs taught
--     LP_BONUS      bonus pack        bonus_01 … bonus_03     (ID < 0: bonus levels, clouds without a goal)
--     LP_SECRET     secret levels     secret_01, secret_02    (not a level pack; the album's groups open them)
--   storyline 1001 (Tarbo)                       folder /Pondle/Levels/Tarbo/
--     LP_GROWING    "Mossy Bank"      growing_01 … growing_08 algae, plants, toadstools, acid
--     LP_MIRE       "Grey Mire"       mire_01 … mire_10       switches, gates, pipes, acid, clouds
--   storyline 1002 (Vexo)                        folder /Pondle/Levels/Vexo/
--     LP_BONUS_VEXO "Vexo's Skies"    vexo_01 … vexo_08       clouds, cloud water, rain
--     LP_VEXO_WINDS "Windy Heights"   winds_01 … winds_08     fans, vacuums, decay zones
--
-- The first level of each storyline's first pack starts unlocked, as do the packs the player starts with.

INSERT INTO LevelPackInfo (ID, Storyline, PackName, Unlocked, StarsRequired, TitleText, SubtitleText, LockedText,
                           MainTexture, FrameTexture, LockedTexture, IsLevelPack, FB_AlbumName, LevelSelectXML,
                           SandboxLevelSelectXML, Sandbox_Level, DisplayOrder) VALUES
    (0, 1000, 'LP_VARORE', 1, 0, 'PACK_TITLE_PONDLE', 'PACK_VARORE', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/varore.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Varore', '/Pondle/Layouts/LevelSelect_Varore.xml', '/Pondle/Layouts/SandboxSelect_Varore.xml',
     '/Pondle/Levels/Pondle/varore_01', 0),
    (1, 1000, 'LP_FLAMES', 0, 12, 'PACK_TITLE_PONDLE', 'PACK_FLAMES', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/flames.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Flames', '/Pondle/Layouts/LevelSelect_Flames.xml', '/Pondle/Layouts/SandboxSelect_Flames.xml',
     '/Pondle/Levels/Pondle/flames_01', 1),
    (-1, 1000, 'LP_BONUS', 1, 0, 'PACK_TITLE_PONDLE', 'PACK_BONUS', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/bonus.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     0, 'Bonus', '/Pondle/Layouts/LevelSelect_Bonus.xml', '', '', 5),
    (9999, 1000, 'LP_SECRET', 1, 0, 'PACK_TITLE_PONDLE', 'PACK_SECRET', 'PACK_LOCKED',
     '', '', '', 0, 'Secret', '', '', '', 6),
    (6, 1000, 'LP_BRAMBLE', 0, 27, 'PACK_TITLE_PONDLE', 'PACK_BRAMBLE', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/bramble.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Bramble', '/Pondle/Layouts/LevelSelect_Bramble.xml', '/Pondle/Layouts/SandboxSelect_Bramble.xml',
     '/Pondle/Levels/Pondle/bramble_01', 2),
    (7, 1000, 'LP_RIVER', 0, 45, 'PACK_TITLE_PONDLE', 'PACK_RIVER', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/river.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'River', '/Pondle/Layouts/LevelSelect_River.xml', '/Pondle/Layouts/SandboxSelect_River.xml',
     '/Pondle/Levels/Pondle/river_01', 3),
    (2, 1001, 'LP_GROWING', 1, 0, 'PACK_TITLE_TARBO', 'PACK_GROWING', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/growing.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Growing', '/Pondle/Layouts/LevelSelect_Growing.xml', '/Pondle/Layouts/SandboxSelect_Growing.xml',
     '/Pondle/Levels/Tarbo/growing_01', 0),
    (3, 1001, 'LP_MIRE', 0, 12, 'PACK_TITLE_TARBO', 'PACK_MIRE', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/mire.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Mire', '/Pondle/Layouts/LevelSelect_Mire.xml', '/Pondle/Layouts/SandboxSelect_Mire.xml',
     '/Pondle/Levels/Tarbo/mire_01', 1),
    (4, 1002, 'LP_BONUS_VEXO', 1, 0, 'PACK_TITLE_VEXO', 'PACK_VEXO', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/vexo.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Vexo', '/Pondle/Layouts/LevelSelect_Vexo.xml', '/Pondle/Layouts/SandboxSelect_Vexo.xml',
     '/Pondle/Levels/Vexo/vexo_01', 0),
    (5, 1002, 'LP_VEXO_WINDS', 0, 12, 'PACK_TITLE_VEXO', 'PACK_WINDS', 'PACK_LOCKED',
     '/Pondle/Textures/Packs/winds.png', '/Pondle/Textures/Packs/frame.png', '/Pondle/Textures/Packs/locked.png',
     1, 'Winds', '/Pondle/Layouts/LevelSelect_Winds.xml', '/Pondle/Layouts/SandboxSelect_Winds.xml',
     '/Pondle/Levels/Vexo/winds_01', 1);

INSERT INTO LevelInfo (ID, Name, Filename, PackName, Unlocked, ParTime, IsBonus, IgnoreInStarCount) VALUES
    (1, 'varore_01', '/Pondle/Levels/Pondle/varore_01', 'LP_VARORE', 1, 30, 0, 0),
    (2, 'varore_02', '/Pondle/Levels/Pondle/varore_02', 'LP_VARORE', 0, 35, 0, 0),
    (3, 'varore_03', '/Pondle/Levels/Pondle/varore_03', 'LP_VARORE', 0, 40, 0, 0),
    (4, 'varore_04', '/Pondle/Levels/Pondle/varore_04', 'LP_VARORE', 0, 45, 0, 0),
    (5, 'varore_05', '/Pondle/Levels/Pondle/varore_05', 'LP_VARORE', 0, 50, 0, 0),
    (6, 'varore_06', '/Pondle/Levels/Pondle/varore_06', 'LP_VARORE', 0, 55, 0, 0),
    (7, 'varore_07', '/Pondle/Levels/Pondle/varore_07', 'LP_VARORE', 0, 60, 0, 0),
    (8, 'varore_08', '/Pondle/Levels/Pondle/varore_08', 'LP_VARORE', 0, 65, 0, 0),
    (9, 'varore_09', '/Pondle/Levels/Pondle/varore_09', 'LP_VARORE', 0, 70, 0, 0),
    (10, 'varore_10', '/Pondle/Levels/Pondle/varore_10', 'LP_VARORE', 0, 75, 0, 0),
    (1, 'flames_01', '/Pondle/Levels/Pondle/flames_01', 'LP_FLAMES', 0, 40, 0, 0),
    (2, 'flames_02', '/Pondle/Levels/Pondle/flames_02', 'LP_FLAMES', 0, 45, 0, 0),
    (3, 'flames_03', '/Pondle/Levels/Pondle/flames_03', 'LP_FLAMES', 0, 50, 0, 0),
    (4, 'flames_04', '/Pondle/Levels/Pondle/flames_04', 'LP_FLAMES', 0, 55, 0, 0),
    (5, 'flames_05', '/Pondle/Levels/Pondle/flames_05', 'LP_FLAMES', 0, 60, 0, 0),
    (6, 'flames_06', '/Pondle/Levels/Pondle/flames_06', 'LP_FLAMES', 0, 65, 0, 0),
    (7, 'flames_07', '/Pondle/Levels/Pondle/flames_07', 'LP_FLAMES', 0, 70, 0, 0),
    (8, 'flames_08', '/Pondle/Levels/Pondle/flames_08', 'LP_FLAMES', 0, 75, 0, 0),
    (1, 'bramble_01', '/Pondle/Levels/Pondle/bramble_01', 'LP_BRAMBLE', 0, 45, 0, 0),
    (2, 'bramble_02', '/Pondle/Levels/Pondle/bramble_02', 'LP_BRAMBLE', 0, 50, 0, 0),
    (3, 'bramble_03', '/Pondle/Levels/Pondle/bramble_03', 'LP_BRAMBLE', 0, 55, 0, 0),
    (4, 'bramble_04', '/Pondle/Levels/Pondle/bramble_04', 'LP_BRAMBLE', 0, 60, 0, 0),
    (5, 'bramble_05', '/Pondle/Levels/Pondle/bramble_05', 'LP_BRAMBLE', 0, 65, 0, 0),
    (6, 'bramble_06', '/Pondle/Levels/Pondle/bramble_06', 'LP_BRAMBLE', 0, 70, 0, 0),
    (7, 'bramble_07', '/Pondle/Levels/Pondle/bramble_07', 'LP_BRAMBLE', 0, 75, 0, 0),
    (8, 'bramble_08', '/Pondle/Levels/Pondle/bramble_08', 'LP_BRAMBLE', 0, 80, 0, 0),
    (9, 'bramble_09', '/Pondle/Levels/Pondle/bramble_09', 'LP_BRAMBLE', 0, 85, 0, 0),
    (1, 'river_01', '/Pondle/Levels/Pondle/river_01', 'LP_RIVER', 0, 50, 0, 0),
    (2, 'river_02', '/Pondle/Levels/Pondle/river_02', 'LP_RIVER', 0, 55, 0, 0),
    (3, 'river_03', '/Pondle/Levels/Pondle/river_03', 'LP_RIVER', 0, 60, 0, 0),
    (4, 'river_04', '/Pondle/Levels/Pondle/river_04', 'LP_RIVER', 0, 65, 0, 0),
    (5, 'river_05', '/Pondle/Levels/Pondle/river_05', 'LP_RIVER', 0, 70, 0, 0),
    (6, 'river_06', '/Pondle/Levels/Pondle/river_06', 'LP_RIVER', 0, 75, 0, 0),
    (7, 'river_07', '/Pondle/Levels/Pondle/river_07', 'LP_RIVER', 0, 80, 0, 0),
    (8, 'river_08', '/Pondle/Levels/Pondle/river_08', 'LP_RIVER', 0, 85, 0, 0),
    (9, 'river_09', '/Pondle/Levels/Pondle/river_09', 'LP_RIVER', 0, 90, 0, 0),
    (10, 'river_10', '/Pondle/Levels/Pondle/river_10', 'LP_RIVER', 0, 95, 0, 0),
    (11, 'river_11', '/Pondle/Levels/Pondle/river_11', 'LP_RIVER', 0, 100, 0, 0),
    (12, 'river_12', '/Pondle/Levels/Pondle/river_12', 'LP_RIVER', 0, 105, 0, 0),
    (13, 'river_13', '/Pondle/Levels/Pondle/river_13', 'LP_RIVER', 0, 110, 0, 0),
    (14, 'river_14', '/Pondle/Levels/Pondle/river_14', 'LP_RIVER', 0, 115, 0, 0),
    (15, 'river_15', '/Pondle/Levels/Pondle/river_15', 'LP_RIVER', 0, 120, 0, 0),
    (16, 'river_16', '/Pondle/Levels/Pondle/river_16', 'LP_RIVER', 0, 125, 0, 0),
    (17, 'river_17', '/Pondle/Levels/Pondle/river_17', 'LP_RIVER', 0, 130, 0, 0),
    (18, 'river_18', '/Pondle/Levels/Pondle/river_18', 'LP_RIVER', 0, 135, 0, 0),
    (19, 'river_19', '/Pondle/Levels/Pondle/river_19', 'LP_RIVER', 0, 140, 0, 0),
    (20, 'river_20', '/Pondle/Levels/Pondle/river_20', 'LP_RIVER', 0, 145, 0, 0),
    (1, 'bonus_01', '/Pondle/Levels/Pondle/bonus_01', 'LP_BONUS', 1, 45, 1, 0),
    (2, 'bonus_02', '/Pondle/Levels/Pondle/bonus_02', 'LP_BONUS', 0, 50, 1, 0),
    (3, 'bonus_03', '/Pondle/Levels/Pondle/bonus_03', 'LP_BONUS', 0, 55, 1, 0),
    (1, 'secret_01', '/Pondle/Levels/Pondle/secret_01', 'LP_SECRET', 0, 60, 0, 1),
    (2, 'secret_02', '/Pondle/Levels/Pondle/secret_02', 'LP_SECRET', 0, 65, 0, 1),
    (1, 'growing_01', '/Pondle/Levels/Tarbo/growing_01', 'LP_GROWING', 1, 30, 0, 0),
    (2, 'growing_02', '/Pondle/Levels/Tarbo/growing_02', 'LP_GROWING', 0, 35, 0, 0),
    (3, 'growing_03', '/Pondle/Levels/Tarbo/growing_03', 'LP_GROWING', 0, 40, 0, 0),
    (4, 'growing_04', '/Pondle/Levels/Tarbo/growing_04', 'LP_GROWING', 0, 45, 0, 0),
    (5, 'growing_05', '/Pondle/Levels/Tarbo/growing_05', 'LP_GROWING', 0, 50, 0, 0),
    (6, 'growing_06', '/Pondle/Levels/Tarbo/growing_06', 'LP_GROWING', 0, 55, 0, 0),
    (7, 'growing_07', '/Pondle/Levels/Tarbo/growing_07', 'LP_GROWING', 0, 60, 0, 0),
    (8, 'growing_08', '/Pondle/Levels/Tarbo/growing_08', 'LP_GROWING', 0, 65, 0, 0),
    (1, 'mire_01', '/Pondle/Levels/Tarbo/mire_01', 'LP_MIRE', 0, 40, 0, 0),
    (2, 'mire_02', '/Pondle/Levels/Tarbo/mire_02', 'LP_MIRE', 0, 45, 0, 0),
    (3, 'mire_03', '/Pondle/Levels/Tarbo/mire_03', 'LP_MIRE', 0, 50, 0, 0),
    (4, 'mire_04', '/Pondle/Levels/Tarbo/mire_04', 'LP_MIRE', 0, 55, 0, 0),
    (5, 'mire_05', '/Pondle/Levels/Tarbo/mire_05', 'LP_MIRE', 0, 60, 0, 0),
    (6, 'mire_06', '/Pondle/Levels/Tarbo/mire_06', 'LP_MIRE', 0, 65, 0, 0),
    (7, 'mire_07', '/Pondle/Levels/Tarbo/mire_07', 'LP_MIRE', 0, 70, 0, 0),
    (8, 'mire_08', '/Pondle/Levels/Tarbo/mire_08', 'LP_MIRE', 0, 75, 0, 0),
    (9, 'mire_09', '/Pondle/Levels/Tarbo/mire_09', 'LP_MIRE', 0, 80, 0, 0),
    (10, 'mire_10', '/Pondle/Levels/Tarbo/mire_10', 'LP_MIRE', 0, 85, 0, 0),
    (1, 'vexo_01', '/Pondle/Levels/Vexo/vexo_01', 'LP_BONUS_VEXO', 1, 30, 0, 0),
    (2, 'vexo_02', '/Pondle/Levels/Vexo/vexo_02', 'LP_BONUS_VEXO', 0, 35, 0, 0),
    (3, 'vexo_03', '/Pondle/Levels/Vexo/vexo_03', 'LP_BONUS_VEXO', 0, 40, 0, 0),
    (4, 'vexo_04', '/Pondle/Levels/Vexo/vexo_04', 'LP_BONUS_VEXO', 0, 45, 0, 0),
    (5, 'vexo_05', '/Pondle/Levels/Vexo/vexo_05', 'LP_BONUS_VEXO', 0, 50, 0, 0),
    (6, 'vexo_06', '/Pondle/Levels/Vexo/vexo_06', 'LP_BONUS_VEXO', 0, 55, 0, 0),
    (7, 'vexo_07', '/Pondle/Levels/Vexo/vexo_07', 'LP_BONUS_VEXO', 0, 60, 0, 0),
    (8, 'vexo_08', '/Pondle/Levels/Vexo/vexo_08', 'LP_BONUS_VEXO', 0, 65, 0, 0),
    (1, 'winds_01', '/Pondle/Levels/Vexo/winds_01', 'LP_VEXO_WINDS', 0, 40, 0, 0),
    (2, 'winds_02', '/Pondle/Levels/Vexo/winds_02', 'LP_VEXO_WINDS', 0, 45, 0, 0),
    (3, 'winds_03', '/Pondle/Levels/Vexo/winds_03', 'LP_VEXO_WINDS', 0, 50, 0, 0),
    (4, 'winds_04', '/Pondle/Levels/Vexo/winds_04', 'LP_VEXO_WINDS', 0, 55, 0, 0),
    (5, 'winds_05', '/Pondle/Levels/Vexo/winds_05', 'LP_VEXO_WINDS', 0, 60, 0, 0),
    (6, 'winds_06', '/Pondle/Levels/Vexo/winds_06', 'LP_VEXO_WINDS', 0, 65, 0, 0),
    (7, 'winds_07', '/Pondle/Levels/Vexo/winds_07', 'LP_VEXO_WINDS', 0, 70, 0, 0),
    (8, 'winds_08', '/Pondle/Levels/Vexo/winds_08', 'LP_VEXO_WINDS', 0, 75, 0, 0);

-- Vexo's challenges replay his levels under extra requirements, each on a level of its own (the game finds a
-- level's challenge by the level) and with requirements its rules hold the player to.
INSERT INTO VexoChallengeInfo (ID, Available, Completed, LevelName, LevelRequirements, Desc, DisplayOrder) VALUES
    (1, 1, 0, '/Pondle/Levels/Vexo/vexo_01', 'touches:3', 'CHALLENGE_DESC_1', 1),
    (2, 0, 0, '/Pondle/Levels/Vexo/vexo_02', 'seeds:3', 'CHALLENGE_DESC_2', 2);
