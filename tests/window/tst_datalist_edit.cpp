// What only the data list's own widget shows, driven through the window:
// caret and selection keys, the mouse, undo steps of typing, an input
// method's commit, what a screen reader reads, and drawing in a dark
// palette. (The list's rules and its clipboard, drop and sort wiring are
// tested in tst_statistics*, tst_datalist_drop and tst_bad_input.)
#include "Harness.h"

#include "datalist/DataListEdit.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>

#include <random>

using harness::Memo;
using harness::TextOf;

namespace {

QString Count(QWidget* w)
{
    return harness::Field(w, "editNumberOfItems");
}

// Opens the list's context menu at a position of the list: its enabled
// entries, and the one named `choose` chosen.
QStringList MenuEntries(DataListEdit* memo, int position = 0, const QString& choose = {})
{
    QStringList enabled;
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu);
        for (QAction* action : menu->actions())
            if (!action->isSeparator() && action->isEnabled())
                enabled << action->text().remove('&');
        for (QAction* action : menu->actions())
            if (action->text() == choose)
                action->trigger();
        menu->close();
    });
    const QPoint at = memo->CursorRectAt(position).center();
    QContextMenuEvent event(QContextMenuEvent::Mouse, at, memo->viewport()->mapToGlobal(at));
    QApplication::sendEvent(memo->viewport(), &event);
    return enabled;
}

// Where undo and redo stand, and the text the list held at each place: a
// step that changes the text is a place of its own (the program's rewrite
// of it included), or the place it changed when it joined one; every
// Ctrl+Z must go one place back and give the text held there, every Ctrl+Y
// one place forward, and a later step drops the places ahead.
class History {
public:
    explicit History(const DataListEdit& list) : m_list(list), m_texts{list.toPlainText()} {}
    // After any step but undo and redo.
    void Stepped()
    {
        const auto& stack = const_cast<DataListEdit&>(m_list).Model().UndoStack();
        if (m_texts.size() > stack.count() + 1)
            m_texts.resize(stack.count() + 1);
        m_texts.resize(std::max(m_texts.size(), qsizetype(stack.index()) + 1));
        m_texts[stack.index()] = m_list.toPlainText();
        m_at = stack.index();
    }
    // After Ctrl+Z or Ctrl+Y (`could`: there was a step to take): empty
    // when history moved as it should, else what went wrong.
    QString Moved(bool undo, bool could)
    {
        const auto& stack = const_cast<DataListEdit&>(m_list).Model().UndoStack();
        const qsizetype to = could ? m_at + (undo ? -1 : 1) : m_at;
        const QString text = m_list.toPlainText();
        if (stack.index() != to || text != m_texts.value(to))
            return QString("%1 from place %2 to %3 (expected %4, \"%5\"): \"%6\"")
                .arg(undo ? "undo" : "redo")
                .arg(m_at)
                .arg(stack.index())
                .arg(to)
                .arg(m_texts.value(to), text);
        m_at = to;
        return {};
    }
    // The steps undo can take back from here.
    qsizetype At() const { return m_at; }

private:
    const DataListEdit& m_list;
    QStringList m_texts;
    qsizetype m_at = 0;
};

}  // namespace

