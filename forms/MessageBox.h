#pragma once
// The program's modal message boxes. Every message the reader sees passes through here, so that
// tests can take the message instead of a blocking dialog.
#include <QString>

#include <functional>

class QWidget;

namespace forms {

enum class MessageIcon { None, Warning, Critical };

struct Message {
    QString text;
    QString title;
    MessageIcon icon = MessageIcon::None;
};

// Shows a modal message box with only an OK button.
void showMessage(QWidget* parent, const Message& message);

// Tests install a sink that receives each message instead of the dialog; an empty function
// restores the dialog.
void setMessageSink(std::function<void(const Message&)> sink);

}  // namespace forms
