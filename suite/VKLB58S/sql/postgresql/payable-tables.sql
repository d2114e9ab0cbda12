-- Payable tables of a company database (PostgreSQL). Amounts are whole cents;
-- dates are "yyyymmdd", year-months "yyyymm". May run again on a database
-- that has the tables.
CREATE TABLE IF NOT EXISTS PURMA (      -- suppliers
  MA001 TEXT NOT NULL PRIMARY KEY,      -- supplier number
  MA002 TEXT NOT NULL DEFAULT ''        -- name
);
CREATE TABLE IF NOT EXISTS CMSMV (      -- employees
  MV001 TEXT NOT NULL PRIMARY KEY,      -- employee number
  MV002 TEXT NOT NULL DEFAULT ''        -- name
);
CREATE TABLE IF NOT EXISTS ACPTA (      -- payable documents
  TA001 TEXT NOT NULL PRIMARY KEY,      -- document number
  TA002 TEXT NOT NULL,                  -- payable-object kind: '1' supplier, '2' employee
  TA003 TEXT NOT NULL,                  -- payable-object number
  TA004 TEXT NOT NULL,                  -- document date
  TA005 BIGINT NOT NULL                -- amount payable
);
CREATE INDEX IF NOT EXISTS ACPTA_OBJECT ON ACPTA (TA002, TA003, TA004);
CREATE TABLE IF NOT EXISTS ACPTB (      -- payments
  TB001 TEXT NOT NULL PRIMARY KEY,      -- payment number
  TB002 TEXT NOT NULL,                  -- payable-object kind
  TB003 TEXT NOT NULL,                  -- payable-object number
  TB004 TEXT NOT NULL,                  -- payment date
  TB005 BIGINT NOT NULL                -- amount paid
);
CREATE INDEX IF NOT EXISTS ACPTB_OBJECT ON ACPTB (TB002, TB003, TB004);
CREATE TABLE IF NOT EXISTS ACPMB (      -- monthly payable balances
  MB001 TEXT NOT NULL,                  -- year-month
  MB002 TEXT NOT NULL,                  -- payable-object kind
  MB003 TEXT NOT NULL,                  -- payable-object number
  MB004 BIGINT NOT NULL,               -- opening balance
  MB005 BIGINT NOT NULL,               -- increase from payable documents
  MB006 BIGINT NOT NULL,               -- decrease from payments
  MB007 BIGINT NOT NULL,               -- closing balance
  PRIMARY KEY (MB001, MB002, MB003)
);
CREATE TABLE IF NOT EXISTS ACPLG (      -- log documents of the recalculation runs
  LG001 TEXT NOT NULL,                  -- job number
  LG002 TEXT NOT NULL,                  -- run time "yyyymmddhhnnss"
  LG003 TEXT NOT NULL,                  -- ticket
  LG004 TEXT NOT NULL,                  -- user
  LG005 TEXT NOT NULL,                  -- first year-month
  LG006 TEXT NOT NULL,                  -- last year-month
  LG007 INTEGER NOT NULL,               -- payable objects
  LG008 INTEGER NOT NULL,               -- balances written
  PRIMARY KEY (LG001, LG002)
);
