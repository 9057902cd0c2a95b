// The command line: what it asks for, the installation folder it names for a run, the refusals
// (exit status 2, the message on the terminal and in a box), and the answers to --help and
// --version given by the program itself, which finds its reader relative to where it lies.
#include "CommandLine.h"
#include "Installation.h"
#include "MessageBox.h"
#include "Startup.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>

using app::CommandLine;
using Request = app::CommandLine::Request;

namespace {

struct Run {
    int exitStatus = -1;
    QString out;
    QString err;
};

Run runProgram(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30'000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

// The same file under another name: a hard link where the file system allows it (the program is
// large), a copy elsewhere.
bool placeAt(const QString& file, const QString& target)
{
    if (!QDir().mkpath(QFileInfo(target).absolutePath()))
        return false;
    std::error_code linkError;
    std::filesystem::create_hard_link(file.toStdU16String(), target.toStdU16String(), linkError);
    return !linkError || QFile::copy(file, target);
}

QString canonical(const QString& path)
{
    return QDir::toNativeSeparators(QFileInfo(path).canonicalFilePath());
}

// The names of the program and its reader, with the system's suffix for programs.
const QString kProgramName = QFileInfo(QStringLiteral(VELK_PROGRAM)).fileName();
const QString kReaderName = QFileInfo(QStringLiteral(VELK_READER)).fileName();

}  // namespace

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void leavesQtItsOwnOptions_data();
    void leavesQtItsOwnOptions();
    void readsTheRequest_data();
    void readsTheRequest();
    void namedFolderServesTheRun_data();
    void namedFolderServesTheRun();
    void withoutAFolderTheFixedOneServes();
    void refusalEndsWithStatusTwoAndTellsWhy_data();
    void refusalEndsWithStatusTwoAndTellsWhy();
    void programAnswersHelpAndVersion_data();
    void programAnswersHelpAndVersion();
    void relocatedProgramRunsItsOwnReader();
    void versionFailsWithoutTheReader();

private:
    QTemporaryDir dir_;
    QString catalogueFolder_;  // holds a VELK.mdb
    QString emptyFolder_;
    QList<forms::Message> messages_;
};

void CommandLineTest::initTestCase()
{
    QVERIFY(dir_.isValid());
    catalogueFolder_ = dir_.filePath(QStringLiteral("Mi biblioteca"));
    emptyFolder_ = dir_.filePath(QStringLiteral("vacía"));
    QVERIFY(QDir().mkpath(catalogueFolder_));
    QVERIFY(QDir().mkpath(emptyFolder_));
    QFile catalogue(QDir(catalogueFolder_).filePath(data::kDatabaseFileName));
    QVERIFY(catalogue.open(QIODevice::WriteOnly));
    forms::setMessageSink([this](const forms::Message& m) { messages_.append(m); });
}

void CommandLineTest::init()
{
    messages_.clear();
}

void CommandLineTest::cleanup()
{
    data::useInstallationFolder(QString());
}

void CommandLineTest::leavesQtItsOwnOptions_data()
{
    QTest::addColumn<QStringList>("argv");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("platform and its value") << QStringList{"velk", "-platform", "offscreen", "/media/libros"}
                                            << QStringList{"/media/libros"};
    QTest::newRow("two dashes, value after =, a flag") << QStringList{"velk", "--style=fusion", "-reverse", "/a"}
                                                       << QStringList{"/a"};
    QTest::newRow("ours stay") << QStringList{"velk", "-V", "--ayuda", "/a"} << QStringList{"-V", "--ayuda", "/a"};
    QTest::newRow("after --, a folder that looks like an option")
        << QStringList{"velk", "--", "-platform"} << QStringList{"--", "-platform"};
}

void CommandLineTest::leavesQtItsOwnOptions()
{
    QFETCH(QStringList, argv);
    QTEST(app::programArguments(argv), "arguments");
}

