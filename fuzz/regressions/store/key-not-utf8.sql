-- A store whose key is not valid UTF-8 (the bytes "Level" and 0xFF):
--   sqlite3 DIR/prefs.db < fuzz/crashes-found/store/key-not-utf8.sql
--   build/release/snapline --headless --data-dir DIR --quit-after 1 --dump-state s.json
CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);
INSERT INTO prefs VALUES (CAST(X'4C6576656CFF' AS TEXT), 0, 3);
INSERT INTO prefs VALUES ('Money', 0, 120);
