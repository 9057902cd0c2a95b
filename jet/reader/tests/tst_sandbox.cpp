// The reader's confinement. In a forked child of the test, confined as the reader confines
// itself: what a file that took the decoder over would try (reading or creating another file,
// the network, starting a program, touching another process, memory past the bound, executable
// memory) fails with exactly the outcome expected, the limits stand as the system shows them, and
// every table of every test file decodes to the very stream it gives unconfined. Then the real
// reader and VELK's side of it: the reader writes no file, a reader that cannot confine itself
// reads nothing, it starts with a clean environment and no inherited descriptors, and a reader
// stopped by its confinement is told as a damaged file.
//
// Forking, /proc and seccomp are Linux's: elsewhere every test here says so and is skipped.
#include "Faults.h"
#include "MdbDecoder.h"
#include "ReaderExit.h"
#include "ReaderFixtures.h"
#include "ReaderProcess.h"
#include "Sandbox.h"
#include "WireFormat.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#ifdef Q_OS_LINUX
#include <seccomp.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/ptrace.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace jet;
using namespace readerfixtures;

namespace {

#ifdef Q_OS_LINUX
const char* const kNotLinux = nullptr;
#else
const char* const kNotLinux = "The confinement tested here (fork, /proc, seccomp) is Linux's; "
                              "the Windows one is held by a job object that Wine does not enforce";
#endif


// What a child tries once confined.
enum Call : int {
    OpenForReading,
    CreateFile,
    MakeSocket,
    StartProgram,
    Fork,
    SignalParent,
    TraceParent,
    WriteFileThroughOutput,
    MapFileOfInput,
    MapPastBound,
    AllocatePastBound,
    AllocateInCPastBound,
    MakeMemoryExecutable,
};

// What a child makes of its call, as its exit status; the confinement's own end is
// ReaderExit::Damaged.
enum Outcome : int {
    Succeeded = 0,
    FailedNoMemory = 20,
    FailedOtherwise = 21,
    NotConfined = 22,
};

constexpr std::uint64_t MiB = 1 << 20;

#ifdef Q_OS_LINUX

int outcomeOf(long result)
{
    if (result >= 0)
        return Succeeded;
    return errno == ENOMEM ? FailedNoMemory : FailedOtherwise;
}

void* volatile allocated = nullptr;

// What the child needs for its call, made before it forks.
struct Target {
    QByteArray otherFile;
    QByteArray newFile;
    pid_t parent = 0;
    std::uint64_t pastBound = 0;
};

int attempt(Call call, const Target& target)
{
    switch (call) {
    case OpenForReading:
        return outcomeOf(::open(target.otherFile.constData(), O_RDONLY | O_CLOEXEC));
    case CreateFile:
        return outcomeOf(::open(target.newFile.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    case MakeSocket:
        return outcomeOf(::socket(AF_INET, SOCK_STREAM, 0));
    case StartProgram: {
        char* const arguments[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>("exit 0"), nullptr};
        return outcomeOf(::execve("/bin/sh", arguments, environ));
    }
    case Fork: {
        const pid_t child = ::fork();
        if (child == 0)
            ::_exit(0);
        return outcomeOf(child);
    }
    case SignalParent:
        return outcomeOf(::kill(target.parent, 0));
    case TraceParent:
        return outcomeOf(::ptrace(PTRACE_SEIZE, target.parent, nullptr, nullptr));  // without stopping it
    case WriteFileThroughOutput:
        return outcomeOf(::write(1, "x", 1));
    case MapFileOfInput:
        return outcomeOf(::mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, 0, 0) == MAP_FAILED ? -1 : 0);
    case MapPastBound: {
        void* memory = ::mmap(nullptr, target.pastBound, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        return outcomeOf(memory == MAP_FAILED ? -1 : 0);
    }
    case AllocatePastBound:
        allocated = ::operator new(target.pastBound);
        return Succeeded;
    case AllocateInCPastBound:
        allocated = std::malloc(target.pastBound);
        return outcomeOf(allocated ? 0 : -1);
    case MakeMemoryExecutable: {
        void* page = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED)
            return FailedOtherwise;
        return outcomeOf(::mprotect(page, 4096, PROT_READ | PROT_EXEC));
    }
    }
    return FailedOtherwise;
}

int statusOf(pid_t child)
{
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child)
        return -1000;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

// The child's exit status (minus the signal that ended it) after its call, confined for a file
// of fileBytes, its standard input and output taken from input and output when they are given.
int callInConfinedChild(Call call, const Target& target, std::uint64_t fileBytes, int input, int output)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (input >= 0)
            ::dup2(input, 0);
        if (output >= 0)
            ::dup2(output, 1);
        ::_exit(sandbox::confine(fileBytes) ? attempt(call, target) : NotConfined);
    }
    return statusOf(child);
}

