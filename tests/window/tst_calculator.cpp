// The desk calculator through the real window: its panel of picture keys,
// the keyboard through the window's key preview, the clipboard and the
// pop-up menu, and the restriction of the keyboard to the calculator tab.
#include "Harness.h"

#include "datalist/DataListEdit.h"

#include "app/ImageControl.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTabWidget>

using harness::OpenWindow;
using harness::TextOf;

namespace {

// The key controls by what their faces show; the digit keys' names do not
// follow their digits.
QString KeyControl(const QString& face)
{
    // Built once, on the first call. A face that is not in the table gives an empty name, and
    // ClickKeys relies on that to tell a whole key such as "M+" from a number that must be split.
    static const QHash<QString, QString> names{{"0", "Image0"},
                                               {"1", "Image8"},
                                               {"2", "Image10"},
                                               {"3", "Image12"},
                                               {"4", "Image13"},
                                               {"5", "Image14"},
                                               {"6", "Image15"},
                                               {"7", "Image16"},
                                               {"8", "Image17"},
                                               {"9", "Image18"},
                                               {".", "ImageDecimal"},
                                               {"+", "ImageAdd"},
                                               {"-", "ImageSubtract"},
                                               {"*", "ImageMultiply"},
                                               {"/", "ImageDivide"},
                                               {"=", "ImageEquals"},
                                               {"sqrt", "ImageSqrt"},
                                               {"+-", "ImageChangeSign"},
                                               {"C", "ImageClear"},
                                               {"M+", "ImageMemoryAdd"},
                                               {"M-", "ImageMemorySubtract"},
                                               {"MC", "ImageMemoryClear"},
                                               {"MR", "ImageMemoryRecall"},
                                               {"copy", "ImageCopy"},
                                               {"paste", "ImagePaste"}};
    return names.value(face);
}

// Clicks keys given as blank-separated faces; a run of digits and points
// is clicked digit by digit.
void ClickKeys(QWidget* window, const QString& keys)
{
    // Doubled or trailing blanks yield no token, so spacing in the test rows cannot cause a failed
    // key lookup.
    for (const QString& token : keys.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        QStringList faces{token};
        // The whole token is tried first, because several faces have more than one character. "+-"
        // is the change-sign key while "+ -" is two operators, and "0.1", having no key of its
        // own, becomes the clicks 0, point, 1.
        if (KeyControl(token).isEmpty()) {
            faces.clear();
            for (QChar c : token)
                faces << QString(c);
        }
        for (const QString& face : faces) {
            auto* key = harness::Find<ImageControl>(window, KeyControl(face));
            // A failed check here returns from ClickKeys only. The failure is recorded, the
            // remaining keys are not clicked, and the calling test still carries on with its next
            // statement.
            QVERIFY2(key, qPrintable("no key " + face));
            harness::Click(key);
        }
    }
}

// Brings the calculator tab to the front and types on whatever has the
// keyboard focus in the window, as a user at the keyboard would.
void TypeOnCalculator(QWidget* window, const QString& text)
{
    // Another tab is in front when the window opens, so without this step the characters would be
    // typed on that tab and not reach the calculator.
    harness::Reveal(harness::Find<QWidget>(window, "Panel1"));
    for (QChar c : text) {
        // Asked again for each character, since a key may move the focus. With no focused widget
        // the window itself receives the key.
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        // Backspace and Enter stand in the test strings as \b and \r and are sent as real key
        // codes; every other character goes out as typed text.
        if (c == QLatin1Char('\b'))
            QTest::keyClick(target, Qt::Key_Backspace);
        else if (c == QLatin1Char('\r'))
            QTest::keyClick(target, Qt::Key_Return);
        else
            QTest::keyClicks(target, QString(c));
    }
}

// The same choice of target as in TypeOnCalculator, for single keys with modifiers. It does not
// switch tabs, so the caller must have the wanted tab in front already.
QWidget* FocusedOrWindow(QWidget* window)
{
    return QApplication::focusWidget() ? QApplication::focusWidget() : window;
}

}  // namespace

