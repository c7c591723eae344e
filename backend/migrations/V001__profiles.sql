-- Stored server connections, one row per server the administrator manages.
-- The id is a random version 4 UUID kept as text, so the same text is the
-- credential-store key of the connection's sign-in token. TEXT PRIMARY KEY
-- alone would let a NULL id through in SQLite, hence NOT NULL as well.
-- last_connected_at stays NULL until the first successful connection.
CREATE TABLE profiles (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    base_url TEXT NOT NULL,
    username TEXT NOT NULL,
    created_at TEXT NOT NULL,
    last_connected_at TEXT
);

-- A label names one connection only. Binary collation on purpose: names that
-- differ in letter case are different names.
CREATE UNIQUE INDEX ix_profiles_name ON profiles (name);

-- One account on one server is one connection: a second profile for the same
-- address and user would only split its token and its settings in two.
CREATE UNIQUE INDEX ix_profiles_endpoint ON profiles (base_url, username);
