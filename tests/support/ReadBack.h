#pragma once

// Files read back by real readers outside the program: Python's own
// modules (Debian's python3 with python3-openpyxl) and poppler's tools.

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

namespace ReadBack {

// stdout of a tool; stderr and a failure land in *error.
inline QString run(const QString& program, const QStringList& args, QString* error = nullptr)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("PYTHONIOENCODING"), QStringLiteral("utf-8"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = program + QStringLiteral(": ") + QString::fromUtf8(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Debian's interpreter, which has the packaged modules.
inline QString python(const QString& script, const QStringList& args, QString* error = nullptr)
{
    return run(QStringLiteral("/usr/bin/python3"), QStringList{QStringLiteral("-c"), script} + args, error);
}

// In reading order, or with layout kept: a printed line stays one line.
inline QString pdfText(const QString& pdf, bool layout = false)
{
    QStringList args{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")};
    if (layout)
        args.prepend(QStringLiteral("-layout"));
    return run(QStringLiteral("pdftotext"), args);
}

inline QString pdfAuthor(const QString& pdf)
{
    const QString info = run(QStringLiteral("pdfinfo"), {QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf});
    return QRegularExpression(QStringLiteral("^Author:\\s*(.*)$"), QRegularExpression::MultilineOption)
        .match(info)
        .captured(1)
        .trimmed();
}

// Runs of white space, line breaks included, as one blank: what survives
// of a name when a page or a cell wraps it.
inline QString squeezed(const QString& text)
{
    return text.simplified();
}

// The text of an HTML file as Python's html.parser reads it.
inline QString htmlText(const QString& path)
{
    return python(QStringLiteral("import sys, html.parser\n"
                                 "class P(html.parser.HTMLParser):\n"
                                 "    def __init__(self):\n"
                                 "        super().__init__(); self.out = []\n"
                                 "    def handle_data(self, d): self.out.append(d)\n"
                                 "p = P(); p.feed(open(sys.argv[1], encoding='utf-8').read())\n"
                                 "sys.stdout.write(' '.join(p.out))\n"),
                  {path});
}

} // namespace ReadBack
