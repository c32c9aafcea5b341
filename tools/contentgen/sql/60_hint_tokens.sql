-- The player's hint tokens: the count a new player starts with, and the flag that records whether the count
-- has been taken over from the cloud store once (0 until then).

INSERT INTO PlayerData (EventName, EventValue, EventStringValue) VALUES
    ('HintCurrency', 3, ''),
    ('HintCurrencySet', 0, '');