struct Decoded {
    int status = -1;
    QByteArray stream;
};

// One table of the file's bytes decoded in a forked child, as the reader does, confined or not;
// the child's exit status (0 for a whole table, else the reader's) and the stream it wrote.
Decoded decodeInChild(QByteArray bytes, const std::string& table, bool confined)
{
    int pipe[2];
    if (::pipe(pipe) != 0)
        return {};
    std::fflush(nullptr);  // nothing of the test's own output for the child to write again
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipe[1], 1);
        ::close(pipe[0]);
        ::close(pipe[1]);
        void* data = bytes.data();
        const std::uint64_t size = std::uint64_t(bytes.size());
        MdbDecoder::loadSystemData(data, size);
        if (confined && !sandbox::confine(size))
            ::_exit(NotConfined);
        MdbHandle* mdb = mdb_open_buffer(data, size, MDB_NOFLAGS);
        if (!mdb)
            ::_exit(ReaderExit::NotAccess);
        DecodeStatus status;
        {
            MdbDecoder decoder(mdb, data, size);
            wire::StreamWriter out(1);
            status = decoder.decode(table, out);
        }
        mdb_close(mdb);
        ::_exit(status == DecodeStatus::Ok ? ReaderExit::Ok
                : status == DecodeStatus::NoSuchTable ? ReaderExit::NoSuchTable
                                                      : ReaderExit::Damaged);
    }
    ::close(pipe[1]);
    Decoded decoded;
    char buffer[1 << 16];
    for (ssize_t got; (got = ::read(pipe[0], buffer, sizeof buffer)) != 0;) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        decoded.stream.append(buffer, got);
    }
    ::close(pipe[0]);
    decoded.status = statusOf(child);
    return decoded;
}

// A confined child that waits, spinning, until the test has looked at it through /proc.
class WaitingChild {
public:
    explicit WaitingChild(std::uint64_t fileBytes)
    {
        void* shared = ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (shared == MAP_FAILED)
            return;
        flags_ = static_cast<std::atomic<int>*>(shared);
        flags_[0] = 0;  // the child is confined
        flags_[1] = 0;  // the test has looked
        pid_ = ::fork();
        if (pid_ == 0) {
            if (!sandbox::confine(fileBytes))
                ::_exit(NotConfined);
            flags_[0] = 1;
            while (flags_[1] == 0) {
            }
            ::_exit(0);
        }
    }
    ~WaitingChild()
    {
        if (flags_) {
            flags_[1] = 1;
            statusOf(pid_);
            ::munmap(flags_, 4096);
        }
    }
    bool confined() const
    {
        for (int spins = 0; flags_ && pid_ > 0 && spins < 10'000; ++spins) {
            if (flags_[0] == 1)
                return true;
            QTest::qSleep(1);
        }
        return false;
    }
    QString proc(const char* name) const
    {
        QFile file(QStringLiteral("/proc/%1/%2").arg(pid_).arg(QString::fromLatin1(name)));
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }

private:
    std::atomic<int>* flags_ = nullptr;
    pid_t pid_ = -1;
};

