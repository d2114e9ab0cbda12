-- System tables of the suite database (PostgreSQL). May run again on a database
-- that has them. Texts are Unicode; the server converts them to and from the
-- data code page at its edge.

-- Users: ID, name, password as a salted hash (an Argon2id string that carries
-- its own salt and cost), data restriction (name and comma-separated items),
-- administrator right (Y/N: the suite's connection strings, every company's
-- notice receivers).
CREATE TABLE IF NOT EXISTS ADMMA (
    MA001 VARCHAR(20) NOT NULL PRIMARY KEY,
    MA002 VARCHAR(20) NOT NULL DEFAULT '',
    MA003 TEXT NOT NULL,
    MA004 TEXT NOT NULL DEFAULT '',
    MA005 TEXT NOT NULL DEFAULT '',
    MA006 TEXT NOT NULL DEFAULT 'N'
);

-- Companies: code, name, company database (a plain identifier).
CREATE TABLE IF NOT EXISTS ADMMC (
    MC001 VARCHAR(20) NOT NULL PRIMARY KEY,
    MC002 TEXT NOT NULL DEFAULT '',
    MC003 TEXT NOT NULL
);

-- The companies a user may log in to.
CREATE TABLE IF NOT EXISTS ADMMU (
    MU001 VARCHAR(20) NOT NULL,
    MU002 VARCHAR(20) NOT NULL,
    PRIMARY KEY (MU001, MU002)
);

-- A user's rights text per program (one letter per right, "N" = not granted).
CREATE TABLE IF NOT EXISTS ADMMR (
    MR001 VARCHAR(20) NOT NULL,
    MR002 VARCHAR(20) NOT NULL,
    MR003 TEXT NOT NULL,
    PRIMARY KEY (MR001, MR002)
);

-- Programs: ID, name, English name, program type, direct run locked (Y/N),
-- log document wanted (Y/N), server class.
CREATE TABLE IF NOT EXISTS ADMMB (
    MB001 VARCHAR(20) NOT NULL PRIMARY KEY,
    MB002 TEXT NOT NULL DEFAULT '',
    MB003 TEXT NOT NULL DEFAULT '',
    MB004 TEXT NOT NULL DEFAULT 'B',
    MB005 TEXT NOT NULL DEFAULT 'N',
    MB006 TEXT NOT NULL DEFAULT 'N',
    MB007 TEXT NOT NULL DEFAULT ''
);

-- System parameters per company.
CREATE TABLE IF NOT EXISTS ADMSP (
    SP001 VARCHAR(20) NOT NULL,
    SP002 VARCHAR(20) NOT NULL,
    SP003 TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (SP001, SP002)
);

-- Messages by type letter and six-digit code: the text for code page 936 and for 437.
CREATE TABLE IF NOT EXISTS ADMMG (
    MG001 CHAR(1) NOT NULL,
    MG002 VARCHAR(6) NOT NULL,
    MG003 TEXT NOT NULL DEFAULT '',
    MG004 TEXT NOT NULL DEFAULT '',
    PRIMARY KEY (MG001, MG002)
);

-- Condition schemes, one per name, user and program.
CREATE TABLE IF NOT EXISTS QVNCONSAVE (
    NCONDITION VARCHAR(20) NOT NULL,
    SCONDITION TEXT NOT NULL DEFAULT '',
    VCONDITION TEXT NOT NULL DEFAULT '',
    CREATOR VARCHAR(20) NOT NULL,
    PROGRAMME VARCHAR(20) NOT NULL,
    CREATE_DATE VARCHAR(8) NOT NULL DEFAULT '',
    PRIMARY KEY (NCONDITION, CREATOR, PROGRAMME)
);
CREATE INDEX IF NOT EXISTS QVNCONSAVE_OWNER ON QVNCONSAVE (CREATOR, PROGRAMME);

-- Users a completion notice can be sent to: ID, name, mobile, mail, and the
-- company whose users see them.
CREATE TABLE IF NOT EXISTS QVNMA (
    MA001 VARCHAR(20) NOT NULL PRIMARY KEY,
    MA002 VARCHAR(20) NOT NULL DEFAULT '',
    MA003 TEXT NOT NULL DEFAULT '',
    MA004 TEXT NOT NULL DEFAULT '',
    MA005 VARCHAR(20) NOT NULL DEFAULT ''
)
