/*
 * Gives the documents folder when Qt reports one that exists, else the home folder.
 */
#include "DocumentsFolder.h"

#include <QDir>
#include <QStandardPaths>

QString documentsFolder()
{
    const QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !docs.isEmpty() && QDir(docs).exists() ? docs : QDir::homePath();
}
