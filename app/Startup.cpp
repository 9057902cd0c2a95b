#include "Startup.h"

#include "BundledFonts.h"
#include "CommandLine.h"
#include "FolderLinks.h"
#include "Installation.h"
#include "MessageBox.h"
#include "SaveTraces.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstring>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace app {

namespace {

#ifdef Q_OS_WIN
// velk.exe is a windowed program: it has a console only when it borrows the one it was started
// from. A console takes the text as UTF-16; a pipe or a file gets UTF-8, as on Linux.
void write(std::FILE* stream, const QString& text)
{
    const DWORD which = stream == stderr ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE;
    HANDLE handle = ::GetStdHandle(which);
    if ((handle == nullptr || handle == INVALID_HANDLE_VALUE) && ::AttachConsole(ATTACH_PARENT_PROCESS))
        handle = ::CreateFileW(L"CONOUT$", GENERIC_WRITE, FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE)
        return;
    DWORD mode = 0;
    DWORD written = 0;
    if (::GetConsoleMode(handle, &mode)) {
        ::WriteConsoleW(handle, text.utf16(), DWORD(text.size()), &written, nullptr);
        return;
    }
    const QByteArray bytes = text.toUtf8();
    ::WriteFile(handle, bytes.constData(), DWORD(bytes.size()), &written, nullptr);
}
#else
void write(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}
#endif

StartDecision refuse(const QString& message, Telling telling)
{
    write(stderr, QStringLiteral("velk: %1\n").arg(message));
    const StartDecision refused{false, kExitRefused, message};
    if (telling == Telling::TerminalAndWindow)
        showRefusal(refused);
    return refused;
}

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)  // a display to look for: X11 or Wayland
// The platform named by -platform or --platform (with its value apart or after "="), else by
// QT_QPA_PLATFORM; empty for Qt's default.
QString askedPlatform(int argc, char** argv)
{
    QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (int i = 1; i < argc; ++i) {
        const QString argument = QString::fromLocal8Bit(argv[i]);
        if (argument == u"--")
            break;
        for (const QString& option : {QStringLiteral("-platform"), QStringLiteral("--platform")}) {
            if (argument == option && i + 1 < argc)
                platform = QString::fromLocal8Bit(argv[i + 1]);
            else if (argument.startsWith(option + u'='))
                platform = argument.mid(option.size() + 1);
        }
    }
    return platform;
}

bool hasArgument(int argc, char** argv, const char* name)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], name) == 0)
            return true;
    return false;
}
#endif

QString sentence(QString text)
{
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text;
}

}  // namespace

std::optional<int> answerOnTerminal(const CommandLine& line, int argc, char** argv)
{
    if (line.request == CommandLine::Request::Help) {
        write(stdout, helpText());
        return kExitOk;
    }
    if (line.request == CommandLine::Request::Version) {
        // The reader is looked for relative to this program, which only an application object knows.
        const QCoreApplication application(argc, argv);
        const VersionAnswer answer = versionText();
        write(answer.exitStatus == kExitOk ? stdout : stderr, answer.text);
        return answer.exitStatus;
    }
    return std::nullopt;
}

void prepareApplication(QApplication& application)
{
    application.setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (const core::Result<QStringList> fonts = loadBundledFonts(); !fonts)
        qWarning("%s", qPrintable(fonts.error().message));  // the system's faces serve instead
    QGuiApplication::setDesktopFileName(QStringLiteral(VELK_APP_ID));
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
    auto* translator = new QTranslator(&application);
    if (translator->load(QLocale(QLocale::Spanish), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    // The program ends when no screen is left, not when the last window closes: a screen may be
    // loaded and hidden.
    application.setQuitOnLastWindowClosed(false);
}

bool displayAvailable(int argc, char** argv)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Qt tries each platform of a list in turn ("wayland;xcb"), each perhaps with options ("xcb:…").
    const QStringList asked = askedPlatform(argc, argv).split(u';', Qt::SkipEmptyParts);
    const bool x11 = !qEnvironmentVariableIsEmpty("DISPLAY") || hasArgument(argc, argv, "-display");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (asked.isEmpty())
        return x11 || wayland;
    for (const QString& entry : asked) {
        const QString name = entry.section(u':', 0, 0).trimmed();
        if (name == u"xcb" ? x11 : name.startsWith(u"wayland") ? wayland : true)
            return true;  // offscreen, vnc, eglfs, linuxfb… need no display server
    }
    return false;
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;  // the desktop is always there
#endif
}

StartDecision chooseInstallation(const CommandLine& line, Telling telling)
{
    data::useInstallationFolder(QString());
    if (line.request == CommandLine::Request::Refused)
        return refuse(sentence(line.error) + QStringLiteral(" Pruebe «velk --help»."), telling);
    if (line.folder.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(line.folder));
    if (const core::Result<void> check = data::checkInstallationFolder(folder); !check)
        return refuse(check.error().message, telling);
    data::useInstallationFolder(folder);
    return {};
}

void showRefusal(const StartDecision& start)
{
    forms::showMessage(nullptr, {start.message, QStringLiteral("VELK"), forms::MessageIcon::Critical});
}

void removeLeftoversOfEarlierRuns()
{
    reports::removeLeftoversOfSaves();
    removeOldFolderLinks();
}

}  // namespace app
