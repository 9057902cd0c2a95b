/*
 * Shows each message through an installed sink or as a modal OK-only QMessageBox. The sink lives
 * in a function-local static shared by every caller, so setting it affects all later messages.
 */
#include "MessageBox.h"

#include <QMessageBox>

namespace forms {
namespace {
std::function<void(const Message&)>& sink()
{
    static std::function<void(const Message&)> s;
    return s;
}
}  // namespace

void showMessage(QWidget* parent, const Message& message)
{
    // A non-empty sink takes the message, and no dialog is built.
    if (sink()) {
        sink()(message);
        return;
    }
    QMessageBox box(parent);
    box.setWindowTitle(message.title);
    box.setText(message.text);
    box.setStandardButtons(QMessageBox::Ok);
    switch (message.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    }
    // exec() blocks until the reader dismisses the box.
    box.exec();
}

void setMessageSink(std::function<void(const Message&)> s)
{
    sink() = std::move(s);
}

}  // namespace forms
