// The form runtime: units, colours, the builder and the screen registry's rules.
#include "Builder.h"
#include "Screen.h"
#include "ScreenRegistry.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace forms;

namespace {
// A screen made of a table, for the registry's rules.
class TableScreen : public Screen {
public:
    // Builds the controls from the given layout at construction. When loads is given, each load
    // call increments it, so the registry tests can count loads.
    TableScreen(const QString& name, Layout layout, int* loads = nullptr)
        : Screen(name, WindowSpec{name, 3000, 2000}), loads_(loads)
    {
        buildControls(layout);
    }
    void load() override
    {
        if (loads_)
            ++*loads_;
    }

private:
    // Not owned. Null means nothing is counted.
    int* loads_;
};
}  // namespace

class FormsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void twips_data();
    void twips();
    void colours_data();
    void colours();
    void builderNamesPlacesAndStyles();
    void tabOrderAndFirstFocus();
    void accessibleNamesFromCaptions();
    void patchedLayouts();
    void loadShowUnloadAreIdempotent();
    void programEndsBetweenEventsWhenNoScreenIsLeft();
    void endClosesEverything();

private:
    // Counted by the end handler that init installs in place of ending the program.
    int ends_ = 0;
};

void FormsTest::init()
{
    // Each test starts with no loaded screens and a zero end count, so leftovers from an earlier
    // test can neither end nor satisfy the next.
    ScreenRegistry::instance().unloadAll();
    ends_ = 0;
    ScreenRegistry::instance().setEndHandler([this] { ++ends_; });
}

void FormsTest::twips_data()
{
    QTest::addColumn<int>("twips");
    QTest::addColumn<int>("expected");
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("one pixel") << 15 << 1;
    // 11910 / 15 = 794 exactly.
    QTest::newRow("window width") << 11910 << 794;
    // 8 / 15 ≈ 0.53 rounds to 1 through lround, and 7 / 15 ≈ 0.47 rounds to 0.
    QTest::newRow("rounds half up") << 8 << 1;
    QTest::newRow("rounds down") << 7 << 0;
}

void FormsTest::twips()
{
    QFETCH(int, twips);
    QFETCH(int, expected);
    QCOMPARE(pixels(twips), expected);
}

void FormsTest::colours_data()
{
    QTest::addColumn<quint32>("vb");
    QTest::addColumn<QColor>("expected");
    // The low byte is red. 0x00800000 holds 0x80 in its blue byte, so the expected colour is (0,
    // 0, 0x80).
    QTest::newRow("navy is BBGGRR") << quint32(0x00800000) << QColor(0, 0, 0x80);
    QTest::newRow("light blue") << quint32(0x00FFC0C0) << QColor(0xC0, 0xC0, 0xFF);
    QTest::newRow("red") << quint32(0x000000FF) << QColor(0xFF, 0, 0);
    // A high byte of 0x80 selects a palette colour. Index 0x05 maps to Base and 0x0D to Highlight.
    QTest::newRow("window background") << quint32(0x80000005) << QApplication::palette().color(QPalette::Base);
    QTest::newRow("highlight") << quint32(0x8000000D) << QApplication::palette().color(QPalette::Highlight);
}

void FormsTest::colours()
{
    QFETCH(quint32, vb);
    QFETCH(QColor, expected);
    QCOMPARE(colour(vb), expected);
}

void FormsTest::builderNamesPlacesAndStyles()
{
    QWidget client;
    Controls controls;
    build(&client, {frame("Frame1").at(240, 240).size(3000, 1500).back(0x00FFC0C0),
                    label("Label1", "Orvendel").in("Frame1").at(150, 300).size(1500, 600).font(24, kBold)
                        .fore(0x00FF8080).align(Align::Right),
                    textBox("Text1").in("Frame1").at(0, 0).size(600, 300).maxChars(4).tip("(1772-1975)"),
                    button("Command1", "Cerrar").font(9.75, kBold),
                    graphicButton("Command2").back(0x00800000)},
          controls);
    auto* label = controls.get<QLabel>("Label1");
    QVERIFY(label);
    QCOMPARE(label->objectName(), QString("Label1"));
    QCOMPARE(label->parentWidget(), controls.widget("Frame1"));
    // Label1 sits at (150, 300) twips inside Frame1 and is 1500 x 600 in size. That gives 10, 20,
    // 100 and 40 pixels, relative to the frame rather than the client.
    QCOMPARE(label->geometry(), QRect(10, 20, 100, 40));
    QVERIFY(label->wordWrap());
    QVERIFY(!label->autoFillBackground());  // transparent
    QVERIFY(label->alignment() & Qt::AlignRight);
    QCOMPARE(label->font().pointSizeF(), 24.0);
    QVERIFY(label->font().bold());
    // The fore value 0x00FF8080, read as BBGGRR, gives red 0x80, green 0x80 and blue 0xFF.
    QCOMPARE(label->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0xFF));
    auto* text = controls.get<QLineEdit>("Text1");
    QCOMPARE(text->maxLength(), 4);
    QCOMPARE(text->toolTip(), QString("(1772-1975)"));
    QCOMPARE(controls.get<QPushButton>("Command1")->text(), QString("Cerrar"));
    QVERIFY(controls.get<QPushButton>("Command2")->text().isEmpty());
    // The back colour 0x00800000 shows up as navy #000080 in the button's style sheet.
    QVERIFY(controls.get<QPushButton>("Command2")->styleSheet().contains("#000080"));
}

