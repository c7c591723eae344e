-- The audit log of onboarding and offboarding runs.
--
-- Nothing deletes from these tables: the interface promises that runs are
-- never removed (a promise, not a cryptographic guarantee, since the file
-- lives on the user's computer).
--
-- profile_id has the form of profiles.id but no foreign key, so that deleting
-- a profile neither takes its runs with it (CASCADE) nor is blocked by them
-- (RESTRICT): the log outlives the profile.
--
-- finished_at stays NULL while the run is alive. A row still NULL at the next
-- start proves that the run was cut short; start-up then sets its status to
-- 'interrupted'.
--
-- status keeps the camelCase form the commands and the interface use, so the
-- database, the native side and the interface speak one form.
CREATE TABLE bulk_runs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    profile_id TEXT NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('offboarding', 'onboarding')),
    target_email TEXT NOT NULL,
    target_label TEXT NOT NULL,
    started_at TEXT NOT NULL,
    finished_at TEXT,
    status TEXT NOT NULL CHECK (status IN ('running', 'completed', 'completedWithFailures', 'interrupted'))
);

-- The run log is paged per profile, newest first.
CREATE INDEX ix_bulk_runs_profile_started ON bulk_runs (profile_id, started_at DESC);

-- One row per planned step of a run.
--
-- seq is the step's place in the plan, so the log tells the steps in the order
-- the dry run promised. step_kind is kept apart from step_data (the whole step
-- as JSON) so that plain SQL can read it. Every row is written as 'pending'
-- when its run starts, so the pending rows of an interrupted run show how far
-- it got. error holds a failed step's error (code, message, detail) as JSON,
-- which the interface translates. With foreign keys on, a step needs an
-- existing run, and a run that has steps cannot be deleted.
CREATE TABLE bulk_steps (
    run_id INTEGER NOT NULL REFERENCES bulk_runs(id),
    seq INTEGER NOT NULL,
    step_kind TEXT NOT NULL,
    step_data TEXT NOT NULL,
    status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'done', 'failed')),
    error TEXT,
    PRIMARY KEY (run_id, seq)
);