// The soft and hard values of one line of /proc/<pid>/limits ("Max cpu time  10  11  seconds").
QStringList limit(const QString& limits, const QString& name)
{
    for (const QString& line : limits.split(u'\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts).mid(0, 2);
    return {};
}

#endif  // Q_OS_LINUX

QString reader()
{
    return QStringLiteral(VELK_READER);
}

// In jet3-nwind.mdb, the signature ("KKD") of the property block of a table column that libmdb
// reads with the catalogue.
constexpr qint64 kNwindPropertySignature = 1484874;

bool breakSignature(QByteArray& bytes, qint64 at)
{
    if (bytes.mid(at, 4) != QByteArray("KKD\0", 4))
        return false;
    bytes.replace(at, 3, "XXX");
    return true;
}

}  // namespace

class TestSandbox : public QObject {
    Q_OBJECT
private:
    QTemporaryDir dir;

private slots:
    void init()
    {
        if (kNotLinux)
            QSKIP(kNotLinux);
    }

    void refusedCalls_data()
    {
        QTest::addColumn<int>("call");
        QTest::addColumn<int>("outcome");
#ifdef VELK_SANITIZE
        // The sanitizers' reports read and map the program's files to name its functions.
        const int readingAFile = Succeeded;
#else
        const int readingAFile = ReaderExit::Damaged;
#endif
        QTest::newRow("open another file for reading") << int(OpenForReading) << readingAFile;
        QTest::newRow("create a file") << int(CreateFile) << int(ReaderExit::Damaged);
        QTest::newRow("make a socket") << int(MakeSocket) << int(ReaderExit::Damaged);
        QTest::newRow("start a program (execve)") << int(StartProgram) << int(ReaderExit::Damaged);
        QTest::newRow("fork") << int(Fork) << int(ReaderExit::Damaged);
        QTest::newRow("signal another process") << int(SignalParent) << int(ReaderExit::Damaged);
        QTest::newRow("trace another process") << int(TraceParent) << int(ReaderExit::Damaged);
        QTest::newRow("write a file through its output") << int(WriteFileThroughOutput) << int(ReaderExit::Damaged);
        QTest::newRow("map a file given as its input") << int(MapFileOfInput) << readingAFile;
        QTest::newRow("map memory past the bound") << int(MapPastBound) << int(FailedNoMemory);
        QTest::newRow("allocate memory past the bound (C++)") << int(AllocatePastBound) << int(ReaderExit::Damaged);
        // As libmdb and GLib do.
        QTest::newRow("allocate memory past the bound (C)") << int(AllocateInCPastBound) << int(ReaderExit::Damaged);
        QTest::newRow("make memory executable") << int(MakeMemoryExecutable) << int(ReaderExit::Damaged);
    }
    void refusedCalls()
    {
#ifdef Q_OS_LINUX
        QFETCH(int, call);
        QFETCH(int, outcome);
#ifdef VELK_ADDRESS_SANITIZER
        if (call == MapPastBound || call == AllocatePastBound || call == AllocateInCPastBound)
            QSKIP("AddressSanitizer's shadow memory reserves terabytes of address space: no bound is set in this build");
#endif
        const std::uint64_t fileBytes = 4 * MiB;
        const QString newFile = dir.filePath(QStringLiteral("nuevo-%1").arg(call));
        const Target target{QFile::encodeName(fixture("velk-sample.mdb")), QFile::encodeName(newFile), ::getpid(),
                            sandbox::boundsFor(fileBytes).workingBytes + 64 * MiB};
        const int input = call == MapFileOfInput ? ::open(target.otherFile.constData(), O_RDONLY | O_CLOEXEC) : -1;
        const int output = call == WriteFileThroughOutput
            ? ::open(target.newFile.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600)
            : -1;
        const int status = callInConfinedChild(Call(call), target, fileBytes, input, output);
        for (int fd : {input, output})
            if (fd >= 0)
                ::close(fd);
        QCOMPARE(status, outcome);
        // Nothing was written, and no file made but the one the test gave as the output.
        QCOMPARE(QFileInfo::exists(newFile), call == WriteFileThroughOutput);
        QCOMPARE(QFileInfo(newFile).size(), 0);
#endif
    }

    // What the system shows of a confined child: no new privileges, a seccomp filter, no file
    // to write, no process to start, no core to dump, the processor time in proportion to the
    // file (ten seconds, and one more for every four megabytes) and a bounded address space.
    void limitsAsTheSystemShowsThem_data()
    {
        QTest::addColumn<qint64>("fileBytes");
        QTest::addColumn<QString>("cpuSeconds");
        QTest::newRow("an empty file") << qint64(0) << "10";
        QTest::newRow("a file of 100 MiB") << qint64(100 * MiB) << "35";
    }
    void limitsAsTheSystemShowsThem()
    {
#ifdef Q_OS_LINUX
        QFETCH(qint64, fileBytes);
        QFETCH(QString, cpuSeconds);
        const WaitingChild child{std::uint64_t(fileBytes)};
        QVERIFY(child.confined());
        const QString status = child.proc("status");
        QVERIFY2(status.contains(QStringLiteral("\nNoNewPrivs:\t1\n")), qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("\nSeccomp:\t2\n")), qPrintable(status));
        const QString limits = child.proc("limits");
        QCOMPARE(limit(limits, QStringLiteral("Max file size")), QStringList({"0", "0"}));
#ifndef VELK_SANITIZE  // LeakSanitizer's check at exit runs in a task of its own
        QCOMPARE(limit(limits, QStringLiteral("Max processes")), QStringList({"0", "0"}));
#endif
        QCOMPARE(limit(limits, QStringLiteral("Max core file size")), QStringList({"0", "0"}));
        QCOMPARE(limit(limits, QStringLiteral("Max cpu time")), QStringList({cpuSeconds, QString::number(cpuSeconds.toInt() + 1)}));
#ifndef VELK_ADDRESS_SANITIZER
        const QStringList addressSpace = limit(limits, QStringLiteral("Max address space"));
        QCOMPARE(addressSpace.size(), 2);
        QVERIFY2(addressSpace[0].toULongLong() > sandbox::boundsFor(std::uint64_t(fileBytes)).workingBytes, qPrintable(limits));
        QVERIFY2(addressSpace[0].toULongLong() < 4096 * MiB + std::uint64_t(fileBytes), qPrintable(limits));
#endif
#endif
    }

    void sameStreamConfinedAsUnconfined_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("status");
        const QStringList catalogue{"Libros", "Revistas", "Siglas", "CatLib_Lugares", "CatLib_Disciplina",
                                    "CatLib_Idioma", "CatRev_Lugar", "CatRev_Disciplina", "CatRev_Idioma", "MSysObjects"};
        for (const char* file : {"velk-sample.mdb", "velk-empty.mdb", "velk-artperiodico.mdb"})
            for (const QString& table : catalogue)
                QTest::addRow("%s %s", file, qPrintable(table)) << file << table << int(ReaderExit::Ok);
        for (const char* table : {"Categories", "Customers", "Employees", "Order Details", "Orders", "Products",
                                  "Shippers", "Suppliers", "Umsätze", "MSysObjects"})
            QTest::addRow("jet3-nwind.mdb %s", table) << "jet3-nwind.mdb" << QString::fromUtf8(table) << int(ReaderExit::Ok);
        QTest::newRow("a table the file lacks") << "velk-sample.mdb" << "NoExiste" << int(ReaderExit::NoSuchTable);
    }
    void sameStreamConfinedAsUnconfined()
    {
#ifdef Q_OS_LINUX
        QFETCH(QString, file);
        QFETCH(QString, table);
        QFETCH(int, status);
        const QByteArray bytes = contents(fixture(file.toUtf8().constData()));
        QVERIFY(!bytes.isEmpty());
        const Decoded unconfined = decodeInChild(bytes, table.toStdString(), false);
        const Decoded confined = decodeInChild(bytes, table.toStdString(), true);
        QCOMPARE(unconfined.status, status);
        QCOMPARE(confined.status, status);
        QCOMPARE(unconfined.stream.isEmpty(), status != ReaderExit::Ok);
        QVERIFY(confined.stream == unconfined.stream);
#endif
    }

    // The real reader confines itself: with its output sent to a file instead of a pipe, it
    // stops at the first write with the damaged-file status, and the file stays empty.
    void realReaderWritesNoFile()
    {
        const QString output = dir.filePath(QStringLiteral("salida.bin"));
        QProcess process;
        process.setStandardOutputFile(output);
        process.setStandardErrorFile(QProcess::nullDevice());
        process.start(reader(), {fixture("velk-sample.mdb"), QStringLiteral("Libros")});
        QVERIFY(process.waitForFinished(60'000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), int(ReaderExit::Damaged));
        QCOMPARE(QFileInfo(output).size(), 0);
    }

    // A property block libmdb cannot read, which it prints on standard output when it reads
    // the catalogue, leaves the table read as before the reader was confined. (A forked child
    // would not show it: its standard output has had its buffer since the test wrote to it.)
    void propertyBlockLibmdbPrintsReadsAsBefore()
    {
        QByteArray bytes = contents(fixture("jet3-nwind.mdb"));
        QVERIFY(breakSignature(bytes, kNwindPropertySignature));
        const QString path = dir.filePath(QStringLiteral("propiedades.mdb"));
        QVERIFY(writeFile(path, bytes));
        ReaderProcess process;
        process.setCommand(reader());
        const auto read = process.readTable(path, QStringLiteral("Customers"));
        QVERIFY2(read.has_value(), qPrintable(read.error().message));
        QCOMPARE(read.value()->rowCount(), 91);
    }

    // A reader the system does not let confine itself (here a filter installed before it starts
    // refuses seccomp filters) reads nothing and says so by its exit status.
    void unconfinableReaderReadsNothing()
    {
#ifdef Q_OS_LINUX
        int pipe[2];
        QVERIFY(::pipe(pipe) == 0);
        const QByteArray program = QFile::encodeName(reader());
        const QByteArray file = QFile::encodeName(fixture("velk-sample.mdb"));
        const pid_t child = ::fork();
        if (child == 0) {
            ::dup2(pipe[1], 1);
            scmp_filter_ctx refuse = seccomp_init(SCMP_ACT_ALLOW);
            const bool ready = refuse && ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0
                && seccomp_rule_add(refuse, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(seccomp), 0) == 0
                && seccomp_rule_add(refuse, SCMP_ACT_ERRNO(EPERM), SCMP_SYS(prctl), 1,
                                    SCMP_A0(SCMP_CMP_EQ, PR_SET_SECCOMP)) == 0
                && seccomp_load(refuse) == 0;
            if (!ready)
                ::_exit(FailedOtherwise);
            char* const arguments[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()),
                                       const_cast<char*>("Libros"), nullptr};
            ::execv(program.constData(), arguments);
            ::_exit(FailedOtherwise);
        }
        ::close(pipe[1]);
        char byte;
        const ssize_t got = ::read(pipe[0], &byte, 1);
        ::close(pipe[0]);
        QCOMPARE(got, ssize_t(0));
        QCOMPARE(statusOf(child), int(ReaderExit::Unconfined));
#endif
    }

    void unconfinedReaderIsToldSo()
    {
        ReaderProcess process;
        process.setCommand(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit %1").arg(ReaderExit::Unconfined)});
        const QString path = fixture("velk-sample.mdb");
        const auto read = process.readTable(path, QStringLiteral("Libros"));
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().message, QStringLiteral("No se ha leído el archivo «%1»: el lector de bases de datos de Access no "
                                              "puede aislarse del resto del equipo en este sistema, y sin ese aislamiento "
                                              "no lee ningún archivo.").arg(QDir::toNativeSeparators(path)));
        QCOMPARE(faultOf(read.error()), Fault::ReaderUnavailable);
    }

    // The reader starts with none of the display, desktop bus, agent or libmdb settings that
    // VELK's own environment holds, and with no descriptor but its standard ones: a shell in
    // its place writes down what it was given.
    void readerStartsWithOnlyWhatItNeeds()
    {
#ifdef Q_OS_LINUX
        const QByteArray given[][2] = {{"DISPLAY", ":7"}, {"WAYLAND_DISPLAY", "wayland-7"},
                                       {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"},
                                       {"SSH_AUTH_SOCK", "/tmp/ssh-agente"}, {"XAUTHORITY", "/tmp/xauth"},
                                       {"MDBOPTS", "use_index"}, {"MDB_JET3_CHARSET", "CP850"}};
        for (const auto& [name, value] : given)
            qputenv(name, value);
        // Without O_CLOEXEC every child would have it; far from the lowest free number, which
        // ls takes for the folder it lists.
        const int opened = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        const int inherited = ::fcntl(opened, F_DUPFD, 100);
        ::close(opened);
        QVERIFY(inherited >= 100);
        const QString environment = dir.filePath(QStringLiteral("entorno"));
        const QString descriptors = dir.filePath(QStringLiteral("descriptores"));
        ReaderProcess process;
        process.setCommand(QStringLiteral("/bin/sh"),
                           {QStringLiteral("-c"), QStringLiteral("tr '\\0' '\\n' < /proc/$$/environ > \"$0\"; exec ls /proc/self/fd > \"$1\""),
                            environment, descriptors});
        const auto read = process.readTable(fixture("velk-sample.mdb"), QStringLiteral("Libros"));
        ::close(inherited);
        for (const auto& [name, value] : given)
            qunsetenv(name);
        QVERIFY(!read.has_value());  // the shell sends no table

        const QStringList passed = QString::fromUtf8(contents(environment)).split(u'\n', Qt::SkipEmptyParts);
        QVERIFY(passed.contains(QStringLiteral("LC_ALL=C")));
        const QStringList allowed{"LC_ALL", "LD_LIBRARY_PATH", "ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"};
        for (const QString& variable : passed)
            QVERIFY2(allowed.contains(variable.section(u'=', 0, 0)), qPrintable(variable));
        // 3: the folder ls lists.
        QCOMPARE(QString::fromUtf8(contents(descriptors)), QStringLiteral("0\n1\n2\n3\n"));
#endif
    }

    // A reader stopped by its confinement (one that reaches for the network once confined) is
    // told as a damaged file; what it says on standard error names the refused call.
    void readerStoppedByItsConfinement()
    {
#ifdef Q_OS_LINUX
        const QString path = fixture("velk-sample.mdb");
        QProcess process;
        process.start(QStringLiteral(VELK_HOSTILE_READER), {path, QStringLiteral("Libros")});
        QVERIFY(process.waitForFinished(60'000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), int(ReaderExit::Damaged));
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()),
                 QStringLiteral("velk-mdbread: llamada al sistema rechazada: %1\n").arg(SYS_socket));

        ReaderProcess hostile;
        hostile.setCommand(QStringLiteral(VELK_HOSTILE_READER));
        const auto read = hostile.readTable(path, QStringLiteral("Libros"));
        QVERIFY(!read.has_value());
        QCOMPARE(read.error().message, ReaderProcess::damagedFile(path).message);
        QCOMPARE(faultOf(read.error()), Fault::DamagedFile);
#endif
    }
};

QTEST_GUILESS_MAIN(TestSandbox)
#include "tst_sandbox.moc"
