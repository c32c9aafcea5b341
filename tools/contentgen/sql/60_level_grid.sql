-- The level grids over the packs' sandbox levels: every shipped pack uses the default grid layout
-- (/Pondle/Data/SN_LevelSelect_Sandbox.xml); a pack with a grid of its own names a file under /Pondle/Data/.

UPDATE LevelPackInfo SET SandboxLevelSelectXML = '';
