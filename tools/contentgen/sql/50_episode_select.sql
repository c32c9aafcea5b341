-- The episode select: the content item each pack belongs to, the storyline of each content item, and pack IDs
-- in the range the select's widget ids have room for (10 to 57). The packs keep their order.

ALTER TABLE LevelPackInfo ADD COLUMN IAP_item_id TEXT NOT NULL DEFAULT '';
ALTER TABLE IAPInfo ADD COLUMN Storyline INTEGER NOT NULL DEFAULT 1000;

UPDATE LevelPackInfo SET ID = ID + 20 WHERE ID BETWEEN 0 AND 37;
