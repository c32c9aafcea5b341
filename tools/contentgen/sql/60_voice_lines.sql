-- The characters' voice lines. Filename names the sound under /Pondle/Audio/VO/ and the subtitle key; a NULL
-- Location serves any situation (for fail lines any failure reason).
INSERT INTO VoiceInfo (ID, Filename, Character, LineType, Location, Animation, NextLine, IsReply, AppearFromPack, NextLineDelay) VALUES
    (1, 'vo_tobin_fail_1', 'Tobin', 'LevelFail', NULL, '', NULL, 0, 0, 0),
    (2, 'vo_tobin_fail_2', 'Tobin', 'LevelFail', NULL, '', NULL, 0, 0, 0),
    (3, 'vo_harrowby_fail_hot', 'Major Harrowby', 'LevelFail', 'hot_ooze', '', NULL, 0, 0, 0),
    (4, 'vo_harrowby_intro', 'Major Harrowby', 'LevelIntro', NULL, '', 'vo_tobin_intro_reply', 0, 0, 0.3),
    (5, 'vo_tobin_intro_reply', 'Tobin', 'LevelIntro', NULL, '', NULL, 1, 0, 0),
    (6, 'vo_tobin_bonus_fail', 'Tobin', 'LevelFail_Bonus', NULL, '', NULL, 0, 0, 0);
