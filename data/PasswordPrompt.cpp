/*
 * Asks for a catalogue's password in one of two ways. If a replacement function was installed with
 * setPasswordPrompt, it is used. When none is set, a modal dialog is built afresh on each call and
 * destroyed on return. The replacement lives in a single function-local static that every call
 * shares. passwordQuestion supplies the dialog's wording for a first try and for a retry after a
 * wrong password.
 */
#include "PasswordPrompt.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace data {

namespace {

PasswordPrompt& prompt()
{
    // The function-local static is built on first use and stays empty until setPasswordPrompt
    // fills it.
    static PasswordPrompt replaced;
    return replaced;
}

}  // namespace

QString passwordQuestion(const QString& databasePath, bool wrongBefore)
{
    const QString file = QDir::toNativeSeparators(databasePath);
    return wrongBefore ? QStringLiteral("La contraseña escrita no es la del archivo «%1». Escríbala de nuevo:").arg(file)
                       : QStringLiteral("El archivo «%1» está protegido con contraseña. Escriba su contraseña:").arg(file);
}

std::optional<QString> askForPassword(QWidget* parent, const QString& databasePath, bool wrongBefore)
{
    // A non-empty function takes the window's place. It receives the same two arguments, and its
    // answer is returned unchanged.
    if (prompt())
        return prompt()(databasePath, wrongBefore);
    QDialog window(parent);
    window.setWindowTitle(QStringLiteral("Contraseña"));
    auto* question = new QLabel(passwordQuestion(databasePath, wrongBefore), &window);
    question->setWordWrap(true);
    auto* field = new QLineEdit(&window);
    field->setEchoMode(QLineEdit::Password);
    question->setBuddy(field);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &window);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Aceptar"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Cancelar"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, &window, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(question);
    layout->addWidget(field);
    layout->addWidget(buttons);
    field->setFocus();
    // exec() blocks until the window closes. Only Aceptar counts as typed; Cancelar or closing the
    // window yields nullopt.
    const bool typed = window.exec() == QDialog::Accepted;
    std::optional<QString> password = typed ? std::optional<QString>(field->text()) : std::nullopt;
    // The text is taken out first, then the field is emptied before the dialog goes out of scope.
    field->clear();
    return password;
}

void setPasswordPrompt(PasswordPrompt replacement)
{
    // An empty function makes prompt() test false again, so askForPassword goes back to the
    // dialog.
    prompt() = std::move(replacement);
}

}  // namespace data
