-- More of Vexo's challenges, so that the challenge list shows two full groups of three: every three rows in
-- table order make one group, and completing a group unlocks the bonus pack's level of the same position. Each
-- is played on one of his own levels, so a player coming back from one finds the list of his storyline again.
INSERT INTO VexoChallengeInfo (ID, Available, Completed, LevelName, LevelRequirements, Desc, DisplayOrder) VALUES
    (3, 1, 0, '/Pondle/Levels/Vexo/vexo_03', 'touches:4', 'CHALLENGE_DESC_3', 3),
    (4, 1, 0, '/Pondle/Levels/Vexo/vexo_04', 'seeds:3', 'CHALLENGE_DESC_4', 4),
    (5, 1, 0, '/Pondle/Levels/Vexo/vexo_05', 'seeds:3', 'CHALLENGE_DESC_5', 5),
    (6, 1, 0, '/Pondle/Levels/Vexo/vexo_06', 'touches:5', 'CHALLENGE_DESC_6', 6);
