-- The achievements decided on the gameplay screen: by the way a level is played, by the progress through each
-- level pack, and by counted losses (Progress holds the count).
INSERT INTO Achievements (RowID, ID, Image, Points, SortingGroup) VALUES
    (3, 'ACH_SANDBOX', 'sandbox.png', 10, 3),
    (4, 'ACH_SPEED_DEMON', 'speed_demon.png', 30, 3),
    (5, 'ACH_VUDAD_WISE', 'vudad_wise.png', 10, 3),
    (6, 'ACH_QUICK_FINISH', 'quick_finish.png', 20, 3),
    (7, 'ACH_TREASURE_HUNTER', 'treasure_hunter.png', 30, 3),
    (8, 'ACH_HOWD_THAT_GET_THERE', 'howd_that_get_there.png', 10, 3),
    (9, 'ACH_BONUS_TIME', 'bonus_time.png', 20, 3),
    (10, 'ACH_NOT_A_QUITTER', 'not_a_quitter.png', 10, 3),
    (11, 'ACH_CLEANLINESS', 'cleanliness.png', 20, 3),
    (12, 'ACH_ACID_WASH', 'acid_wash.png', 20, 3),
    (13, 'ACH_VUDAD_U_DOING', 'vudad_u_doing.png', 20, 3),
    (14, 'ACH_LP_VARORE', 'lp_varore.png', 20, 4),
    (15, 'ACH_TRISTAR_LP_VARORE', 'tristar_lp_varore.png', 40, 4),
    (16, 'ACH_LP_FLAMES', 'lp_flames.png', 20, 4),
    (17, 'ACH_TRISTAR_LP_FLAMES', 'tristar_lp_flames.png', 40, 4),
    (18, 'ACH_LP_GROWING', 'lp_growing.png', 20, 4),
    (19, 'ACH_TRISTAR_LP_GROWING', 'tristar_lp_growing.png', 40, 4),
    (20, 'ACH_LP_MIRE', 'lp_mire.png', 20, 4),
    (21, 'ACH_TRISTAR_LP_MIRE', 'tristar_lp_mire.png', 40, 4);
