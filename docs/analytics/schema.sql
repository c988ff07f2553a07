-- The events table: one row per event a device recorded, in the row shape the game posts
-- (version 2: v, id, device, seq, service, name, params, time, session).
--
-- Delivery is at least once: a batch the store took just before the game was killed comes
-- again on the next launch. ReplacingMergeTree keeps one row per sorting key (the event id)
-- when parts merge, so reading with FINAL counts every event exactly once, merged or not. A
-- repeat has the same time as the original, so it lands in the same day's partition, which is
-- where the replacing happens.
--
-- Posted to by the game at (one line; the game encodes the spaces):
--   http://HOST:8123/?query=INSERT INTO tollberry.events FORMAT JSONEachRow
--       &date_time_input_format=best_effort&input_format_skip_unknown_fields=1
-- best_effort reads the ISO 8601 time with milliseconds and a Z; skip_unknown_fields lets a
-- later row version with more fields still go into this table.

CREATE DATABASE IF NOT EXISTS tollberry;

CREATE TABLE IF NOT EXISTS tollberry.events
(
    v UInt16,           -- row version
    id UUID,            -- unique per event, made on the device
    device String,      -- install id (kept in the device's saves)
    seq UInt64,         -- the device's own order of its events
    service String,     -- analytics, attribution, telemetry, store
    name String,        -- start_level_5, win_level_5, Retry_level_5, ...
    params String,      -- the event's parameters as a JSON object's text
    time DateTime,      -- when the device recorded it (UTC; the row's milliseconds dropped)
    session String      -- one visit of the game
)
ENGINE = ReplacingMergeTree
PARTITION BY toDate(time)
ORDER BY id;
