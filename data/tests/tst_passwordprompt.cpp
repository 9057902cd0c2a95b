// A catalogue encrypted with a password, opened by a data control through the real reader: the
// reader is asked for the password in Spanish, asked again after a wrong one, and the records come
// once it is right; cancelling leaves the reader's message; the password typed is asked for once
// for all the tables of the file.
#include "DataControl.h"
#include "FilePasswords.h"
#include "Faults.h"
#include "PasswordPrompt.h"
#include "ReaderProcess.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace data;

namespace {

const QString kEncrypted = QStringLiteral(VELK_TESTDATA "/peer/db2013-enc.accdb");

}  // namespace

class TestPasswordPrompt : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir_;
    QString catalogue_;

    std::unique_ptr<DataControl> make()
    {
        auto dc = std::make_unique<DataControl>(QStringLiteral("Data1"), QStringLiteral("Customers"), nullptr);
        dc->setDatabaseName(catalogue_);
        DataControl::setProgressWindowDelay(std::chrono::hours(1));
        return dc;
    }

private slots:
    void init()
    {
        dir_ = std::make_unique<QTemporaryDir>();
        catalogue_ = dir_->filePath(QStringLiteral("VELK.accdb"));
        QVERIFY(QFile::copy(kEncrypted, catalogue_));
    }

    void cleanup()
    {
        setPasswordPrompt({});
        jet::forgetPassword(catalogue_);
    }

    // Answers typed one after the other ("" for Cancelar): the questions asked, and the outcome.
    void typedAnswers_data()
    {
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<QList<bool>>("wrongBefore");
        QTest::addColumn<QString>("message");  // empty when the records come, else the failure
        QTest::newRow("right at once") << QStringList{"1234"} << QList<bool>{false} << QString();
        QTest::newRow("wrong, then right") << QStringList{"4321", "1234"} << QList<bool>{false, true} << QString();
        QTest::newRow("cancelled") << QStringList{""} << QList<bool>{false} << QStringLiteral("needed");
        QTest::newRow("wrong, then cancelled") << QStringList{"12345", ""} << QList<bool>{false, true}
                                               << QStringLiteral("wrong");
    }
    void typedAnswers()
    {
        QFETCH(QStringList, answers);
        QFETCH(QList<bool>, wrongBefore);
        QFETCH(QString, message);
        QList<bool> asked;
        setPasswordPrompt([&](const QString& file, bool wrong) -> std::optional<QString> {
            if (file != catalogue_ || asked.size() >= answers.size())
                return std::nullopt;
            asked << wrong;
            const QString answer = answers[asked.size() - 1];
            return answer.isEmpty() ? std::nullopt : std::optional<QString>(answer);
        });
        const auto dc = make();
        const core::Result<void> opened = dc->refresh();
        QCOMPARE(asked, wrongBefore);
        if (message.isEmpty()) {
            QVERIFY2(opened.has_value(), qPrintable(opened.error().message));
            QCOMPARE(dc->recordCount(), 7);
            QCOMPARE(dc->fieldValue(QStringLiteral("Field1")).toString(), QStringLiteral("Test"));
            return;
        }
        QVERIFY(!opened.has_value());
        const core::Error expected = message == u"needed" ? jet::ReaderProcess::passwordNeeded(catalogue_)
                                                           : jet::ReaderProcess::wrongPassword(catalogue_);
        QCOMPARE(opened.error().message, expected.message);
        QVERIFY(!dc->isOpen());
    }

    // Once typed, the password serves every reading of the file: no second question.
    void askedOncePerFile()
    {
        int questions = 0;
        setPasswordPrompt([&](const QString&, bool) -> std::optional<QString> {
            ++questions;
            return QStringLiteral("1234");
        });
        const auto first = make();
        QVERIFY(first->refresh().has_value());
        const auto second = make();
        second->setRecordSource(QStringLiteral("Select * from Customers where Customers.Field1 like 'T*'"));
        QVERIFY(second->refresh().has_value());
        QCOMPARE(second->recordCount(), 2);
        QCOMPARE(questions, 1);
    }

    // The window itself: its Spanish question, the password hidden as it is typed, Aceptar.
    void theWindow()
    {
        QString question;
        bool hidden = false;
        QTimer typing;
        typing.setInterval(10);
        connect(&typing, &QTimer::timeout, this, [&] {
            auto* window = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!window)
                return;
            typing.stop();
            question = window->findChild<QLabel*>()->text();
            auto* field = window->findChild<QLineEdit*>();
            hidden = field->echoMode() == QLineEdit::Password;
            QTest::keyClicks(field, QStringLiteral("1234"));
            for (QPushButton* button : window->findChildren<QPushButton*>())
                if (button->text() == u"Aceptar")
                    button->click();
        });
        typing.start();
        const auto dc = make();
        const core::Result<void> opened = dc->refresh();
        QVERIFY2(opened.has_value(), qPrintable(opened.error().message));
        QCOMPARE(question, passwordQuestion(catalogue_, false));
        QVERIFY(question.contains(QStringLiteral("está protegido con contraseña")));
        QVERIFY(hidden);
        QCOMPARE(dc->recordCount(), 7);
    }
};

QTEST_MAIN(TestPasswordPrompt)
#include "tst_passwordprompt.moc"
