-- The questions a game team asks on day one, over tollberry.events (see schema.sql). Each one
-- reads with FINAL, so events a device sent twice count once. Every query begins with a
-- "-- name:" line; the store's test runs each against a real server and checks its answer.
--
-- Levels come from the event names ("start_level_12"): the game names start and win events up
-- to level 100 and retries up to level 20.

-- name: players_per_day
-- Players (devices that recorded anything) and events per day.
SELECT
    toDate(time) AS day,
    uniqExact(device) AS players,
    count() AS events
FROM tollberry.events FINAL
GROUP BY day
ORDER BY day;

-- name: level_funnel
-- Per level: how often it was started (every load, retries and replays included), by how many
-- players, how many won it (a win is named only the first time a player wins the level), and
-- how often the lose view's retry was chosen.
SELECT
    level,
    countIf(kind = 'start') AS started,
    uniqExactIf(device, kind = 'start') AS players_started,
    countIf(kind = 'win') AS won,
    countIf(kind = 'retry') AS retried
FROM
(
    SELECT
        device,
        multiIf(startsWith(name, 'start_level_'), 'start',
                startsWith(name, 'win_level_'), 'win',
                startsWith(name, 'Retry_level_'), 'retry', '') AS kind,
        toUInt32OrZero(replaceRegexpOne(name, '^[A-Za-z]+_level_', '')) AS level
    FROM tollberry.events FINAL
    WHERE service = 'analytics' AND kind != ''
)
GROUP BY level
ORDER BY level;

-- name: where_players_stop
-- Players by the furthest level they have won; stopped_at is the level they are on (0: no
-- level won yet, still on level 1).
SELECT
    furthest_won,
    furthest_won + 1 AS stopped_at,
    count() AS players
FROM
(
    SELECT
        device,
        maxIf(toUInt32OrZero(substring(name, 11)), startsWith(name, 'win_level_')) AS furthest_won
    FROM tollberry.events FINAL
    GROUP BY device
)
GROUP BY furthest_won
ORDER BY furthest_won;

-- name: boosters_and_videos_per_level
-- Booster and rewarded-video use per level. An event belongs to the level the device started
-- last before it (in the device's own order, seq); level 0 is before any level started.
--   boosters_bought: coin payments pressed in a booster offer ("Coin_" + booster)
--   boosters_by_video: boosters granted after a video ("Reward_" + booster)
--   coins_doubled: level coins doubled after a video ("Reward_endgame")
--   videos_shown: rewarded videos opened ("af_rewarded_ad_displayed")
SELECT
    level,
    countIf(startsWith(name, 'Coin_')) AS boosters_bought,
    countIf(startsWith(name, 'Reward_') AND name != 'Reward_endgame') AS boosters_by_video,
    countIf(name = 'Reward_endgame') AS coins_doubled,
    countIf(name = 'af_rewarded_ad_displayed') AS videos_shown
FROM
(
    SELECT name, level
    FROM
    (
        SELECT
            names,
            arrayMap(n -> startsWith(n, 'start_level_') * toUInt32OrZero(substring(n, 13)), names)
                AS marks,
            arrayFilter(m -> m > 0, marks) AS starts,
            arrayCumSum(arrayMap(m -> m > 0, marks)) AS started_before,
            -- The lambda cannot see starts: it gets one copy of it per element.
            arrayMap((k, s) -> if(k = 0, 0, s[k]), started_before,
                     arrayResize([starts], length(started_before), starts)) AS levels
        FROM
        (
            SELECT
                device,
                arrayMap(p -> p.2, arraySort(p -> p.1, groupArray((seq, name)))) AS names
            FROM tollberry.events FINAL
            WHERE service IN ('analytics', 'attribution')
            GROUP BY device
        )
    )
    ARRAY JOIN names AS name, levels AS level
)
GROUP BY level
HAVING boosters_bought + boosters_by_video + coins_doubled + videos_shown > 0
ORDER BY level;

-- name: events_dropped
-- Events devices had to drop because their store was full before the events could be sent
-- (each "events_dropped" event counts the ones it replaced), per day.
SELECT
    toDate(time) AS day,
    uniqExact(device) AS devices,
    sum(visitParamExtractUInt(params, 'count')) AS events_dropped
FROM tollberry.events FINAL
WHERE name = 'events_dropped'
GROUP BY day
ORDER BY day;
