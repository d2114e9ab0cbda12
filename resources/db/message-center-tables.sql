-- The message-center definitions of a company database: TMCMC names the
-- programs a message applies to, TMCMD the messages and their templates.
-- Runs unchanged on SQLite (in the company's database file, which the notice
-- connection attaches under the company database name) and on PostgreSQL (with
-- the company database's schema first on the search path).

CREATE TABLE IF NOT EXISTS TMCMC (
    MC001 VARCHAR(20)  NOT NULL,  -- message class
    MC002 VARCHAR(20)  NOT NULL,  -- message code
    MC003 VARCHAR(60),
    MC004 VARCHAR(20),
    MC005 VARCHAR(20),            -- program ID
    CONSTRAINT PK_TMCMC PRIMARY KEY (MC001, MC002)
);

CREATE TABLE IF NOT EXISTS TMCMD (
    MD001 VARCHAR(20)  NOT NULL,
    MD002 VARCHAR(20)  NOT NULL,
    MD003 VARCHAR(20)  NOT NULL,  -- line of the definition
    MD004 VARCHAR(2),             -- kind of definition; '6': completion notice
    MD005 VARCHAR(60),
    MD006 VARCHAR(60),
    MD007 TEXT,                   -- template: receivers and title XML || text || remark
    CONSTRAINT PK_TMCMD PRIMARY KEY (MD001, MD002, MD003)
);

-- The definitions of a program are looked up by its ID in any case.
CREATE INDEX IF NOT EXISTS IX_TMCMC_MC005 ON TMCMC (UPPER(MC005));