class DataListEditTest : public QObject {
    Q_OBJECT

private slots:
    // On the list "12\n345\n6" (positions: 1 2 \n 3 4 5 \n 6).
    void keysMoveSelectAndEdit_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("position");
        const QString list = "12\n345\n6";
        QTest::newRow("end") << 0 << "End" << list << 2 << 2;
        QTest::newRow("shift end") << 0 << "Shift+End" << list << 0 << 2;
        QTest::newRow("home") << 5 << "Home" << list << 3 << 3;
        QTest::newRow("down keeps the column") << 1 << "Down" << list << 4 << 4;
        QTest::newRow("down to a shorter line") << 5 << "Down" << list << 8 << 8;
        QTest::newRow("up") << 4 << "Up" << list << 1 << 1;
        QTest::newRow("up on the first line") << 1 << "Up" << list << 0 << 0;
        QTest::newRow("ctrl end") << 0 << "Ctrl+End" << list << 8 << 8;
        QTest::newRow("ctrl home") << 8 << "Ctrl+Home" << list << 0 << 0;
        QTest::newRow("select to the end") << 0 << "Ctrl+Shift+End" << list << 0 << 8;
        QTest::newRow("shift right twice") << 3 << "Shift+Right, Shift+Right" << list << 3 << 5;
        QTest::newRow("shift down, shift up") << 0 << "Shift+Down, Shift+Up" << list << 0 << 0;
        QTest::newRow("right ends a selection") << 3 << "Shift+Right, Shift+Right, Right" << list << 5 << 5;
        QTest::newRow("ctrl right") << 3 << "Ctrl+Right" << list << 6 << 6;
        QTest::newRow("ctrl left") << 5 << "Ctrl+Left" << list << 3 << 3;
        QTest::newRow("page down") << 0 << "PgDown" << list << 7 << 7;
        QTest::newRow("delete joins lines") << 2 << "Del"
                                            << "12345\n6" << 2 << 2;
        QTest::newRow("backspace joins lines") << 3 << "Backspace"
                                               << "12345\n6" << 2 << 2;
        QTest::newRow("ctrl backspace") << 5 << "Ctrl+Backspace"
                                        << "12\n5\n6" << 3 << 3;
        QTest::newRow("ctrl delete") << 3 << "Ctrl+Del"
                                     << "12\n\n6" << 3 << 3;
        QTest::newRow("typing replaces the selection") << 3 << "Shift+Right, Shift+Right, 9"
                                                       << "12\n95\n6" << 4 << 4;
        QTest::newRow("cut") << 0 << "Shift+Down, Ctrl+X"
                             << "345\n6" << 0 << 0;
        QTest::newRow("cut and paste at the end") << 0 << "Shift+Down, Ctrl+X, Ctrl+End, Ctrl+V"
                                                  << "345\n612\n"
                                                  << 8 << 8;
    }
    void keysMoveSelectAndEdit()
    {
        QFETCH(int, start);
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(int, anchor);
        QFETCH(int, position);
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, "12\n345\n6");
        memo->setCursorPosition(start);
        QTest::keySequence(memo, QKeySequence(keys));
        // A line emptied by the keys stays while the caret holds it.
        QCOMPARE(TextOf(memo), text);
        QCOMPARE(memo->anchor(), anchor);
        QCOMPARE(memo->position(), position);
    }

    // Up and Down come back to the column the caret came from after keys
    // that leave the caret where it was, as in a text box: on "498\n8855"
    // with the caret at the end, Up, the key, then the rest.
    void columnSurvivesKeysThatMoveNothing_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::newRow("copy with nothing selected") << "Ctrl+C|Down|0";
        QTest::newRow("cut with nothing selected") << "Ctrl+X|Shift+Down|0";
        QTest::newRow("redo with nothing to redo") << "Ctrl+Y|Down|0";
        QTest::newRow("delete at the text's end") << "Ctrl+End|Del|Up|Ctrl+C|Down|0";
        QTest::newRow("copy a selection") << "Shift+Left|Ctrl+C|Down|0";
        QTest::newRow("a move forgets it") << "End|Down|0";
    }
    void columnSurvivesKeysThatMoveNothing()
    {
        QFETCH(QString, keys);
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        QPlainTextEdit box;
        box.setLineWrapMode(QPlainTextEdit::NoWrap);
        box.setFont(memo->font());
        box.resize(memo->size());
        box.show();
        for (QWidget* edit : {static_cast<QWidget*>(memo), static_cast<QWidget*>(&box)}) {
            harness::Paste(edit, "498\n8855");
            QTest::keyClick(edit, Qt::Key_Up);
            for (const QString& key : keys.split('|'))
                QTest::keySequence(edit, QKeySequence(key));
        }
        QCOMPARE(TextOf(memo), box.toPlainText());
        QCOMPARE(memo->position(), box.textCursor().position());
        QCOMPARE(memo->anchor(), box.textCursor().anchor());
    }

    // Undo and redo move through history in the window, where the program
    // rewrites the list and holds a blank line for the caret: every Ctrl+Z
    // goes one step back to the text held there, every Ctrl+Y one forward
    // (History); at the end every step undone gives the empty list. Random keys, typed values, line breaks
    // on blank lines, pastes, undo and redo; the first row is a user's
    // sequence that once made undo loop.
    void undoMovesThroughHistory_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<QString>("keys");
        QTest::newRow("held blank line left after an undo")
            << 0u << "paste 12\n345|Ctrl+Home|End|Return|9|Ctrl+Z|Shift+Left|Ctrl+Z|Ctrl+Z|Ctrl+Y|Ctrl+Y";
        for (unsigned seed = 1; seed <= 10; ++seed)
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed << QString();
    }
    void undoMovesThroughHistory()
    {
        QFETCH(unsigned, seed);
        QFETCH(QString, keys);
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Reveal(memo);
        QStringList steps = keys.isEmpty() ? QStringList() : keys.split('|');
        if (steps.isEmpty()) {
            const QStringList drawn{"1",         "2",       "Return",    "Return",   "paste 34",   "paste 5\n6",
                                    "paste \n",  "paste x", "Left",      "Right",    "Up",         "Down",
                                    "Home",      "End",     "Ctrl+Home", "Ctrl+End", "Shift+Left", "Shift+Up",
                                    "Backspace", "Del",     "Ctrl+Z",    "Ctrl+Z",   "Ctrl+Z",     "Ctrl+Y"};
            std::mt19937 rng(seed);
            for (int i = 0; i < 120; ++i)
                steps << drawn[static_cast<int>(rng() % static_cast<unsigned>(drawn.size()))];
        }
        History history(*memo);
        for (const QString& step : steps) {
            const bool undo = step == "Ctrl+Z", redo = step == "Ctrl+Y";
            const bool could = undo ? memo->isUndoAvailable() : memo->isRedoAvailable();
            if (step.startsWith("paste "))
                harness::Paste(memo, step.mid(6));
            else if (step.size() == 1)
                QTest::keyClicks(memo, step);
            else
                QTest::keySequence(memo, QKeySequence(step));
            if (undo || redo) {
                const QString fault = history.Moved(undo, could);
                QVERIFY2(fault.isEmpty(), qPrintable(fault));
            } else {
                history.Stepped();
            }
        }
        harness::TakeBoxes();
        // Every step undone gives the empty list, as many redone the list as
        // it was; no more undo steps than steps (an undo that loops ends too).
        const QString done = TextOf(memo);
        for (qsizetype k = 0; k <= steps.size() && memo->isUndoAvailable(); ++k)
            QTest::keySequence(memo, QKeySequence::Undo);
        QCOMPARE(TextOf(memo), QString());
        for (qsizetype k = 0; k < history.At(); ++k)
            QTest::keySequence(memo, QKeySequence::Redo);
        QCOMPARE(TextOf(memo), done);
        harness::TakeBoxes();
    }

    // A value typed on a fresh line in the middle of the list is a value of
    // its own: a blank line stays while the caret holds it, and goes when
    // the caret leaves it. On the list "12\n345".
    void blankLineStaysWhileTheCaretHoldsIt_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("count");
        QTest::newRow("return at a line's end, a value") << "Ctrl+Home|End|Return|9"
                                                         << "12\n9\n345"
                                                         << "3";
        QTest::newRow("return at a line's start, up, a value") << "Ctrl+Home|Return|Up|9"
                                                               << "9\n12\n345"
                                                               << "3";
        QTest::newRow("held") << "Ctrl+Home|End|Return"
                              << "12\n\n345"
                              << "2";
        QTest::newRow("blanks typed on it kept") << "Ctrl+Home|End|Return|Space"
                                                 << "12\n \n345"
                                                 << "2";
        QTest::newRow("gone when the caret leaves") << "Ctrl+Home|End|Return|Ctrl+End"
                                                    << "12\n345"
                                                    << "2";
        QTest::newRow("kept above the caret at a line's start") << "Ctrl+Home|End|Return|Down"
                                                                << "12\n\n345"
                                                                << "2";
        QTest::newRow("gone with select all") << "Ctrl+Home|End|Return|Ctrl+A"
                                              << "12\n345"
                                              << "2";
        QTest::newRow("undo brings it back, then the list before") << "Ctrl+Home|End|Return|9|Ctrl+Z"
                                                                   << "12\n\n345"
                                                                   << "2";
        QTest::newRow("undo twice") << "Ctrl+Home|End|Return|9|Ctrl+Z|Ctrl+Z"
                                    << "12\n345"
                                    << "2";
        // The line brought back by an undo goes with the step that made it
        // when the caret leaves it: undo goes on to the paste.
        QTest::newRow("undo, leave it, undo the paste") << "Ctrl+Home|End|Return|9|Ctrl+Z|Shift+Left|Ctrl+Z"
                                                        << ""
                                                        << "0";
        QTest::newRow("undo, leave it, undo, redo") << "Ctrl+Home|End|Return|9|Ctrl+Z|Shift+Left|Ctrl+Z|Ctrl+Y"
                                                    << "12\n345"
                                                    << "2";
    }
    void blankLineStaysWhileTheCaretHoldsIt()
    {
        QFETCH(QString, keys);
        QFETCH(QString, text);
        QFETCH(QString, count);
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, "12\n345");
        for (const QString& key : keys.split('|'))
            QTest::keySequence(memo, QKeySequence(key));
        QCOMPARE(TextOf(memo), text);
        QCOMPARE(Count(w.get()), count);
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // Whatever a paste holds stays: after a NUL too (at a line's end it is
    // trimmed like a blank, so "2" + NUL counts as 2).
    void pasteKeepsEveryCharacter()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        const QString text = QStringLiteral("1\n2") + QChar(0) + QStringLiteral("\n3\n4");
        harness::Paste(memo, text);
        QCOMPARE(TextOf(memo), text);
        QCOMPARE(Count(w.get()), "4");
        QCOMPARE(harness::Field(w.get(), "editSum"), "10");
    }

    // An empty clipboard text pastes nothing: the selection stays, and the
    // menu offers no paste.
    void emptyClipboardPastesNothing()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, "12\n345");
        memo->setSelection(0, 2);
        harness::Paste(memo, QString());
        QCOMPARE(TextOf(memo), "12\n345");
        QCOMPARE(memo->anchor(), 0);
        QCOMPARE(memo->position(), 2);
        QCOMPARE(MenuEntries(memo), (QStringList{"Undo", "Cut", "Copy", "Delete", "Select All"}));
    }

    // An edit that would take the list past its size says so, and the list
    // stays as it was (the limit made small here).
    void editPastTheLimitIsRefusedWithAMessage()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        memo->Model().SetLimit(10);
        harness::Paste(memo, "12\n345");
        harness::Paste(memo, "\n6789");
        const QList<harness::BoxRecord> boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, "Error");
        QCOMPARE(boxes[0].text, "The data list can hold at most 10 bytes of text. This change would take it past "
                                "that, so the list was left as it was.");
        QCOMPARE(TextOf(memo), "12\n345");
        QCOMPARE(Count(w.get()), "2");
        harness::Type(memo, "67");
        QCOMPARE(TextOf(memo), "12\n34567");
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // The list's widget against a bare QPlainTextEdit, the text box users
    // know, on random keys, typed accents and pasted flags: the same text,
    // caret and selection after every step, cut and select all among them. Up
    // and Down are left out (the list keeps the column it came from by its
    // own rule). Undo and redo are among the steps: their steps are the
    // list's own (the model's table checks them), so each must move through
    // the texts seen as History says, and the text box then takes the
    // list's text and caret; every step undone and redone at the end must
    // bring the text back.
    void agreesWithAPlainTextEditOnRandomKeys_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed = 1; seed <= 12; ++seed)
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }
    void agreesWithAPlainTextEditOnRandomKeys()
    {
        QFETCH(unsigned, seed);
        DataListEdit list;
        QPlainTextEdit box;
        box.setLineWrapMode(QPlainTextEdit::NoWrap);
        for (QWidget* edit : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&box)}) {
            edit->resize(215, 442);
            edit->show();
        }
        const QString flag = QString::fromUtf8("\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA");
        const QString typed[] = {"1", "2", ".", "e", QString(QChar(0x0301)), "\n"};
        const QString pasted[] = {"34", "e" + QString(QChar(0x0301)), flag, "5\n6", "\n", flag + "7" + flag, "\u00e4"};
        const char* const keys[] = {"Left",       "Right",      "Shift+Left", "Shift+Right", "Home",      "End",
                                    "Shift+Home", "Shift+End",  "Ctrl+Home",  "Ctrl+End",    "Backspace", "Del",
                                    "Shift+Left", "Shift+Left", "Left",       "Backspace",   "Ctrl+X",    "Ctrl+A"};
        std::mt19937 rng(seed);
        const auto pick = [&rng](std::size_t n) { return static_cast<std::size_t>(rng() % n); };
        History history(list);
        for (int step = 0; step < 150; ++step) {
            QString done;
            const std::size_t what = pick(12);
            if (what >= 10) {
                const bool undo = what == 10 || pick(3) > 0;
                const bool could = undo ? list.isUndoAvailable() : list.isRedoAvailable();
                QTest::keySequence(&list, undo ? QKeySequence::Undo : QKeySequence(Qt::CTRL | Qt::Key_Y));
                const QString fault = history.Moved(undo, could);
                QVERIFY2(fault.isEmpty(), qPrintable(QString("step %1: %2").arg(step).arg(fault)));
                box.setPlainText(list.toPlainText());
                QTextCursor c = box.textCursor();
                c.setPosition(list.anchor());
                c.setPosition(list.position(), QTextCursor::KeepAnchor);
                box.setTextCursor(c);
                continue;
            }
            for (QWidget* edit : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&box)}) {
                std::mt19937 again = rng;  // both targets draw the same
                const auto draw = [&again](std::size_t n) { return static_cast<std::size_t>(again() % n); };
                if (what < 4) {
                    done = typed[draw(std::size(typed))];
                    if (done == "\n") {
                        QTest::keyClick(edit, Qt::Key_Return);
                    } else {
                        // As a keyboard sends a character it has no key for.
                        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, done);
                        QApplication::sendEvent(edit, &press);
                    }
                } else if (what < 5) {
                    done = "paste " + pasted[draw(std::size(pasted))];
                    QApplication::clipboard()->setText(done.mid(6));
                    QTest::keySequence(edit, QKeySequence::Paste);
                } else {
                    done = keys[draw(std::size(keys))];
                    QTest::keySequence(edit, QKeySequence(done));
                }
            }
            pick(16);  // the draw both made
            const QTextCursor c = box.textCursor();
            if (list.toPlainText() != box.toPlainText() || list.anchor() != c.anchor()
                || list.position() != c.position())
                qWarning("step %d (%s): list \"%s\" %d-%d, text box \"%s\" %d-%d", step, qPrintable(done),
                         qPrintable(list.toPlainText()), list.anchor(), list.position(), qPrintable(box.toPlainText()),
                         c.anchor(), c.position());
            QCOMPARE(list.toPlainText(), box.toPlainText());
            QCOMPARE(list.anchor(), c.anchor());
            QCOMPARE(list.position(), c.position());
            history.Stepped();
        }
        // Every step undone brings back the empty list, as many redone the
        // list as it was.
        const QString done = list.toPlainText();
        while (list.isUndoAvailable())
            QTest::keySequence(&list, QKeySequence::Undo);
        QCOMPARE(list.toPlainText(), QString());
        for (qsizetype k = 0; k < history.At(); ++k)
            QTest::keySequence(&list, QKeySequence::Redo);
        QCOMPARE(list.toPlainText(), done);
    }

    // Characters typed one after another are one undo step, a line break
    // one of its own; redo brings them back.
    void typingUndoesInSteps()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Type(memo, "12\n34");
        QCOMPARE(Count(w.get()), "2");
        const QStringList steps{"12\n", "12", ""};
        for (const QString& step : steps) {
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(TextOf(memo), step);
        }
        QCOMPARE(Count(w.get()), "0");
        QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(TextOf(memo), "12");
        QTest::keySequence(memo, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(TextOf(memo), "12\n");
        QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(TextOf(memo), "12\n34");
        QCOMPARE(Count(w.get()), "2");
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void mouseSetsTheCaretAndSelectsWords()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, "1\n12.5\n3");
        const QPoint second = memo->CursorRectAt(3).center();
        harness::ClickAt(memo->viewport(), second);
        QCOMPARE(memo->position(), 3);
        QVERIFY(!memo->hasSelection());
        QTest::mouseDClick(memo->viewport(), Qt::LeftButton, Qt::NoModifier, second);
        QCOMPARE(memo->selectedText(), "12.5");
        // Shift+click extends the selection from the caret.
        memo->setCursorPosition(0);
        QTest::mouseClick(memo->viewport(), Qt::LeftButton, Qt::ShiftModifier, memo->CursorRectAt(8).center());
        QCOMPARE(memo->selectedText(), "1\n12.5\n3");
    }

    // A drag held below the list selects on, the list scrolling by itself;
    // back inside, it stops.
    void draggingBelowTheListScrollsAndSelects()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QString::number(i);
        harness::Paste(memo, lines.join('\n'));
        memo->setCursorPosition(0);
        QWidget* view = memo->viewport();
        const QPoint first = memo->CursorRectAt(0).center();
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, first);
        const auto drag = [&](QPoint to) {
            QMouseEvent move(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                             Qt::NoModifier);
            QApplication::sendEvent(view, &move);
        };
        drag(QPoint(first.x(), view->height() + 20));
        const int shown = memo->verticalScrollBar()->value();
        QTRY_VERIFY(memo->verticalScrollBar()->value() >= shown + 5);
        drag(QPoint(first.x(), view->height() / 2));
        const int stopped = memo->verticalScrollBar()->value();
        QTest::qWait(200);
        QCOMPARE(memo->verticalScrollBar()->value(), stopped);
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(first.x(), view->height() / 2));
        QCOMPARE(memo->anchor(), 0);
        QVERIFY(memo->selectedText().count(QChar::ParagraphSeparator) + memo->selectedText().count('\n') > 20);
    }

    // The context menu offers what applies to the list as it is, and its
    // Delete is an edit like any other.
    void contextMenuEditsTheList()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, "1\n2\n3");
        memo->setSelection(2, 4);  // "2\n"
        QCOMPARE(MenuEntries(memo, 3, "Delete"), (QStringList{"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"}));
        QCOMPARE(TextOf(memo), "1\n3");
        QCOMPARE(Count(w.get()), "2");
        QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextOf(memo), "1\n2\n3");
    }

    // What an input method composes shows in place; what it commits is
    // typed.
    void inputMethodCommitIsTyped()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Reveal(memo);
        QVERIFY(memo->testAttribute(Qt::WA_InputMethodEnabled));
        QInputMethodEvent compose(QStringLiteral("4"), {});
        QApplication::sendEvent(memo, &compose);
        QCOMPARE(TextOf(memo), "");
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("42"));
        QApplication::sendEvent(memo, &commit);
        QCOMPARE(TextOf(memo), "42");
        QCOMPARE(Count(w.get()), "1");
        QCOMPARE(memo->inputMethodQuery(Qt::ImSurroundingText).toString(), "42");
        QCOMPARE(memo->inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
    }

    // A screen reader reads the whole text, the caret, the selection and
    // the line at an offset, and can edit the list like the user.
    void screenReadersReadAndEditTheText()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        // A line the user marked stays as it is.
        harness::Paste(memo, QStringLiteral("1\n* ä22\n333"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(memo);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QVERIFY(iface->state().multiLine && iface->state().editable && iface->state().focusable);
        QAccessibleTextInterface* text = iface->textInterface();
        QVERIFY(text);
        QCOMPARE(text->characterCount(), 11);
        QCOMPARE(text->text(0, 11), QStringLiteral("1\n* ä22\n333"));
        QCOMPARE(text->cursorPosition(), 11);
        int start = -1, end = -1;
        QCOMPARE(text->textAtOffset(5, QAccessible::LineBoundary, &start, &end), QStringLiteral("* ä22"));
        QCOMPARE(start, 2);
        QCOMPARE(end, 7);
        QCOMPARE(text->textAtOffset(4, QAccessible::CharBoundary, &start, &end), QStringLiteral("ä"));
        QCOMPARE(text->textAfterOffset(5, QAccessible::LineBoundary, &start, &end), QStringLiteral("333"));
        QCOMPARE(text->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end), QStringLiteral("1"));
        text->setSelection(0, 2, 7);
        QCOMPARE(memo->selectedText(), QStringLiteral("* ä22"));
        QCOMPARE(text->selectionCount(), 1);
        text->selection(0, &start, &end);
        QCOMPARE(start, 2);
        QCOMPARE(end, 7);
        QAccessibleEditableTextInterface* editable = iface->editableTextInterface();
        QVERIFY(editable);
        editable->insertText(0, QStringLiteral("7\n"));
        QCOMPARE(TextOf(memo), QStringLiteral("7\n1\n* ä22\n333"));
        QCOMPARE(Count(w.get()), "3");
        QVERIFY(harness::TakeBoxes().isEmpty());
        QCOMPARE(iface->text(QAccessible::Name), "Data values");
    }

    // The list draws with the palette's colours: a dark one shows its base,
    // text and selection colours and nothing of the light palette's white.
    void drawsInTheDarkPalette()
    {
        QApplication::setPalette(harness::DarkPalette());
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, "1234567\n2345678\n3456789");
        memo->setSelection(0, 7);
        const QImage picture = memo->viewport()->grab().toImage();
        QApplication::setPalette(QApplication::style()->standardPalette());
        const QPalette dark = harness::DarkPalette();
        bool base = false, highlight = false, white = false;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x) {
                const QColor c = picture.pixelColor(x, y);
                base = base || c == dark.color(QPalette::Base);
                highlight = highlight || c == dark.color(QPalette::Highlight);
                white = white || c == QColor(Qt::white);
            }
        QVERIFY(base);
        QVERIFY(highlight);
        QVERIFY(!white);
        QCOMPARE(picture.pixelColor(picture.width() - 3, picture.height() - 3), dark.color(QPalette::Base));
    }

    // A long list: typing in its middle keeps the caret and the view there;
    // the wheel moves the view.
    void typingInALongListStaysInPlace()
    {
        auto w = harness::OpenWindow();
        DataListEdit* memo = Memo(w.get());
        QStringList lines;
        for (int i = 0; i < 50000; ++i)
            lines << QString::number(i % 97);
        harness::Paste(memo, lines.join('\n'));
        const TextBuffer& buffer = memo->Buffer();
        const int middle = static_cast<int>(buffer.PositionOf(buffer.LineEnd(25000)));
        memo->setCursorPosition(middle);
        const int top = memo->verticalScrollBar()->value();
        QVERIFY(top > 24000 && top <= 25000);
        harness::Type(memo, "x");
        QCOMPARE(memo->position(), middle + 3);  // after the mark and the x
        QCOMPARE(memo->verticalScrollBar()->value(), top);
        QCOMPARE(harness::TakeBoxes().size(), 1);
        QCOMPARE(Count(w.get()), "49999");
        // The wheel scrolls the list, not the caret.
        const QPointF inside(20, 20);
        QWheelEvent wheel(inside, memo->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(memo->viewport(), &wheel);
        QVERIFY(memo->verticalScrollBar()->value() > top);
        QCOMPARE(memo->position(), middle + 3);
    }
};

QTEST_MAIN(DataListEditTest)
#include "tst_datalist_edit.moc"
