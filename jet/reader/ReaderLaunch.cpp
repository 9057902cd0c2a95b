#include "ReaderLaunch.h"

namespace jet {

namespace {

#ifdef VELK_SANITIZE
// The sanitizer build reports the reader's faults as the tests ask VELK to report its own.
const char* const kSanitizerOptions[] = {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"};
#endif

}  // namespace

QProcessEnvironment readerEnvironment(std::initializer_list<const char*> passedOn)
{
    const QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    const auto passOn = [&](const char* name) {
        const QString key = QString::fromLatin1(name);
        if (own.contains(key))
            environment.insert(key, own.value(key));
    };
    for (const char* name : passedOn)
        passOn(name);
#ifdef VELK_SANITIZE
    for (const char* name : kSanitizerOptions)
        passOn(name);
#endif
    return environment;
}

}  // namespace jet
