#include "FbLocalFiles.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <pwd.h>
#include <unistd.h>

namespace {

bool exists(const QByteArray& path)
{
    return ::access(path.constData(), F_OK) == 0;
}

bool mayUse(const QByteArray& path, int mode)
{
    return ::access(path.constData(), mode) == 0;
}

QString userName()
{
    const passwd* pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString::number(::getuid());
}

QByteArray lockFolderInUse()
{
    const QByteArray named = qgetenv("FIREBIRD_LOCK");
    return named.isEmpty() ? QFile::encodeName(FbLocalFiles::sharedLockFolder()) : named;
}

// Firebird's default server mode (Super) opens a database file for one
// process only; in the shared modes the lock folder is all that keeps two
// processes apart, so there every process must use the same one.
bool engineOpensFilesExclusively()
{
    const QString root = qEnvironmentVariable("FIREBIRD");
    QFile conf(root.isEmpty() ? QStringLiteral("/etc/firebird/3.0/firebird.conf") : root + QStringLiteral("/firebird.conf"));
    if (!conf.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    static const QRegularExpression setting(QStringLiteral(R"(^[ \t]*ServerMode[ \t]*=[ \t]*(\w+))"),
                                            QRegularExpression::CaseInsensitiveOption
                                                | QRegularExpression::MultilineOption);
    QString mode = QStringLiteral("super");
    for (auto it = setting.globalMatch(QString::fromUtf8(conf.readAll())); it.hasNext();)
        mode = it.next().captured(1).toLower();
    return mode == QLatin1String("super") || mode == QLatin1String("threadeddedicated");
}

} // namespace

namespace FbLocalFiles {

QString sharedLockFolder()
{
    // Built into the engine on POSIX; no setting moves it but FIREBIRD_LOCK.
    return QStringLiteral("/tmp/firebird");
}

QString useOwnLockFolderIfShared()
{
    if (qEnvironmentVariableIsSet("FIREBIRD_LOCK"))
        return {};
    const QByteArray shared = QFile::encodeName(sharedLockFolder());
    // A missing folder is made by the engine, open to this user.
    if (!exists(shared) || mayUse(shared, R_OK | W_OK | X_OK))
        return {};
    // With each file open in one process only, a lock folder of one's own
    // holds nothing that another process would need to see.
    if (!engineOpensFilesExclusively())
        return {};
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (runtime.isEmpty())
        return {};
    const QString own = runtime + QStringLiteral("/firebird");
    if (!QDir().mkpath(own))
        return {};
    qputenv("FIREBIRD_LOCK", QFile::encodeName(own));
    return own;
}

QString accessProblem(const QString& path)
{
    const QByteArray lock = lockFolderInUse();
    if (exists(lock) && !mayUse(lock, R_OK | W_OK | X_OK))
        return QStringLiteral("Firebird's lock folder %1 is closed to user %2, so the database file cannot be "
                              "opened on this computer. Add %2 to the firebird group (as root: adduser %2 "
                              "firebird), log in again and start the program again.")
            .arg(QFile::decodeName(lock), userName());
    const QByteArray file = QFile::encodeName(path);
    if (exists(file) && !mayUse(file, R_OK | W_OK))
        return QStringLiteral("User %2 may not read and write the database file %1. Give %2 read and write "
                              "permission on it, or have the Firebird server on this computer serve it, and "
                              "start the program again.")
            .arg(path, userName());
    return {};
}

} // namespace FbLocalFiles
