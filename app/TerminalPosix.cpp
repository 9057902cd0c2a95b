/*
 * Writes the text in the local 8-bit encoding and flushes it at once.
 */
#include "Terminal.h"

namespace app {

void writeToTerminal(std::FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace app
