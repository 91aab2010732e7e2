// quendal-mkdb PATH [--demo]: makes a new shop database from the project's
// scripts, through the embedded engine (or host:path through a server).

#include "data/FbError.h"
#include "data/FbLocalFiles.h"
#include "data/ShopDatabase.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

// Parses exactly one database address and an optional demo flag, splits any server host off the
// address, and calls ShopDatabase::create with fixed credentials. It exits with 0 on success, 1
// when a local file already exists or creation throws, and 2 when the number of paths given is not
// one.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("quendal-mkdb"));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Makes a new shop database from the program's scripts."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("PATH"),
                                 QStringLiteral("The new database file, or host:path to have a Firebird server make it."));
    const QCommandLineOption demoOption(QStringLiteral("demo"), QStringLiteral("Fill it with the demo shop."));
    parser.addOption(demoOption);
    // Prints the usage for --help and refuses unknown options, before any file is made.
    parser.process(app);
    const QStringList args = parser.positionalArguments();
    const bool demo = parser.isSet(demoOption);
    if (args.size() != 1) {
        std::fprintf(stderr, "%s", qPrintable(parser.helpText()));
        return 2;
    }
    QString address = args.front();
    QString server;
    const int colon = int(address.indexOf(u':'));
    // A colon at index 0 or 1 keeps the whole text as a local path, so "C:/shop.fdb" stays local
    // while "db1:/srv/shop.fdb" gives server "db1" and address "/srv/shop.fdb".
    if (colon > 1) { // host:path, but not a drive letter
        server = address.left(colon);
        address = address.mid(colon + 1);
    }
    // Only local targets are checked here; a server path is left for the server to judge.
    if (server.isEmpty() && QFileInfo::exists(address)) {
        std::fprintf(stderr, "quendal-mkdb: %s exists already; nothing was changed\n", qPrintable(address));
        return 1;
    }
    // Runs before create so whatever it sets is in place when the database is made.
    FbLocalFiles::useOwnLockFolderIfShared();
    try {
        ShopDatabase::create({QStringLiteral("sysdba"), QStringLiteral("plumtiger"), server, address}, demo);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quendal-mkdb: %s\n", e.what());
        // For a local path, a second line may explain why the file could not be made; an empty
        // result adds nothing.
        if (const QString problem = server.isEmpty() ? FbLocalFiles::accessProblem(address) : QString();
            !problem.isEmpty())
            std::fprintf(stderr, "quendal-mkdb: %s\n", qPrintable(problem));
        return 1;
    }
    // Echoes the argument as given, host included, not the split address.
    std::printf("made %s%s\n", qPrintable(args.front()), demo ? " with the demo shop" : "");
    return 0;
}
