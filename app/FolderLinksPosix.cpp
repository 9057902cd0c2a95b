/*
 * Gives Qt a reachable name for a folder argument whose bytes do not survive decoding: it makes a
 * symbolic link with a valid name inside a fresh private folder under the temporary folder, and
 * that folder's name carries this process's id. Each link is recorded in one static list, which is
 * emptied at a normal exit or earlier by removeLinksOfThisRun. removeOldFolderLinks sweeps the
 * folders of runs that have ended.
 */
#include "FolderLinks.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace app {

namespace {

// "velk-carpeta-<the run's process>-XXXXXX"
const QString kLinkFolderPrefix = QStringLiteral("velk-carpeta-");

// The links this run made, removed as the program ends: each link, then its private folder;
// never what a link leads to.
class MadeLinks {
public:
    // Runs during static destruction, so only on an end that runs destructors.
    ~MadeLinks() { removeAll(); }
    void add(QByteArray link) { links_.push_back(std::move(link)); }
    void removeAll()
    {
        for (const QByteArray& link : links_) {
            ::unlink(link.constData());
            ::rmdir(link.left(link.lastIndexOf('/')).constData());
        }
        // Cleared so that a later call, such as the destructor after removeLinksOfThisRun, does
        // nothing.
        links_.clear();
    }

private:
    std::vector<QByteArray> links_;
};

MadeLinks& madeLinks()
{
    static MadeLinks links;
    return links;
}

QByteArray absolute(const QByteArray& path)
{
    // A relative target is made absolute because a symlink reads a relative target from the link's
    // own folder, which here is in the temporary folder.
    if (path.startsWith('/'))
        return path;
    char working[PATH_MAX];
    // If the working folder cannot be read, the relative path is used as it is.
    if (!::getcwd(working, sizeof working))
        return path;
    return QByteArray(working) + '/' + path;
}

// A link to the folder of bytes `target`, named as the folder's name decodes.
QString linkTo(const QByteArray& target, const QString& decoded)
{
    QByteArray folder = QFile::encodeName(
        QDir::temp().filePath(kLinkFolderPrefix + QString::number(::getpid()) + QStringLiteral("-XXXXXX")));
    // mkdtemp fills in the XXXXXX in place and creates a folder only its owner can use; on failure
    // no link is made.
    if (!::mkdtemp(folder.data()))
        return {};
    // The link takes the last part of the decoded path, so /media/a/b gives b; an empty name, . or
    // .. becomes carpeta.
    QString name = QDir::cleanPath(decoded).section(u'/', -1);
    if (name.isEmpty() || name == u"." || name == u"..")
        name = QStringLiteral("carpeta");
    const QByteArray link = folder + '/' + QFile::encodeName(name);
    // When the link cannot be made, the empty private folder is removed and the caller falls back
    // to the decoded name.
    if (::symlink(absolute(target).constData(), link.constData()) != 0) {
        ::rmdir(folder.constData());
        return {};
    }
    madeLinks().add(link);
    return QFile::decodeName(link);
}

bool runIsOver(const QString& folderName)
{
    // The pid is read from velk-carpeta-<pid>-XXXXXX, so velk-carpeta-4120-a1B2c3 gives 4120.
    // Signal 0 only probes: the run counts as over only when ESRCH says no such process exists,
    // not when the probe is merely refused.
    const qint64 pid = folderName.mid(kLinkFolderPrefix.size()).section(u'-', 0, 0).toLongLong();
    return pid > 0 && ::kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

QString usableName(const char* argument)
{
    const QString decoded = QFile::decodeName(argument);
    // A name whose bytes come back unchanged after decoding and re-encoding is used directly.
    if (QFile::encodeName(decoded) == QByteArray(argument))
        return decoded;
    struct stat info {};
    // Only an existing folder gets a link; any other odd name is returned decoded, for the
    // messages.
    if (::stat(argument, &info) != 0 || !S_ISDIR(info.st_mode))
        return decoded;
    const QString link = linkTo(QByteArray(argument), decoded);
    return link.isEmpty() ? decoded : link;
}

void removeLinksOfThisRun()
{
    madeLinks().removeAll();
}

void removeOldFolderLinks()
{
    const QDateTime dayAgo = QDateTime::currentDateTime().addDays(-1);
    const QDir temporary = QDir::temp();
    const QFileInfoList folders = temporary.entryInfoList({kLinkFolderPrefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& folder : folders) {
        // Skips a folder that is itself a link, belongs to another user, changed within the last
        // day, or whose process may still be running.
        if (folder.isSymLink() || folder.ownerId() != ::getuid() || folder.lastModified() >= dayAgo
            || !runIsOver(folder.fileName()))
            continue;
        // Only the links inside go, as links: what they lead to is the owner's.
        for (const QFileInfo& entry : QDir(folder.filePath()).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System
                                                                              | QDir::NoDotAndDotDot))
            if (entry.isSymLink())
                ::unlink(QFile::encodeName(entry.filePath()).constData());
        ::rmdir(QFile::encodeName(folder.filePath()).constData());
    }
}

}  // namespace app
