-- The message center's notice tables, in the database the server's
-- ResultConnectString names. Runs unchanged on SQLite and PostgreSQL, and
-- again on a database that has them already.
--
-- A notice number (TC001, TD001) is the day "YYYYMMDD" followed by a six-digit
-- counter; the primary keys keep numbers unique and let the day's highest
-- number be read from the end of the index.

CREATE TABLE IF NOT EXISTS ADMTC (
    TC001       VARCHAR(14)  NOT NULL,  -- notice number
    TC002       VARCHAR(20)  NOT NULL,  -- user who ran the job
    TC003       TEXT,                   -- receivers XML
    TC004       VARCHAR(17)  NOT NULL,  -- server time YYYYMMDDHHNNSSZZZ
    TC005       VARCHAR(1),             -- handled: 'N' when written
    TC006       VARCHAR(255),           -- title
    TC007       TEXT,
    TC008       TEXT,                   -- notice text
    TC009       VARCHAR(2),
    COMPANY     VARCHAR(20),
    CREATOR     VARCHAR(20),
    CREATE_DATE VARCHAR(17),
    FLAG        INTEGER,
    CONSTRAINT PK_ADMTC PRIMARY KEY (TC001)
);

-- Notices already handled, moved out of ADMTC by the message center.
CREATE TABLE IF NOT EXISTS ADMTD (
    TD001       VARCHAR(14)  NOT NULL,
    TD002       VARCHAR(20),
    TD003       TEXT,
    TD004       VARCHAR(17),
    TD005       VARCHAR(1),
    TD006       VARCHAR(255),
    TD007       TEXT,
    TD008       TEXT,
    TD009       VARCHAR(2),
    COMPANY     VARCHAR(20),
    CREATOR     VARCHAR(20),
    CREATE_DATE VARCHAR(17),
    FLAG        INTEGER,
    CONSTRAINT PK_ADMTD PRIMARY KEY (TD001)
);

-- The message center lists a user's unhandled notices by time.
CREATE INDEX IF NOT EXISTS IX_ADMTC_TC004 ON ADMTC (TC004);
