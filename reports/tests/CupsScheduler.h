#pragma once
// A CUPS scheduler of a test's own, in a folder of its own: its configuration, its spool, its
// socket (no network port), and a cups-pdf queue "PDF" that writes what it prints into the folder.
// The system's CUPS is never used: the scheduler runs in a mount namespace of its own, where the
// folder's configuration stands in /etc/cups (cups-pdf reads its settings from there alone), and
// the programs of the test (Qt, libcups, cupsreject and the like) reach it through CUPS_SERVER.
// Making the namespace needs root (as CI runs); where the scheduler cannot start, start() says why.
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

#include <cups/cups.h>
#include <sys/prctl.h>

#include <csignal>

#include <algorithm>
#include <memory>

namespace reports::testing {

class CupsScheduler {
public:
    static inline const QString kQueue = QStringLiteral("PDF");

    CupsScheduler() { folder_.setAutoRemove(true); }
    ~CupsScheduler() { stop(); }

    // Starts the scheduler with the queue; an empty text once it answers, else why it did not.
    QString start()
    {
        if (!folder_.isValid())
            return QStringLiteral("cannot make a folder for CUPS: %1").arg(folder_.errorString());
        for (const char* tool : {"cupsd", "unshare", "lpadmin"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool), {"/usr/sbin", "/usr/bin", "/sbin", "/bin"}).isEmpty())
                return QStringLiteral("%1 is missing: tools/install-deps.sh installs cups").arg(QString::fromLatin1(tool));
        if (!QFile::exists(kPpd) || !QFile::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")))
            return QStringLiteral("cups-pdf is missing: tools/install-deps.sh installs printer-driver-cups-pdf");
        if (!writeConfiguration())
            return QStringLiteral("cannot write CUPS's configuration in %1").arg(folder_.path());
        qputenv("CUPS_SERVER", QFile::encodeName(socket()));
        if (QString why = launch(); !why.isEmpty())
            return why;
        if (!addQueue())
            return QStringLiteral("cannot add the cups-pdf queue: %1").arg(lastToolOutput_);
        return {};
    }

    // Adds the queue, accepting jobs and enabled.
    bool addQueue() { return tool(QStringLiteral("lpadmin"), {"-p", kQueue, "-E", "-v", "cups-pdf:/", "-P", kPpd}); }

    // Stops the scheduler, as a service that stops does; true once it has ended.
    bool stop()
    {
        if (!cupsd_ || cupsd_->state() == QProcess::NotRunning)
            return true;
        cupsd_->terminate();
        return cupsd_->waitForFinished(30000);
    }
    // Starts it again, queue and jobs as they were.
    QString restart() { return launch(); }
    bool running() const { return cupsd_ && cupsd_->state() == QProcess::Running; }

    // Runs one of CUPS's tools (cupsreject, cupsdisable, lpadmin…) on this scheduler.
    bool tool(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(program, arguments);
        const bool ended = process.waitForFinished(30000);
        lastToolOutput_ = QString::fromLocal8Bit(process.readAll());
        return ended && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    }
    const QString& lastToolOutput() const { return lastToolOutput_; }

    // The jobs the scheduler knows, of the queue: those not yet ended, or all.
    int jobCount(bool activeOnly)
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue.toUtf8().constData(), 0,
                                       activeOnly ? CUPS_WHICHJOBS_ACTIVE : CUPS_WHICHJOBS_ALL);
        cupsFreeJobs(count, jobs);
        return count;
    }

    // The attributes of the newest job of the queue, as text ("copies" → "2").
    QMap<QString, QString> newestJob()
    {
        cups_job_t* jobs = nullptr;
        const int count = cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, kQueue.toUtf8().constData(), 0, CUPS_WHICHJOBS_ALL);
        int newest = 0;
        for (int i = 0; i < count; ++i)
            newest = std::max(newest, jobs[i].id);
        cupsFreeJobs(count, jobs);
        QMap<QString, QString> attributes;
        ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
        ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr,
                     QStringLiteral("ipp://localhost/jobs/%1").arg(newest).toUtf8().constData());
        ipp_t* response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
        for (ipp_attribute_t* a = response ? ippFirstAttribute(response) : nullptr; a; a = ippNextAttribute(response)) {
            char value[1024];
            if (ippGetName(a)) {
                ippAttributeString(a, value, sizeof value);
                attributes.insert(QString::fromUtf8(ippGetName(a)), QString::fromUtf8(value));
            }
        }
        ippDelete(response);
        return attributes;
    }

    // The files cups-pdf has written, oldest first.
    QStringList outputs() const
    {
        QStringList paths;
        for (const QFileInfo& file : QDir(outputFolder()).entryInfoList({"*.pdf"}, QDir::Files, QDir::Time | QDir::Reversed))
            paths << file.absoluteFilePath();
        return paths;
    }
    // The files the scheduler keeps of each job it took, as it received them, oldest first.
    QStringList spooledFiles() const
    {
        QStringList paths;
        for (const QFileInfo& file : QDir(folder_.filePath("spool")).entryInfoList({"d*-*"}, QDir::Files, QDir::Name))
            paths << file.absoluteFilePath();
        return paths;
    }
    QString outputFolder() const { return folder_.filePath(QStringLiteral("out")); }
    QString errorLog() const
    {
        QFile log(folder_.filePath(QStringLiteral("log/error_log")));
        return log.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(log.readAll().right(4000)) : QString();
    }

