#pragma once

#include <QString>

// What the embedded engine needs on this computer to open a database file
// itself: a lock folder it may write in, and a file it may read and write.
namespace FbLocalFiles {

// The embedded engine's lock folder when FIREBIRD_LOCK names none.
QString sharedLockFolder();

// A Firebird server on this computer makes the shared lock folder its own
// group's only, so that an ordinary user's embedded engine could not open
// any file. Such a user gets a lock folder of their own instead. Must run
// before the client library is first used: it reads FIREBIRD_LOCK once.
// The folder now in use when it was changed, else empty.
QString useOwnLockFolderIfShared();

// A plain sentence saying what keeps this user's embedded engine from the
// file at path, and what to do; empty when nothing is seen to.
QString accessProblem(const QString& path);

} // namespace FbLocalFiles
