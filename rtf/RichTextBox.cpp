/*
 * Shows one RTF file in a read-only editor. loadFile() first takes the file's stamp and looks in
 * the cache of parsed documents. If nothing matches, it parses the file on a worker thread through
 * parseFile(), caches the result under that stamp and shows it. If the file cannot be read,
 * showNotice() builds a one-line document instead. Every shown document passes through
 * showDocument(), which keeps it alive in shown_ for as long as the editor displays it.
 */
#include "RichTextBox.h"

#include "DocumentCache.h"
#include "FileStamp.h"
#include "RtfReader.h"
#include "Waiting.h"
#include "Twips.h"

#include <QFile>
#include <QDir>
#include <QFileInfo>
#include <QScrollBar>
#include <QTextDocument>
#include <QThread>

namespace rtf {

RichTextBox::RichTextBox(const QString& filePath, QWidget* parent)
    : QTextEdit(parent), filePath_(filePath)
{
    setReadOnly(true);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setLineWrapMode(QTextEdit::WidgetWidth);
    setUndoRedoEnabled(false);

    // The grey background and black text are set in the palette, so they apply to the area the
    // document does not fill as well.
    QPalette colours = palette();
    colours.setColor(QPalette::Base, backgroundColor());
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setFont(defaultFont());
    // The widget font and the document's default font are both set, because text the RTF leaves
    // unformatted takes the document default.
    document()->setDefaultFont(defaultFont());
}

RichTextBox::~RichTextBox()
{
    // The shown document may outlive the box in the cache: the editor lets go of it first.
    setDocument(nullptr);
}

QFont RichTextBox::defaultFont()
{
    return forms::msSansSerif(8.25);
}

QColor RichTextBox::backgroundColor()
{
    return QColor(0xE0, 0xE0, 0xE0);
}

// When no stamp can be taken, the cache is neither read nor filled, and the file is parsed every
// time.
bool RichTextBox::loadFile()
{
    // Stamped before reading: a change made meanwhile shows as another stamp next time.
    const std::optional<core::FileStamp> stamp = core::fileStamp(filePath_);
    if (stamp) {
        if (std::shared_ptr<QTextDocument> parsed = cachedDocument(filePath_, *stamp)) {
            showDocument(std::move(parsed));
            return true;
        }
    }
    // A long document takes seconds to parse: it is parsed off the GUI thread while the windows
    // paint (see Waiting.h), and handed to the GUI thread that shows it.
    QThread* const guiThread = thread();
    // The document is created on the worker thread, so only that thread can hand it over with
    // moveToThread. It is moved before being returned so that the GUI thread can use it.
    core::Result<std::shared_ptr<QTextDocument>> parsed = forms::waitFor([this, guiThread] {
        core::Result<std::shared_ptr<QTextDocument>> document = parseFile();
        if (document)
            document.value()->moveToThread(guiThread);
        return document;
    });
    if (!parsed) {
        showNotice(parsed.error().message);
        return false;
    }
    // The document is cached under the stamp taken before reading. If the file changed during the
    // parse, the next stamp will differ and the cached entry will not match.
    if (stamp)
        keepDocument(filePath_, *stamp, parsed.value());
    showDocument(std::move(parsed).value());
    return true;
}

core::Result<std::shared_ptr<QTextDocument>> RichTextBox::parseFile() const
{
    // A file grown after the size check is still read only up to this limit.
    constexpr qint64 maxBytes = 64 * 1024 * 1024;
    const QFileInfo info(filePath_);
    if (!info.exists())
        return core::Error{QStringLiteral("el archivo no existe")};
    if (info.isDir())
        return core::Error{QStringLiteral("es una carpeta, no un archivo")};
    if (info.size() > maxBytes)
        return core::Error{QStringLiteral("el archivo es demasiado grande (más de 64 MB)")};
    QFile file(filePath_);
    if (!file.open(QIODevice::ReadOnly))
        return core::Error{QStringLiteral("no se puede abrir el archivo")};
    const QByteArray content = file.read(maxBytes);
    if (file.error() != QFileDevice::NoError)
        return core::Error{QStringLiteral("no se puede leer el archivo")};

    // The default font is set before read(), because read() gives unformatted text the default
    // font of its target.
    auto parsed = std::make_shared<QTextDocument>();
    parsed->setDefaultFont(defaultFont());
    const core::Result<void> result = read(content, *parsed);
    if (!result)
        return result.error();
    return parsed;
}

// setDocument comes before the assignment. The assignment may release the last reference to the
// previous document, which must happen after the editor has stopped pointing at it.
void RichTextBox::showDocument(std::shared_ptr<QTextDocument> document)
{
    setDocument(document.get());
    shown_ = std::move(document);
    moveCursor(QTextCursor::Start);
    verticalScrollBar()->setValue(0);
}

// The notice is a one-paragraph plain-text document, for example "No se puede leer el documento
// «C:\docs\a.rtf»: el archivo no existe.", with the path in native separators.
void RichTextBox::showNotice(const QString& reason)
{
    auto notice = std::make_shared<QTextDocument>();
    notice->setDefaultFont(defaultFont());
    notice->setPlainText(QStringLiteral("No se puede leer el documento «%1»: %2.")
                             .arg(QDir::toNativeSeparators(filePath_), reason));
    showDocument(std::move(notice));
}

}  // namespace rtf