void FormsTest::tabOrderAndFirstFocus()
{
    // The controls are listed out of tab order, so the tab indices decide the order rather than
    // the list positions.
    auto* screen = new TableScreen("Tabs", {
        label("Label1", "no focus").tab(0),
        button("Command1", "segundo").at(0, 600).size(900, 300).tab(2),
        button("Command2", "primero").at(0, 0).size(900, 300).tab(1).disabled(),
        checkBox("Check1", "tercero").at(0, 1200).size(900, 300).tab(3),
    });
    screen->show();
    QVERIFY(QTest::qWaitForWindowExposed(screen));
    screen->activateWindow();
    screen->focusFirstControl();
    // The disabled first control is skipped, and the label cannot take the focus.
    QTRY_COMPARE(QApplication::focusWidget(), screen->control("Command1"));
    // After Command1 (tab 2), the chain goes on to Check1 (tab 3).
    QCOMPARE(screen->control("Command1")->nextInFocusChain(), screen->control("Check1"));
    // Deleted by hand, since the screen was made with new and has no parent.
    delete screen;
}

void FormsTest::accessibleNamesFromCaptions()
{
    QWidget client;
    Controls controls;
    // Label3 and Label5 are listed after the controls that refer to them, so the test relies on
    // forward references being resolved.
    build(&client, {graphicButton("Command1").namedBy("Label3"), label("Label3", "Libros"),
                    checkBox("Check1", "Autor"), textBox("Text1").namedBy("Check1"),
                    label("Label6").describedByCaption("Label5"), label("Label5", "N° ficha:")},
          controls);
    QCOMPARE(controls.widget("Command1")->accessibleName(), QString("Libros"));
    QCOMPARE(controls.widget("Text1")->accessibleName(), QString("Autor"));
    QCOMPARE(controls.widget("Label6")->accessibleDescription(), QString("N° ficha:"));
}

void FormsTest::patchedLayouts()
{
    const Layout base = {label("Label1", "a").at(1, 2), label("Label2", "b"), label("Label3", "c")};
    // The edits swap the names of Label1 and Label2 while each keeps its own text, and the empty
    // edit drops Label3.
    const Layout other = patched(base, {{"Label1", [](ControlSpec& c) { c.name = "Label2"; c.left = 5; }},
                                        {"Label2", [](ControlSpec& c) { c.name = "Label1"; }},
                                        {"Label3", {}}});
    // Two entries remain, in the base's order, with the edits applied by original name.
    QCOMPARE(other.size(), std::size_t(2));
    QCOMPARE(other[0].name, QString("Label2"));
    QCOMPARE(other[0].text, QString("a"));
    QCOMPARE(other[0].left, 5);
    QCOMPARE(other[1].name, QString("Label1"));
    QCOMPARE(other[1].text, QString("b"));
}

void FormsTest::loadShowUnloadAreIdempotent()
{
    int loads = 0;
    auto& registry = ScreenRegistry::instance();
    // The factory shares loads with each new screen, so the test sees every construction's load
    // call.
    registry.define("A_Frm", [&] { return std::make_unique<TableScreen>("A_Frm", Layout{}, &loads); });
    Screen* first = loadScreen("A_Frm");
    QVERIFY(first);
    QVERIFY(!first->isVisible());
    // A second load or show returns the same screen and does not load it again.
    QCOMPARE(loadScreen("A_Frm"), first);
    QCOMPARE(showScreen("A_Frm"), first);
    QCOMPARE(showScreen("A_Frm"), first);
    QCOMPARE(loads, 1);
    QVERIFY(first->isVisible());
    // Unloading twice is harmless, because the second call finds nothing loaded.
    unloadScreen("A_Frm");
    unloadScreen("A_Frm");
    QVERIFY(!registry.isLoaded("A_Frm"));
    QVERIFY(showScreen("A_Frm") != nullptr);
    QCOMPARE(loads, 2);  // a new load starts again from the layout
    registry.unloadAll();
}

void FormsTest::programEndsBetweenEventsWhenNoScreenIsLeft()
{
    auto& registry = ScreenRegistry::instance();
    registry.define("A_Frm", [] { return std::make_unique<TableScreen>("A_Frm", Layout{}); });
    registry.define("B_Frm", [] { return std::make_unique<TableScreen>("B_Frm", Layout{}); });
    showScreen("A_Frm");
    // A handler that unloads its screen and shows another does not end the program in between.
    unloadScreen("A_Frm");
    showScreen("B_Frm");
    // processEvents lets any end check queued between events run before the count is compared.
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
    // A hidden screen keeps the program running.
    loadScreen("A_Frm");
    unloadScreen("B_Frm");
    QCoreApplication::processEvents();
    QCOMPARE(ends_, 0);
    unloadScreen("A_Frm");
    QCOMPARE(ends_, 0);  // not in the middle of the handler
    // QTRY_COMPARE spins the event loop, where the deferred end check fires exactly once.
    QTRY_COMPARE(ends_, 1);
}

void FormsTest::endClosesEverything()
{
    auto& registry = ScreenRegistry::instance();
    registry.define("A_Frm", [] { return std::make_unique<TableScreen>("A_Frm", Layout{}); });
    registry.define("B_Frm", [] { return std::make_unique<TableScreen>("B_Frm", Layout{}); });
    showScreen("A_Frm");
    loadScreen("B_Frm");
    // endProgram unloads hidden and shown screens alike and calls the end handler at once, not
    // between events.
    endProgram();
    QCOMPARE(ends_, 1);
    QVERIFY(registry.loadedScreens().isEmpty());
}

// Generates main with a QApplication, which the palette, focus and window tests need.
QTEST_MAIN(FormsTest)
#include "tst_forms.moc"
