#pragma once
// The rich-text box: shows the RTF document of one file, read-only, on a light grey background,
// with "MS Sans Serif" 8.25 (or the nearest sans-serif face) for text the document does not
// format. A file that is missing or cannot be read shows a one-line notice instead, naming it.
// A file unchanged since it was last parsed is not parsed again (see DocumentCache.h).
#include "Result.h"

#include <QString>
#include <QTextEdit>

#include <memory>

namespace rtf {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(const QString& filePath, QWidget* parent = nullptr);
    ~RichTextBox() override;

    const QString& filePath() const { return filePath_; }

    // Shows the file's document from the top: the one parsed before when the file has not
    // changed since, else the file read whole and parsed. Returns false, and shows the notice,
    // when the file cannot be read.
    bool loadFile();

    static QFont defaultFont();
    static QColor backgroundColor();

private:
    // The file's document, or the reason it cannot be shown (a phrase that follows "…: ").
    core::Result<std::shared_ptr<QTextDocument>> parseFile() const;
    void showNotice(const QString& reason);
    void showDocument(std::shared_ptr<QTextDocument> document);

    QString filePath_;
    std::shared_ptr<QTextDocument> shown_;  // shared with the cache of parsed documents
};

}  // namespace rtf