void CommandLineTest::readsTheRequest_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Request>("request");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("error");
    QTest::newRow("nothing") << QStringList{} << Request::Run << "" << "";
    QTest::newRow("a folder") << QStringList{"/media/libros"} << Request::Run << "/media/libros" << "";
    QTest::newRow("a folder after --") << QStringList{"--", "-raro"} << Request::Run << "-raro" << "";
    QTest::newRow("--help") << QStringList{"--help"} << Request::Help << "" << "";
    QTest::newRow("-h beside a folder") << QStringList{"/media/libros", "-h"} << Request::Help << "" << "";
    QTest::newRow("--version") << QStringList{"--version"} << Request::Version << "" << "";
    QTest::newRow("-V beside a mistake") << QStringList{"--ayuda", "-V"} << Request::Version << "" << "";
    QTest::newRow("help wins over version") << QStringList{"--version", "--help"} << Request::Help << "" << "";
    QTest::newRow("unknown option") << QStringList{"--ayuda"} << Request::Refused << ""
                                    << "la opción «--ayuda» no existe.";
    QTest::newRow("two folders") << QStringList{"/a", "/b"} << Request::Refused << ""
                                 << "sobran argumentos: solo se puede nombrar una carpeta.";
    QTest::newRow("empty folder name") << QStringList{""} << Request::Refused << ""
                                       << "el nombre de la carpeta está vacío.";
}

void CommandLineTest::readsTheRequest()
{
    QFETCH(QStringList, arguments);
    const CommandLine line = app::readCommandLine(arguments);
    QTEST(line.request, "request");
    QTEST(line.folder, "folder");
    QTEST(line.error, "error");
}

void CommandLineTest::namedFolderServesTheRun_data()
{
    QTest::addColumn<bool>("relative");
    QTest::newRow("absolute") << false;
    QTest::newRow("relative to the working folder") << true;
}

void CommandLineTest::namedFolderServesTheRun()
{
    QFETCH(bool, relative);
    const QString working = QDir::currentPath();
    QVERIFY(QDir::setCurrent(dir_.path()));
    const QString named = relative ? QDir(dir_.path()).relativeFilePath(catalogueFolder_) : catalogueFolder_;
    const app::StartDecision start = app::chooseInstallation(app::readCommandLine({named}));
    QVERIFY(QDir::setCurrent(working));
    QVERIFY(start.goOn);
    QVERIFY(messages_.isEmpty());
    QCOMPARE(data::installationFolder(), catalogueFolder_ + u'/');
    QCOMPARE(data::databasePath(), QDir(catalogueFolder_).filePath(QStringLiteral("VELK.mdb")));
    QCOMPARE(data::installedFile(QStringLiteral("libros.rpt")), QDir(catalogueFolder_).filePath(QStringLiteral("libros.rpt")));
}

void CommandLineTest::withoutAFolderTheFixedOneServes()
{
    data::useInstallationFolder(catalogueFolder_);  // as a previous run in this process left it
    const app::StartDecision start = app::chooseInstallation(app::readCommandLine({}));
    QVERIFY(start.goOn);
    QCOMPARE(data::installationFolder(), data::fixedInstallationFolder());
    QCOMPARE(QDir::cleanPath(data::fixedInstallationFolder()), QDir::cleanPath(QStringLiteral(VELK_INSTALL_DIR)));
}

void CommandLineTest::refusalEndsWithStatusTwoAndTellsWhy_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    const QString missing = dir_.filePath(QStringLiteral("no-existe"));
    const QString file = QDir(catalogueFolder_).filePath(QStringLiteral("VELK.mdb"));
    QTest::newRow("folder missing") << QStringList{missing}
                                    << QStringLiteral("No existe la carpeta «%1».").arg(QDir::toNativeSeparators(missing));
    QTest::newRow("folder without the catalogue")
        << QStringList{emptyFolder_}
        << QStringLiteral("La carpeta «%1» no contiene el catálogo VELK.mdb.").arg(QDir::toNativeSeparators(emptyFolder_));
    QTest::newRow("the catalogue named instead of its folder")
        << QStringList{file} << QStringLiteral("«%1» es un archivo, no una carpeta.").arg(QDir::toNativeSeparators(file));
    QTest::newRow("unknown option") << QStringList{"--carpeta", catalogueFolder_}
                                    << "La opción «--carpeta» no existe. Pruebe «velk --help».";
    QTest::newRow("two folders") << QStringList{catalogueFolder_, catalogueFolder_}
                                 << "Sobran argumentos: solo se puede nombrar una carpeta. Pruebe «velk --help».";
}

