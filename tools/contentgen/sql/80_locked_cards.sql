-- Each pack with a card has a locked card of its own: the same card greyed under a lock, so that a locked pack is
-- still known by its picture and name. Runs after every script that adds packs.

UPDATE LevelPackInfo SET LockedTexture = replace(MainTexture, '.png', '_locked.png')
WHERE MainTexture LIKE '%.png' AND IsLevelPack = 1;
