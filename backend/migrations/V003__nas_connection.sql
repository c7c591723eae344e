-- The single NAS connection.
--
-- One row, not a list as in profiles: the user configures one shared folder on
-- one NAS. A list would make the user pick a NAS when there is no second one
-- to pick, and every interface state would have to handle an empty, a
-- multi-element and an active list. The key is therefore the fixed nil UUID
-- rather than a generated value, and the CHECK on id makes a second row
-- impossible. The same nil UUID is the credential-store key of the NAS
-- password, so both halves of the stored connection answer to one name;
-- profile keys are random version 4 UUIDs, never all zeros, so the two key
-- spaces cannot collide. NOT NULL because SQLite would otherwise accept a
-- NULL text primary key, and a NULL id passes the CHECK.
--
-- tailscale_host is a field of its own and shares nothing with a profile's
-- base_url: the two live on different networks, with different protocols and
-- different authentication.
--
-- port: SQLite integers are signed, so a hand-written row could hold 0, a
-- negative number or 70000. The CHECK refuses such a row when it is written,
-- so no reader has to invent a port from a meaningless value; a sign-in sent
-- to a wrong port would carry the password to the wrong place.
--
-- remote_path is the root of browsing; the user never sees above it.
--
-- Being configured and being enabled are two separate facts: the connection
-- can be stored without switching the module on, and switched off without
-- being deleted. Hence a column of its own, defaulting to 0, so that saving
-- alone never switches the module on.
CREATE TABLE nas_connection (
    id TEXT PRIMARY KEY NOT NULL CHECK (id = '00000000-0000-0000-0000-000000000000'),
    tailscale_host TEXT NOT NULL,
    port INTEGER NOT NULL CHECK (port BETWEEN 1 AND 65535),
    username TEXT NOT NULL,
    remote_path TEXT NOT NULL,
    enabled INTEGER NOT NULL DEFAULT 0 CHECK (enabled IN (0, 1)),
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);
