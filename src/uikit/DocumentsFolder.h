#pragma once

#include <QString>

// Where a file box for a file the program writes opens: the user's documents
// folder, or the home folder when there is none.
QString documentsFolder();
