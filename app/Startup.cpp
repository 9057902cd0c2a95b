#include "Startup.h"

#include "CommandLine.h"
#include "Installation.h"
#include "MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>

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

StartDecision refuse(const QString& message)
{
    write(stderr, QStringLiteral("velk: %1\n").arg(message));
    forms::showMessage(nullptr, {message, QStringLiteral("VELK"), forms::MessageIcon::Critical});
    return {false, kExitRefused, message};
}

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

StartDecision chooseInstallation(const CommandLine& line)
{
    data::useInstallationFolder(QString());
    if (line.request == CommandLine::Request::Refused)
        return refuse(sentence(line.error) + QStringLiteral(" Pruebe «velk --help»."));
    if (line.folder.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(QDir::current().absoluteFilePath(line.folder));
    if (const core::Result<void> check = data::checkInstallationFolder(folder); !check)
        return refuse(check.error().message);
    data::useInstallationFolder(folder);
    return {};
}

}  // namespace app
