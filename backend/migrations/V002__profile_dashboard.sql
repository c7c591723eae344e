-- Dashboard settings remembered per connection.

-- The server's administration API reports only the storage used, never the
-- size of its file system, so the user enters the disk capacity. It is kept
-- per connection because one administrator manages several servers from one
-- installation and each server has its own disk. NULL means "not given",
-- which differs from 0: without it the dashboard could not tell a capacity
-- that was never set (no capacity bar) from a disk of 0 bytes (a division by
-- zero).
ALTER TABLE profiles ADD COLUMN disk_capacity_bytes INTEGER;

-- The statistics range the user last chose for this connection, in days.
-- Rows that existed before this migration start at 30.
ALTER TABLE profiles ADD COLUMN stats_range_days INTEGER NOT NULL DEFAULT 30;
