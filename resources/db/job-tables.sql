-- The job queue of the application server, in the database of the server's
-- connection string; runs again on a database that has the tables. Times are
-- milliseconds since 1970-01-01 UTC. The ticket is the job number, eight
-- digits. The job number's column is the one text the engines write
-- differently (a numbering key): JobTables.cpp puts in each engine's own.
CREATE TABLE IF NOT EXISTS QVJOB (
    JOBNO        QVN_JOB_NUMBER_KEY,
    PROGRAMID    VARCHAR(32)  NOT NULL,
    SERVERCLASS  VARCHAR(64)  NOT NULL,
    PROGRAMTYPE  VARCHAR(8)   NOT NULL,
    COMPANYCODE  VARCHAR(32)  NOT NULL,
    USERID       VARCHAR(32)  NOT NULL,
    COMPANYDB    VARCHAR(63)  NOT NULL,
    COMPUTERNAME VARCHAR(64)  NOT NULL DEFAULT '',
    RUNMODE      INTEGER      NOT NULL,
    DIRECT       INTEGER      NOT NULL DEFAULT 0,
    PERIODIC     INTEGER      NOT NULL DEFAULT 0,
    PRIORITY     INTEGER      NOT NULL,
    STATE        CHAR(1)      NOT NULL,
    SUBMITTED    BIGINT       NOT NULL,
    DUEAT        BIGINT       NOT NULL,
    RUNNO        INTEGER      NOT NULL DEFAULT 1,
    RUNDATE      VARCHAR(8)   NOT NULL DEFAULT '',
    ATTEMPTS     INTEGER      NOT NULL DEFAULT 0,
    WORKER       VARCHAR(128) NOT NULL DEFAULT '',
    LEASEUNTIL   BIGINT,
    STARTED      BIGINT,
    ENDED        BIGINT,
    RESULTTEXT   TEXT         NOT NULL DEFAULT '',
    TIMEZONE     VARCHAR(128) NOT NULL DEFAULT '',
    PARAMS       TEXT         NOT NULL,
    REQUESTKEY   VARCHAR(160)
);
CREATE INDEX IF NOT EXISTS QVJOB_DUE ON QVJOB (STATE, PRIORITY, DUEAT);
CREATE INDEX IF NOT EXISTS QVJOB_OWNER ON QVJOB (COMPANYCODE, USERID, JOBNO);
CREATE TABLE IF NOT EXISTS QVJOBRUN (
    JOBNO      BIGINT       NOT NULL,
    RUNNO      INTEGER      NOT NULL,
    RUNDATE    VARCHAR(8)   NOT NULL,
    WORKER     VARCHAR(128) NOT NULL,
    STARTED    BIGINT       NOT NULL,
    ENDED      BIGINT       NOT NULL,
    STATE      CHAR(1)      NOT NULL,
    RESULTTEXT TEXT         NOT NULL,
    PRIMARY KEY (JOBNO, RUNNO)
);
