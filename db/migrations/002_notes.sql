-- Notes the manager keeps on a shift and on a day of a schedule. SCHEDULEID
-- and SCHEDULER_ID name rows of the point-of-sale product's tables without
-- foreign keys: an older copy of the program deletes shifts and schedules
-- without knowing of these tables. Notes are read joined to their shift or
-- schedule, so a note left behind shows nowhere; the scheduler deletes them
-- with their shift or schedule and drops any left behind under an id it
-- writes a new shift with.
CREATE TABLE QS_SHIFT_NOTES (
  SCHEDULEID  INTEGER NOT NULL,
  NOTE        VARCHAR(1000) NOT NULL,
  CONSTRAINT PK_QS_SHIFT_NOTES PRIMARY KEY (SCHEDULEID)
);
CREATE TABLE QS_DAY_NOTES (
  SCHEDULER_ID  INTEGER NOT NULL,
  NOTE_DATE     DATE NOT NULL,
  NOTE          VARCHAR(1000) NOT NULL,
  CONSTRAINT PK_QS_DAY_NOTES PRIMARY KEY (SCHEDULER_ID, NOTE_DATE)
);
