#pragma once
// Asks the reader, in a small modal window, for the password of a catalogue protected with one.
// The password typed goes to the reading that needs it (jet/reader/FilePasswords.h) and is never
// written anywhere. Tests put an answer of their own in the window's place.
#include <QString>

#include <functional>
#include <optional>

class QWidget;

namespace data {

// The password typed, or none when the reader cancelled. wrongBefore: the password typed last
// was not the file's.
std::optional<QString> askForPassword(QWidget* parent, const QString& databasePath, bool wrongBefore);

// What the window says: its question, first or after a wrong password.
QString passwordQuestion(const QString& databasePath, bool wrongBefore);

using PasswordPrompt = std::function<std::optional<QString>(const QString& databasePath, bool wrongBefore)>;
// Replaces the window (tests); an empty function restores it.
void setPasswordPrompt(PasswordPrompt prompt);

}  // namespace data
