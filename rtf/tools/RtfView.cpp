// Shows RTF files in rich-text boxes of the menu's size, one window each, for looking at them by
// eye: velk-rtf-view FILE... [--grab OUT.png] [--tall] (with --grab, saves the first window and
// quits; --tall makes the boxes tall enough to show a whole document).
#include "RichTextBox.h"

#include <QApplication>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList files = app.arguments().mid(1);
    QString grab;
    if (const int at = files.indexOf(QStringLiteral("--grab")); at >= 0 && at + 1 < files.size()) {
        grab = files.at(at + 1);
        files.remove(at, 2);
    }
    const bool tall = files.removeAll(QStringLiteral("--tall")) > 0;
    QList<rtf::RichTextBox*> boxes;
    for (const QString& file : files) {
        auto* box = new rtf::RichTextBox(file);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setWindowTitle(file);
        box->resize(729, tall ? 1800 : 481);  // 10935 x 7215 twips at 15 twips a pixel
        box->loadFile();
        box->show();
        boxes.append(box);
    }
    if (!grab.isEmpty() && !boxes.isEmpty()) {
        QTimer::singleShot(300, [&] {
            boxes.first()->grab().save(grab);
            app.quit();
        });
    }
    return app.exec();
}
