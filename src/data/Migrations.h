#pragma once

#include <QString>
#include <vector>

class FbConnection;

// The scheduler's own tables (all named QS_...) beside the point-of-sale
// product's, made by numbered steps. Each step is one script in
// db/migrations/, named NNN_what.sql; adding a step is adding its file.
// A step runs in one transaction and is recorded in QS_SCHEMA_VERSION by its
// number, so steps that arrive out of order still run. Its CREATE statements
// are skipped for objects that exist already, so a step can run twice.
// Nothing here alters the product's tables or adds triggers or foreign keys
// onto them: older copies of the program keep working on a migrated database.
namespace Migrations {

struct Step {
    int version = 0;
    QString name;
    QString script;
};

// Every step the program knows, by version.
std::vector<Step> steps();
// The versions recorded in db, lowest first; empty when it has none.
std::vector<int> appliedVersions(FbConnection& db);
// Brings db up to every known step. Several workstations may do this at
// once: the steps are taken one at a time under a lock row, and a step
// another workstation finished meanwhile is not run again.
void run(FbConnection& db);

} // namespace Migrations
