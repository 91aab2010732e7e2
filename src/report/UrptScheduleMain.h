#pragma once

#include "BandReport.h"
#include "data/FbTransaction.h"

#include <QObject>
#include <QString>

class FbConnection;

// The report container of the schedule report: the report design and the
// report's scripts over the report's shifts, read in a snapshot of their own.
// Created and released by each print request.
class TrptScheduleMain : public QObject {
    Q_OBJECT
public:
    explicit TrptScheduleMain(FbConnection& db, QObject* parent = nullptr);
    ~TrptScheduleMain() override;

    // The schedule the report prints.
    qint64 ScheduleID = 0;

    // The report's own snapshot transaction, done with after each generation.
    FbTransaction IBOTransaction1;
    BandReport rpt;

    // The parts of the design the scripts and tests reach by name.
    ReportGroup* ppGroup1 = nullptr;
    ReportGroup* ppGroup2 = nullptr;
    ReportElement* ppLabel1 = nullptr;
    ReportElement* ppVariable1 = nullptr;
    ReportElement* ppLabel2 = nullptr;
    ReportElement* ppSystemVariable1 = nullptr;
    ReportElement* ppShape1 = nullptr;
    ReportElement* ppDBText1 = nullptr;
    ReportElement* ppLabel3 = nullptr;
    ReportElement* ppLabel4 = nullptr;
    ReportElement* ppLabel9 = nullptr;
    ReportElement* ppLabel5 = nullptr;
    ReportElement* txtNote = nullptr; // the shift's note, on a line under it
    ReportElement* ppLabel6 = nullptr;
    ReportElement* ppLabel7 = nullptr;
    ReportElement* ppLine1 = nullptr;
    ReportElement* ppVariable2 = nullptr;
    ReportElement* ppDBText2 = nullptr;
    ReportElement* lblClosing = nullptr;
    ReportElement* ppDBText3 = nullptr;
    ReportElement* ppDBText4 = nullptr;
    ReportElement* ppDBText5 = nullptr;
    ReportElement* ppLabel8 = nullptr;

    void Variable1OnCalc(QString& Value);
    void Variable2OnCalc(QString& Value);
    void ppDetailBand1BeforePrint();

private:
    void buildDesign();
    // The data pipeline: every row of the report's shifts, read in one snapshot.
    void fetchRows(ReportData& data);
};

// The container of the print request under way; null otherwise.
extern TrptScheduleMain* rptScheduleMain;
