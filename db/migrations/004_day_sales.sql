-- Projected sales per day of a schedule, typed in by the manager and shared
-- by every workstation. SCHEDULER_ID names a SCHEDULER row without a foreign
-- key: the point-of-sale product may delete schedules without knowing of this
-- table; the scheduler deletes a schedule's sales with it.
CREATE TABLE QS_DAY_SALES (
  SCHEDULER_ID  INTEGER NOT NULL,
  SALES_DATE    DATE NOT NULL,
  AMOUNT        NUMERIC(15,4) NOT NULL,
  CONSTRAINT PK_QS_DAY_SALES PRIMARY KEY (SCHEDULER_ID, SALES_DATE),
  CONSTRAINT CK_QS_DAY_SALES_AMOUNT CHECK (AMOUNT >= 0)
);