// Each private slot is a test run by Qt Test, and a slot ending in _data supplies the rows for the
// slot of the same name. The tests act on a window they get from OpenWindow and judge it mostly by
// the display text. The clipboard is shared by the whole application, so a test that pastes sets
// it first.
class CalculatorTest : public QObject {
    Q_OBJECT

private slots:
    void startsAtZeroWithEmptyMemoryIndicator()
    {
        auto w = OpenWindow();
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("0"));
        QCOMPARE(TextOf(harness::Find<QLabel>(w.get(), "lblMemory")), QString());
        QVERIFY(harness::Find<QTabWidget>(w.get(), "MainPageControl")->currentWidget()->objectName()
                != QLatin1String("TabSheetCalculator"));
    }

    void displayIsInertButReadable()
    {
        auto w = OpenWindow();
        // Leaves before the lookups below, whose results are dereferenced without a null check.
        if (!harness::CheckPlace(w.get(), "editDisplay") || !harness::CheckPlace(w.get(), "lblMemory"))
            return;
        auto* display = harness::Find<QLineEdit>(w.get(), "editDisplay");
        QCOMPARE(display->font().family(), QStringLiteral("Courier New"));
        QCOMPARE(display->font().pixelSize(), 21);
        QVERIFY(display->font().bold());
        // Masked with the right-alignment bit, so the vertical alignment does not matter to the
        // check.
        QVERIFY(display->alignment() & Qt::AlignRight);
        // The display stays enabled, so it is not drawn greyed. It is made inert by three other
        // properties instead: it takes no edits, never gains focus by tabbing or clicking, and
        // lets mouse events pass through to what lies beneath it.
        QVERIFY(display->isEnabled());
        QVERIFY(display->isReadOnly());
        QCOMPARE(display->focusPolicy(), Qt::NoFocus);
        QVERIFY(display->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(display->palette().color(QPalette::Base), QColor(185, 200, 185));
        QCOMPARE(display->palette().color(QPalette::Text), QColor(39, 78, 35));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(236, 236, 236));
        QCOMPARE(harness::Find<QLabel>(w.get(), "lblMemory")->font().pixelSize(), 19);
    }

    void keysArePlacedWithPicturesAndHints_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("hint");
        // Row by row as the panel shows them.
        const char* names[5][5]
            = {{"ImageMemoryAdd", "ImageMemorySubtract", "ImageMemoryClear", "ImageMemoryRecall", "ImageDivide"},
               {"ImageSqrt", "Image16", "Image17", "Image18", "ImageMultiply"},
               {"ImageCopy", "Image13", "Image14", "Image15", "ImageSubtract"},
               {"ImagePaste", "Image8", "Image10", "Image12", "ImageAdd"},
               {"ImageClear", "Image0", "ImageDecimal", "ImageChangeSign", "ImageEquals"}};
        const QHash<QString, QString> hints{{"ImageMemoryAdd", "Add the display value to the memory"},
                                            {"ImageMemorySubtract", "Subtract the display value from the memory"},
                                            {"ImageMemoryClear", "Clear the value in memory"},
                                            {"ImageMemoryRecall", "Recall the value from memory"},
                                            {"ImageSqrt", "Compute the square root"},
                                            {"ImageCopy", "Copy the value in the display to the clipboard"},
                                            {"ImagePaste", "Paste a value from the clipboard to the display"},
                                            {"ImageClear", "Clear"},
                                            {"ImageChangeSign", "Change sign"}};
        // Makes 25 rows, one for each key. A key without an entry in the hints table, such as
        // ImageDivide, gets an empty string, so the test also demands that those keys have no
        // tooltip.
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c)
                QTest::newRow(names[r][c]) << QString(names[r][c]) << hints.value(names[r][c]);
    }
    void keysArePlacedWithPicturesAndHints()
    {
        QFETCH(QString, name);
        QFETCH(QString, hint);
        auto w = OpenWindow();
        if (!harness::CheckPlace(w.get(), name))
            return;
        auto* key = harness::Find<ImageControl>(w.get(), name);
        QVERIFY(key);
        QCOMPARE(key->toolTip(), hint);
        // The picture is given as a path, and QFile::exists accepts resource paths as well as
        // files on disk. The path is printed when the check fails.
        QVERIFY2(QFile::exists(key->picture()), qPrintable(key->picture()));
    }

    void clickedKeysShowTheirResults_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("memory");
        QTest::newRow("chain") << "12 + 3 ="
                               << "15"
                               << "";
        // Operators apply strictly in the order pressed: the * key first completes 2 + 3 = 5, then
        // 5 * 4 gives 20. Ordinary precedence would give 14.
        QTest::newRow("no precedence") << "2 + 3 * 4 ="
                                       << "20"
                                       << "";
        // A second operator pressed before any operand replaces the first, so this is 2 - 3.
        QTest::newRow("operator replaced") << "2 + - 3 ="
                                           << "-1"
                                           << "";
        // Each further = repeats the last operator with its right operand: 5, then 8, then 11.
        QTest::newRow("repeated equals") << "2 + 3 = = ="
                                         << "11"
                                         << "";
        // Shows which operand is repeated: 10 - 2 = 8, then 8 - 2 = 6.
        QTest::newRow("repeated subtraction") << "10 - 2 = ="
                                              << "6"
                                              << "";
        // The next step uses the rounded value on the display, 0.3333333333, so three times it is
        // 0.9999999999. Keeping the full quotient would show 1.
        QTest::newRow("third carries on as shown") << "1 / 3 = * 3 ="
                                                   << "0.9999999999"
                                                   << "";
        // Results are rounded to ten decimals, not cut off: 1.41421356237... ends in 4 here.
        QTest::newRow("square root") << "2 sqrt"
                                     << "1.4142135624"
                                     << "";
        QTest::newRow("root of negative") << "4 +- sqrt"
                                          << "ERROR"
                                          << "";
        QTest::newRow("division by zero") << "7 / 0 ="
                                          << "ERROR"
                                          << "";
        QTest::newRow("digits ignored on error") << "7 / 0 = 5"
                                                 << "ERROR"
                                                 << "";
        QTest::newRow("clear after error") << "7 / 0 = C"
                                           << "0"
                                           << "";
        // The product is 123456789 followed by 12 zeros, 21 digits in all, one more than the
        // display holds. A result that long becomes an error and is not shortened.
        QTest::newRow("21 digits") << "123456789 * 1000000000000 ="
                                   << "ERROR"
                                   << "";
        // In binary floating point this sum is slightly above 0.3. The row demands that neither
        // the excess nor trailing zeros show.
        QTest::newRow("decimal sum") << "0.1 + 0.2 ="
                                     << "0.3"
                                     << "";
        // With no operator pending, = leaves the entry's text as it is, including the bare point.
        QTest::newRow("point kept without operator") << "5 . ="
                                                     << "5."
                                                     << "";
        // Changing the sign does not end the entry: 12 becomes -12 and the 3 is still appended.
        QTest::newRow("sign while typing") << "12 +- 3"
                                           << "-123"
                                           << "";
        // M+ ends the entry, so 2 starts a new number and the memory goes from 5 to 3. Were the 2
        // appended, 52 would be subtracted instead.
        QTest::newRow("memory") << "5 M+ 2 M- MR"
                                << "3"
                                << "M";
        QTest::newRow("memory survives clear") << "5 M+ C"
                                               << "0"
                                               << "M";
        // MC empties the memory and its indicator but leaves the 5 on the display.
        QTest::newRow("memory cleared") << "5 M+ MC"
                                        << "5"
                                        << "";
        // The recalled 5 replaces the unfinished 1 and itself stays open for typing, so the 2 is
        // appended to it.
        QTest::newRow("recall mid-entry") << "5 M+ 1 MR 2"
                                          << "52"
                                          << "M";
    }
    void clickedKeysShowTheirResults()
    {
        QFETCH(QString, keys);
        QFETCH(QString, display);
        QFETCH(QString, memory);
        auto w = OpenWindow();
        ClickKeys(w.get(), keys);
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), display);
        QCOMPARE(TextOf(harness::Find<QLabel>(w.get(), "lblMemory")), memory);
        // Errors may show only as text on the display; a message box raised by any row fails it.
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void refusedKeysBeep()
    {
        auto w = OpenWindow();
        // The spy must be attached before the first click, as it records only signals emitted
        // after its creation.
        QSignalSpy beeps(w.get(), &TDuzurIzevoForm::CalculatorBeeped);
        ClickKeys(w.get(), "1 . 5 .");
        // The second point in one number is the only refused key so far.
        QCOMPARE(beeps.count(), 1);
        ClickKeys(w.get(), "C 12345678901234567890");
        // The 20 digits are all accepted, so the count has not moved. The next digit would be the
        // 21st: it beeps and leaves the display unchanged.
        QCOMPARE(beeps.count(), 1);
        ClickKeys(w.get(), "1");
        QCOMPARE(beeps.count(), 2);
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("12345678901234567890"));
    }

    void typedCharactersDriveTheCalculator_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("display");
        QTest::newRow("equals") << "12+3="
                                << "15";
        QTest::newRow("enter") << "12+3\r"
                               << "15";
        QTest::newRow("x multiplies") << "6x7="
                                      << "42";
        QTest::newRow("divide") << "9/2="
                                << "4.5";
        QTest::newRow("pi") << "p"
                            << "3.1415926536";
        QTest::newRow("e") << "E"
                           << "2.7182818285";
        // T enters 1024 to the fourth power, which is 2 to the 40th.
        QTest::newRow("terabyte") << "T"
                                  << "1099511627776";
        QTest::newRow("square root") << "16r"
                                     << "4";
        QTest::newRow("space changes sign") << "12 "
                                            << "-12";
        QTest::newRow("backspace") << "123\b"
                                   << "12";
        // Deleting the only digit leaves 0, not an empty display.
        QTest::newRow("backspace to zero") << "5\b"
                                           << "0";
        // Backspace does not leave the error state, whereas c in the next row does.
        QTest::newRow("backspace on error") << "7/0=\b"
                                            << "ERROR";
        QTest::newRow("clear") << "7/0=c"
                               << "0";
        QTest::newRow("no action") << "5a"
                                   << "5";
    }
    void typedCharactersDriveTheCalculator()
    {
        QFETCH(QString, typed);
        QFETCH(QString, display);
        auto w = OpenWindow();
        TypeOnCalculator(w.get(), typed);
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), display);
    }

    // Every character is swallowed on the calculator tab: even the read-only
    // help memo, focused, does not see Ctrl+A or the arrow-free letters.
    void calculatorTabSwallowsEveryCharacter()
    {
        auto w = OpenWindow();
        auto* memo = harness::Find<QPlainTextEdit>(w.get(), "MemoCalcShortcutKeys");
        harness::Reveal(memo);
        // The rest of the test means something only if the memo really has the focus, so that is
        // settled first.
        QCOMPARE(QApplication::focusWidget(), memo);
        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        // A selection would show that Ctrl+A had reached the memo.
        QVERIFY(!memo->textCursor().hasSelection());
        QTest::keyClicks(memo, "42");
        // The digits were sent to the memo, yet they arrive on the display through the window's
        // key preview.
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("42"));
    }

    void otherTabsKeepTheirKeys()
    {
        auto w = OpenWindow();
        TypeOnCalculator(w.get(), "7");
        // The data list once it is there; until then any edit on that tab.
        QWidget* field = harness::Find<DataListEdit>(w.get(), "Memo1");
        if (!field)
            field = new QLineEdit(harness::Find<QWidget>(w.get(), "TabSheetStatisticsAndFrequency"));
        // A child widget added to a parent that is already visible stays hidden until it is shown
        // explicitly.
        field->show();
        harness::Type(field, "12");
        QCOMPARE(TextOf(field), QStringLiteral("12"));
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("7"));
        harness::Reveal(harness::Find<QWidget>(w.get(), "TabSheetSigTesting"));
        QTest::keyClicks(FocusedOrWindow(w.get()), "+9=");
        // Had these keys leaked through to the calculator, 7+9= would have left 16 on the display.
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("7"));
    }

    void pasteKeyTakesTheClipboard_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<QString>("display");
        QTest::addColumn<int>("beeps");
        QTest::newRow("negative") << "-3.5"
                                  << "-3.5" << 0;
        // The text is not checked for being a well-formed number, so a second point passes here
        // although the point key refuses it.
        QTest::newRow("shown as pasted") << "1.2.3"
                                         << "1.2.3" << 0;
        QTest::newRow("letter") << "12a"
                                << "4" << 1;
        // Blanks are not trimmed: one at the start, like the line break at the end in the next
        // row, refuses the whole text.
        QTest::newRow("leading blank") << " 5"
                                       << "4" << 1;
        QTest::newRow("line break") << "5\n"
                                    << "4" << 1;
        QTest::newRow("21 digits") << "123456789012345678901"
                                   << "4" << 1;
        QTest::newRow("20 digits") << "12345678901234567890"
                                   << "12345678901234567890" << 0;
        // U+2212 is the typographic minus sign, which is not accepted in place of the ASCII
        // hyphen.
        QTest::newRow("beyond Latin-1") << QString::fromUtf8("5\u2212") << "4" << 1;
        // An empty clipboard changes nothing and, unlike refused text, does not beep.
        QTest::newRow("empty") << ""
                               << "4" << 0;
    }
    void pasteKeyTakesTheClipboard()
    {
        QFETCH(QString, clipboard);
        QFETCH(QString, display);
        QFETCH(int, beeps);
        auto w = OpenWindow();
        QSignalSpy spy(w.get(), &TDuzurIzevoForm::CalculatorBeeped);
        // Puts a known value on the display, so that a "4" afterwards means the paste changed
        // nothing.
        ClickKeys(w.get(), "4");
        QApplication::clipboard()->setText(clipboard);
        ClickKeys(w.get(), "paste");
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), display);
        QCOMPARE(spy.count(), beeps);
    }

    void pastedValueCompletesTheEntry()
    {
        auto w = OpenWindow();
        QApplication::clipboard()->setText("3");
        // With = the pasted 3 serves as the right operand: 5 + 3 = 8.
        ClickKeys(w.get(), "5 + paste =");
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("8"));
        // Followed by another operator, the pasted value acts differently from typed digits. The *
        // replaces the pending +, the 5 is dropped, and 3 * 2 gives 6; a typed 3 would lead to 16.
        ClickKeys(w.get(), "C 5 + paste * 2 =");
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("6"));
    }

    void copyKeyAndCtrlCPutTheDisplay()
    {
        auto w = OpenWindow();
        ClickKeys(w.get(), "1 / 8 = copy");
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("0.125"));
        TypeOnCalculator(w.get(), "7/0=");
        QTest::keyClick(FocusedOrWindow(w.get()), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ERROR"));
        // A plain c clears the calculator, so this makes sure that the C of Ctrl+C is not also
        // taken as that key.
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("ERROR"));
    }

    void ctrlVPastesAndBeepsOnRefusal()
    {
        auto w = OpenWindow();
        QSignalSpy beeps(w.get(), &TDuzurIzevoForm::CalculatorBeeped);
        TypeOnCalculator(w.get(), "7/0=");
        QApplication::clipboard()->setText("-2.25");
        QTest::keyClick(FocusedOrWindow(w.get()), Qt::Key_V, Qt::ControlModifier);
        // Pasting replaces the error, so C is not the only way out of it.
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("-2.25"));
        QApplication::clipboard()->setText("1e5");
        QTest::keyClick(FocusedOrWindow(w.get()), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), QStringLiteral("-2.25"));
        // The single beep belongs to the refused "1e5"; neither the division by zero nor the
        // accepted paste made one.
        QCOMPARE(beeps.count(), 1);
    }

    void popupMenuCopiesAndPastes()
    {
        auto w = OpenWindow();
        auto* menu = harness::Find<QMenu>(w.get(), "PopupMenu1");
        auto* copy = harness::Find<QAction>(w.get(), "Copy1");
        auto* paste = harness::Find<QAction>(w.get(), "Paste1");
        // Comparing the whole list fixes the order and rules out further entries.
        QCOMPARE(menu->actions(), (QList<QAction*>{copy, paste}));
        QCOMPARE(copy->text(), QStringLiteral("Copy"));
        QCOMPARE(paste->text(), QStringLiteral("Paste"));

        auto* display = harness::Find<QLineEdit>(w.get(), "editDisplay");
        // The cast gives both list elements the type QWidget*, without which the braced list has
        // no common type to deduce.
        for (QWidget* owner : {harness::Find<QWidget>(w.get(), "Panel1"), static_cast<QWidget*>(display)}) {
            harness::Reveal(owner);
            // The event is sent straight to the owner, because the display lets real mouse events
            // pass through. It needs the position both in the owner's coordinates and on the
            // screen.
            QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), owner->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(owner, &event);
            QTRY_VERIFY2(menu->isVisible(), qPrintable(owner->objectName()));
            // Hidden again so that the second owner must open the menu itself and cannot pass on
            // the first one's.
            menu->hide();
        }

        ClickKeys(w.get(), "2 sqrt");
        // Triggering the action runs it without the menu being open.
        copy->trigger();
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("1.4142135624"));
        QApplication::clipboard()->setText("-0.5");
        paste->trigger();
        QCOMPARE(display->text(), QStringLiteral("-0.5"));
    }

    void shortcutHelpIsFixedReadOnlyText()
    {
        auto w = OpenWindow();
        // Its designed text is the keys and what they do, line by line.
        if (!harness::CheckPlace(w.get(), "MemoCalcShortcutKeys"))
            return;
        auto* memo = harness::Find<QPlainTextEdit>(w.get(), "MemoCalcShortcutKeys");
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->frameShape(), QFrame::NoFrame);
        // Tab is not set to move the focus out of the memo.
        QVERIFY(!memo->tabChangesFocus());
        QCOMPARE(memo->font().pixelSize(), 13);
    }
};

// Supplies main with the application object and runs the test slots. The moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CalculatorTest)
#include "tst_calculator.moc"
