#pragma once
// The rich-text box: shows the RTF document of one file, read-only, on a light grey background,
// with "MS Sans Serif" 8.25 (or the nearest sans-serif face) for text the document does not
// format. A file that is missing or cannot be read shows a one-line notice instead, naming it.
#include <QString>
#include <QTextEdit>

namespace rtf {

class RichTextBox : public QTextEdit {
    Q_OBJECT
public:
    explicit RichTextBox(const QString& filePath, QWidget* parent = nullptr);

    const QString& filePath() const { return filePath_; }

    // Reads the whole file and shows it from the top. Returns false, and shows the notice,
    // when the file cannot be read.
    bool loadFile();

    static QFont defaultFont();
    static QColor backgroundColor();

private:
    void showNotice(const QString& reason);

    QString filePath_;
};

}  // namespace rtf
