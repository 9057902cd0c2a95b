/*
 * Keeps one parsed document per file path in a process-wide hash, and hands it out only while the
 * caller's stamp equals the one stored with it. The first keepDocument call registers a
 * post-routine that empties the hash as QCoreApplication shuts down.
 */
#include "DocumentCache.h"

#include <QCoreApplication>
#include <QHash>
#include <QTextDocument>

namespace rtf {

namespace {

struct CachedDocument {
    core::FileStamp stamp;
    std::shared_ptr<QTextDocument> document;
};

QHash<QString, CachedDocument>& documents()
{
    static QHash<QString, CachedDocument> cache;
    return cache;
}

// The documents go with the application, while their fonts still can: not after it.
void forgetDocuments()
{
    documents().clear();
}

}  // namespace

std::shared_ptr<QTextDocument> cachedDocument(const QString& filePath, const core::FileStamp& stamp)
{
    const auto found = documents().constFind(filePath);
    // A path kept under another stamp counts as absent, so the caller parses again and its
    // keepDocument replaces the entry.
    if (found == documents().constEnd() || !(found->stamp == stamp))
        return nullptr;
    return found->document;
}

void keepDocument(const QString& filePath, const core::FileStamp& stamp, std::shared_ptr<QTextDocument> document)
{
    static const bool registered = [] {
        qAddPostRoutine(forgetDocuments);
        return true;
    }();
    Q_UNUSED(registered);
    documents().insert(filePath, CachedDocument{stamp, std::move(document)});
}

}  // namespace rtf
