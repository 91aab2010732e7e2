-- Shifts the manager has locked: a re-plan never moves them. SCHEDULEID
-- names a SCHEDULE row without a foreign key, so that the point-of-sale
-- product (and an older copy of the scheduler) deletes shifts as before; the
-- scheduler drops a schedule's locks with it, and a lock of a shift that is
-- gone names nothing.
CREATE TABLE QS_SHIFT_LOCKS (
  SCHEDULEID  INTEGER NOT NULL,
  LOCKED_AT   TIMESTAMP DEFAULT CURRENT_TIMESTAMP,
  CONSTRAINT PK_QS_SHIFT_LOCKS PRIMARY KEY (SCHEDULEID)
);
