// libFuzzer target for the RTF reader: any bytes behind "{\rtf" must read and lay out without a
// crash, a hang or runaway memory. Seed corpus: testdata/rtf and the sample documents. Run with
// LSAN_OPTIONS=suppressions=rtf/fuzz/lsan.supp (fontconfig's caches held by Qt are not leaks of
// the reader).
#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    QByteArray rtf = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (!rtf.startsWith("{\\rtf"))
        rtf.prepend("{\\rtf1 ");  // reach the interpreter with any input
    QTextDocument document;
    rtf::read(rtf, document);
    document.setTextWidth(729);
    document.documentLayout()->documentSize();
    return 0;
}
