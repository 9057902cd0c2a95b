// What the confinement does alike on every system: how it ends the reader.
#include "SandboxEnd.h"

#include "Descriptors.h"
#include "ReaderExit.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace jet::sandbox {

namespace {

void endOutOfMemory()
{
    endConfined("memoria agotada");
}

}  // namespace

void writeToStandardError(const char* text)
{
    std::size_t size = std::strlen(text);
    while (size > 0) {
        const auto written = writeSome(2, text, size);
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
}

}  // namespace jet::sandbox