void CommandLineTest::refusalEndsWithStatusTwoAndTellsWhy()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    const app::StartDecision start = app::chooseInstallation(app::readCommandLine(arguments));
    QVERIFY(!start.goOn);
    QCOMPARE(start.exitStatus, 2);
    QCOMPARE(start.message, message);
    QCOMPARE(messages_.size(), 1);
    QCOMPARE(messages_[0].text, message);
    QCOMPARE(messages_[0].title, QStringLiteral("VELK"));
    QCOMPARE(messages_[0].icon, forms::MessageIcon::Critical);
    QCOMPARE(data::installationFolder(), data::fixedInstallationFolder());
}

void CommandLineTest::programAnswersHelpAndVersion_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("out");
    QTest::newRow("--help") << "--help" << app::helpText();
    QTest::newRow("-h") << "-h" << app::helpText();
    const QString version = QStringLiteral("VELK " VELK_VERSION "\nLector de archivos de Access: %1 (velk-mdbread " VELK_VERSION ")\n")
                                .arg(canonical(QStringLiteral(VELK_READER)));
    QTest::newRow("--version") << "--version" << version;
    QTest::newRow("-V") << "-V" << version;
}

void CommandLineTest::programAnswersHelpAndVersion()
{
    QFETCH(QString, argument);
    const Run run = runProgram(QStringLiteral(VELK_PROGRAM), {argument});
    QCOMPARE(run.err, QString());
    QTEST(run.out, "out");
    QCOMPARE(run.exitStatus, 0);
}

// Laid out as the package installs it: bin/velk and its reader among its private files (beside
// it on Windows).
void CommandLineTest::relocatedProgramRunsItsOwnReader()
{
    QTemporaryDir tree(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../velk-relocated-XXXXXX")));
    QVERIFY(tree.isValid());
    const QString program = tree.filePath(QStringLiteral("bin/") + kProgramName);
    const QString reader = QDir::cleanPath(tree.filePath(QStringLiteral("bin/" VELK_READER_FROM_PROGRAM "/") + kReaderName));
#ifndef Q_OS_WIN
    QVERIFY(reader != tree.filePath(QStringLiteral("bin/") + kReaderName));
#endif
    QVERIFY(placeAt(QStringLiteral(VELK_PROGRAM), program));
    QVERIFY(placeAt(QStringLiteral(VELK_READER), reader));
    const Run run = runProgram(program, {QStringLiteral("--version")});
    QCOMPARE(run.out, QStringLiteral("VELK " VELK_VERSION "\nLector de archivos de Access: %1 (velk-mdbread " VELK_VERSION ")\n")
                          .arg(canonical(reader)));
    QCOMPARE(run.exitStatus, 0);
}

void CommandLineTest::versionFailsWithoutTheReader()
{
    QTemporaryDir tree(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../velk-alone-XXXXXX")));
    QVERIFY(tree.isValid());
    const QString program = tree.filePath(kProgramName);
    QVERIFY(placeAt(QStringLiteral(VELK_PROGRAM), program));
    const Run run = runProgram(program, {QStringLiteral("--version")});
    QCOMPARE(run.out, QString());
    QCOMPARE(run.err, QStringLiteral("VELK " VELK_VERSION "\nNo se puede iniciar el lector de bases de datos de Access («%1»).\n")
                          .arg(QDir::toNativeSeparators(QFileInfo(tree.path()).canonicalFilePath() + u'/' + kReaderName)));
    QCOMPARE(run.exitStatus, 1);
}

QTEST_MAIN(CommandLineTest)
#include "tst_commandline.moc"