private:
    static inline const QString kPpd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd");

    QString socket() const { return folder_.filePath(QStringLiteral("cups.sock")); }

    bool writeConfiguration()
    {
        const QString root = folder_.path();
        // The scheduler runs its filters as the user lp, who must reach the folder.
        QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                        | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                        | QFileDevice::ExeOther);
        for (const char* sub : {"etc/ppd", "spool/tmp", "cache", "state", "log", "out", "cups-pdf"})
            if (!QDir(root).mkpath(QString::fromLatin1(sub)))
                return false;
        const auto write = [&](const char* name, const QString& text) {
            QFile file(folder_.filePath(QStringLiteral("etc/") + QString::fromLatin1(name)));
            return file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) == text.toUtf8().size();
        };
        return write("cups-files.conf", QStringLiteral("ServerRoot %1/etc\nRequestRoot %1/spool\nTempDir %1/spool/tmp\n"
                                                       "CacheDir %1/cache\nStateDir %1/state\nAccessLog %1/log/access_log\n"
                                                       "ErrorLog %1/log/error_log\nPageLog %1/log/page_log\n"
                                                       "SystemGroup root\nFileDevice No\n")
                                            .arg(root))
               && write("cupsd.conf", QStringLiteral("LogLevel warn\nListen %1\nBrowsing No\nBrowseLocalProtocols none\n"
                                                     "WebInterface No\nPreserveJobFiles Yes\nErrorPolicy abort-job\n"
                                                     "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                                                     "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                                                     "</Policy>\n")
                                          .arg(socket()))
               && write("cups-pdf.conf", QStringLiteral("Out %1/out\nAnonDirName %1/out\nSpool %1/cups-pdf\nLog %1/log\n"
                                                        "Grp root\nLabel 2\n")
                                             .arg(root));
    }

    QString launch()
    {
        cupsd_ = std::make_unique<QProcess>();
        cupsd_->setProcessChannelMode(QProcess::MergedChannels);
        // A test that ends without stopping it (a crash, a kill) takes it along.
        cupsd_->setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
        const QString etc = folder_.filePath(QStringLiteral("etc"));
        cupsd_->start(QStringLiteral("unshare"),
                      {"--mount", "--propagation", "private", "sh", "-c",
                       "mount --bind \"$0\" /etc/cups && exec cupsd -f -c \"$0/cupsd.conf\" -s \"$0/cups-files.conf\"", etc});
        if (!cupsd_->waitForStarted(30000))
            return QStringLiteral("cannot start unshare: %1").arg(cupsd_->errorString());
        // It answers once it listens on its socket; until then it may still end, and say why.
        const QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            if (cupsd_->state() == QProcess::NotRunning)
                return QStringLiteral("CUPS's scheduler could not start (it needs root, to run in a mount namespace of its "
                                      "own): %1")
                    .arg(QString::fromLocal8Bit(cupsd_->readAll()).trimmed() + u' ' + errorLog());
            if (http_t* http = httpConnect2(QFile::encodeName(socket()).constData(), 0, nullptr, AF_UNSPEC,
                                            HTTP_ENCRYPTION_NEVER, 1, 1000, nullptr)) {
                httpClose(http);
                return {};
            }
            cupsd_->waitForFinished(100);
        }
        return QStringLiteral("CUPS's scheduler did not answer within a minute: %1").arg(errorLog());
    }

    QTemporaryDir folder_{QStringLiteral("/tmp/velk-cups-XXXXXX")};
    std::unique_ptr<QProcess> cupsd_;
    QString lastToolOutput_;
};

}  // namespace reports::testing
