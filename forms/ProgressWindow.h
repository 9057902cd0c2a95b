#pragma once
// The window a handler shows while it waits for long work (Waiting.h), once the work has lasted a
// while: what is being done, how far it has got, and "Cancelar", which alone takes the reader's
// input meanwhile.
//
// Work is cancelled on purpose only. "Cancelar" is never a default button, so Return meant for
// another window does nothing here. Closing the window (title bar, Alt+F4, Escape) cancels where
// the work says so, as a reading that changes nothing until it ends; elsewhere it is ignored, as
// a save that would be lost.
#include <QProgressDialog>
#include <QString>

#include <chrono>
#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

namespace forms {

// How far the work has got.
struct Progress {
    QString text;      // what is being done, as the reader says it
    qint64 done = 0;
    qint64 total = 0;  // 0 while not known: the bar then shows only that the work goes on
};

struct ProgressSpec {
    QString title;
    std::function<Progress()> look;    // looked at a few times a second, on the GUI thread
    std::function<void()> cancel;      // asks the work to stop; the work ends as soon as it can
    bool closingCancels = false;       // closing the window cancels; otherwise it is ignored
    std::chrono::milliseconds after{1000};  // how long the work runs before the window shows
};

// Qt's progress dialog, shown and ended by the wait (not by its own timing), its bar moved
// directly (its setValue() would process events in the middle of the wait), and cancelling only
// as said above.
class ProgressWindow : public QProgressDialog {
    Q_OBJECT
public:
    ProgressWindow(QWidget* parent, ProgressSpec spec);

    // Shows the work's progress as it stands; nothing more once cancelled.
    void showProgress();
    bool cancelled() const { return cancelled_; }
    QPushButton* cancelButton() const { return cancelButton_; }

public slots:
    void reject() override;  // Escape

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void cancelWork();
    void closeRequested();  // the title bar, Alt+F4, Escape
    void showText(const QString& text);

    ProgressSpec spec_;
    QLabel* text_;
    QProgressBar* bar_;
    QPushButton* cancelButton_;
    bool cancelled_ = false;
};

// Runs work as forms::waitFor does; once it has lasted spec.after, shows a progress window that
// follows it to its end.
void waitWithProgress(QWidget* parent, const std::function<void()>& work, const ProgressSpec& spec);

}  // namespace forms
