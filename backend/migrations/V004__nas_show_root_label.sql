-- Whether the breadcrumb shows the name of the root folder.
--
-- The root's name is the same fixed prefix of every path: showing it only
-- makes the structure look one level deeper and uses breadcrumb width, which
-- matters in deep folders. Whether it helps depends on the chosen root (with
-- "/" as the root the first level is the list of shared folders, where a
-- label can mean something), so the choice belongs to the connection. Hidden
-- is the default, for the row that already exists too; one click shows it
-- again.
ALTER TABLE nas_connection ADD COLUMN show_root_label INTEGER NOT NULL DEFAULT 0 CHECK (show_root_label IN (0, 1));
