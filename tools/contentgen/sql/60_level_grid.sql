-- The level selects: every shipped pack uses the default layouts (/Pondle/Data/SN_LevelSelect_Sandbox.xml for
-- the grid over its sandbox level, /Pondle/Data/SN_LevelSelect.xml for the first-generation select); a pack
-- with a layout of its own names a file under /Pondle/Data/.

UPDATE LevelPackInfo SET SandboxLevelSelectXML = '', LevelSelectXML = '';
