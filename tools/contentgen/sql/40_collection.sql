-- Content packs, collectibles and their album, achievements and dated events. Every collectible is buried in one
-- level (the level designs say which); an album group, once complete, opens the level its CollectionInfo row
-- names. A group titled with a pack's subtitle is that pack's band, shown under the pack's name after the others;
-- Long River's two rows open the bonus levels after the first, which nothing else opens. Its kettle whistle and
-- Pondle's shorts are the finds whose pictures the album knows: each offers its hidden level.

INSERT INTO IAPInfo (ID, Internal, Downloaded) VALUES
    (0, 'CP_ARTIST_DUNMARROW', 0),
    (1, 'CP_GOAT_ORSOLO', 0);

INSERT INTO CollectibleInfo (ID, Unlocked, HasViewed, BaseName, GroupTitle, RowID, HasFrame) VALUES
    (1, 0, 0, 'shell_spiral', 'COLLECTION_SHORE', 0, 1),
    (2, 0, 0, 'pebble_blue', 'COLLECTION_SHORE', 0, 0),
    (3, 0, 0, 'starfish_red', 'COLLECTION_SHORE', 0, 0),
    (4, 0, 0, 'leaf_maple', 'COLLECTION_WOODS', 1, 1),
    (5, 0, 0, 'acorn_brown', 'COLLECTION_WOODS', 1, 0),
    (6, 0, 0, 'feather_blue', 'COLLECTION_WOODS', 1, 0),
    (7, 0, 0, 'col_brellin', 'PACK_RIVER', 0, 1),
    (8, 0, 0, 'pine_cone', 'PACK_RIVER', 0, 0),
    (9, 0, 0, 'arrowhead_flint', 'PACK_RIVER', 0, 0),
    (10, 0, 0, 'scale_trout', 'PACK_RIVER', 1, 1),
    (11, 0, 0, 'col_pondle_shorts', 'PACK_RIVER', 1, 0),
    (12, 0, 0, 'reed_flute', 'PACK_RIVER', 1, 0);

INSERT INTO CollectionInfo (ID, GroupTitle, RowID, LevelFile) VALUES
    (1, 'COLLECTION_SHORE', 0, '/Pondle/Levels/Pondle/secret_01'),
    (2, 'COLLECTION_WOODS', 1, '/Pondle/Levels/Pondle/secret_02'),
    (3, 'PACK_RIVER', 0, '/Pondle/Levels/Pondle/bonus_02'),
    (4, 'PACK_RIVER', 1, '/Pondle/Levels/Pondle/bonus_03');

INSERT INTO Achievements (RowID, ID, PreEarnedDescription, EarnedDescription, Image, Points, SortingGroup) VALUES
    (1, 'ACH_STARTLED', 'ACH_STARTLED_PRE', 'ACH_STARTLED_EARNED', 'startled.png', 20, 1);

INSERT INTO TimebasedEventInfo (ID, EventName, StartDate, EndDate) VALUES
    (1, 'Christmas', '2026-12-20 00:00:00', '2026-12-27 23:59:59');
