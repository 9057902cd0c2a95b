// What the confinement does alike on every system: how it ends the reader.
#include "SandboxEnd.h"

#include "ReaderExit.h"

#ifndef _WIN32
// libmdb for Windows is built without GLib (mdbtools' stand-in for it allocates with malloc and
// has no log to hook): there memory running out reaches the reader through operator new alone.
#include <glib.h>
#endif

#include <cstdlib>
#include <cstring>
#include <new>
#ifdef _WIN32
#include <io.h>
#define write_fd(fd, data, size) ::_write(fd, data, unsigned(size))
#else
#include <unistd.h>
#define write_fd(fd, data, size) ::write(fd, data, size)
#endif

namespace jet::sandbox {

namespace {

void endOutOfMemory()
{
    endConfined("memoria agotada");
}

#ifndef _WIN32

// Every GLib message, structured or not, comes here: written as it is, without GLib asking the
// system where standard error leads. An error (g_error, as g_malloc's failure) ends the reader.
GLogWriterOutput writeLog(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer)
{
    const char* message = "";
    for (gsize i = 0; i < count; ++i)
        if (std::strcmp(fields[i].key, "MESSAGE") == 0 && fields[i].length < 0)
            message = static_cast<const char*>(fields[i].value);
    if (level & G_LOG_LEVEL_ERROR)
        endConfined(message);
    writeToStandardError("velk-mdbread: ");
    writeToStandardError(message);
    writeToStandardError("\n");
    return G_LOG_WRITER_HANDLED;
}
#endif

}  // namespace

void writeToStandardError(const char* text)
{
    std::size_t size = std::strlen(text);
    while (size > 0) {
        const auto written = write_fd(2, text, size);
        if (written <= 0)
            return;
        text += written;
        size -= std::size_t(written);
    }
}

void endConfined(const char* why)
{
    writeToStandardError("velk-mdbread: ");
    writeToStandardError(why);
    writeToStandardError("\n");
    std::_Exit(ReaderExit::Damaged);
}

void endWhenOutOfMemory()
{
    std::set_new_handler(endOutOfMemory);
#ifndef _WIN32
    g_log_set_writer_func(writeLog, nullptr, nullptr);
#endif
}

}  // namespace jet::sandbox
