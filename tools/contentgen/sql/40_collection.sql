-- Content packs, collectibles and their album, achievements and dated events. Every collectible is buried in one
-- level (the level designs say which); an album group, once complete, opens the level its CollectionInfo row
-- names.

INSERT INTO IAPInfo (ID, Internal, Downloaded) VALUES
    (0, 'CP_ARTIST_DUNMARROW', 0),
    (1, 'CP_GOAT_ORSOLO', 0);

INSERT INTO CollectibleInfo (ID, Unlocked, HasViewed, BaseName, GroupTitle, RowID, HasFrame) VALUES
    (1, 0, 0, 'shell_spiral', 'COLLECTION_SHORE', 0, 1),
    (2, 0, 0, 'pebble_blue', 'COLLECTION_SHORE', 0, 0),
    (3, 0, 0, 'starfish_red', 'COLLECTION_SHORE', 0, 0),
    (4, 0, 0, 'leaf_maple', 'COLLECTION_WOODS', 1, 1),
    (5, 0, 0, 'acorn_brown', 'COLLECTION_WOODS', 1, 0),
    (6, 0, 0, 'feather_blue', 'COLLECTION_WOODS', 1, 0);

INSERT INTO CollectionInfo (ID, GroupTitle, RowID, LevelFile) VALUES
    (1, 'COLLECTION_SHORE', 0, '/Pondle/Levels/Pondle/secret_01'),
    (2, 'COLLECTION_WOODS', 1, '/Pondle/Levels/Pondle/secret_02');

INSERT INTO Achievements (RowID, ID, PreEarnedDescription, EarnedDescription, Image, Points, SortingGroup) VALUES
    (1, 'ACH_STARTLED', 'ACH_STARTLED_PRE', 'ACH_STARTLED_EARNED', 'startled.png', 20, 1);

INSERT INTO TimebasedEventInfo (ID, EventName, StartDate, EndDate) VALUES
    (1, 'Christmas', '2026-12-20 00:00:00', '2026-12-27 23:59:59');
