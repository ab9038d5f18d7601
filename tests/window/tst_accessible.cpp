// What a screen reader finds: the accessibility tree of the whole window,
// every page included, names every input, result, key and formula.
#include "Harness.h"

#include "app/ImageControl.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QSet>

namespace {

// Checks the window through QAccessible, as assistive software would query it. Walk flattens a
// tree of interfaces into Found records keyed by object name and collects the interactive controls
// that have no name. The first test compares those records with the widgets that findChildren
// reports; the others query single widgets directly. Each test function opens a window of its own.
struct Found {
    QString name;
    QString description;
    QAccessible::Role role;
    QStringList actions;
};

// Every interface below `iface`, by the object name of its widget.
void Walk(QAccessibleInterface* iface, QHash<QString, Found>& found, QStringList& unnamed, int depth = 0)
{
    // A null interface just ends its branch, so callers may pass a query's result unchecked. The
    // depth limit stops a tree that loops back on itself; anything below level 40 goes unrecorded.
    if (!iface || depth > 40)
        return;
    const QAccessible::Role role = iface->role();
    const QString name = iface->text(QAccessible::Name);
    QObject* object = iface->object();
    QStringList actions;
    // Interfaces without actions return null here, which leaves the list empty.
    if (QAccessibleActionInterface* action = iface->actionInterface())
        actions = action->actionNames();
    static const QSet<QAccessible::Role> interactive{QAccessible::EditableText, QAccessible::PushButton,
                                                     QAccessible::Button,       QAccessible::RadioButton,
                                                     QAccessible::CheckBox,     QAccessible::ComboBox};
    // A picture counts as a control only if it offers an action, so a plain picture or a label
    // without a name is not reported.
    const bool acts = interactive.contains(role) || (role == QAccessible::Graphic && !actions.isEmpty());
    // An interface with no object or no object name cannot be keyed and is skipped, but its
    // children are still walked below.
    if (object && !object->objectName().isEmpty()) {
        // Inserting replaces an earlier record of the same name, so walking a widget twice leaves
        // one entry in the hash.
        found.insert(object->objectName(), {name, iface->text(QAccessible::Description), role, actions});
        if (acts && name.trimmed().isEmpty())
            unnamed << object->objectName();
    }
    for (int i = 0; i < iface->childCount(); ++i)
        Walk(iface->child(i), found, unnamed, depth + 1);
}

}  // namespace

class AccessibleTest : public QObject {
    Q_OBJECT

private slots:
    void everyInputResultAndKeyIsNamed()
    {
        auto w = harness::OpenWindow();
        QHash<QString, Found> found;
        QStringList unnamed;
        Walk(QAccessible::queryAccessibleInterface(w.get()), found, unnamed);
        // Windows of their own (the crosstab's table) are trees of their own.
        for (QWidget* window : w->findChildren<QWidget*>())
            if (window->isWindow() && !window->objectName().isEmpty())
                Walk(QAccessible::queryAccessibleInterface(window), found, unnamed);
        QVERIFY2(unnamed.isEmpty(), qPrintable("unnamed: " + unnamed.join(", ")));

        // The walk reached every page: all edits, text boxes and keys.
        QStringList missed;
        // The opposite direction to the walk: starting from the widgets finds a control that the
        // tree leaves out altogether, which the unnamed list cannot show.
        for (QWidget* control : w->findChildren<QWidget*>()) {
            const bool wanted = qobject_cast<QLineEdit*>(control) || control->inherits("QPlainTextEdit")
                                || control->inherits("DataListEdit") || control->inherits("QComboBox")
                                || control->inherits("QAbstractButton") || control->inherits("QTableView")
                                || qobject_cast<ImageControl*>(control);
            // Names starting with qt_ belong to parts Qt creates inside its own widgets, and a
            // widget without a name could not be looked up in the hash.
            if (wanted && !control->objectName().isEmpty() && !control->objectName().startsWith("qt_")
                && !found.contains(control->objectName()))
                missed << control->objectName();
        }
        QVERIFY2(missed.isEmpty(), qPrintable("not in the tree: " + missed.join(", ")));
        // Guards the loop above against passing merely because few controls were there to check.
        QCOMPARE(w->findChildren<QLineEdit*>().size() >= 96, true);
    }

    // Each row pairs a control's object name with the exact text expected for it, colon included
    // where there is one.
    void namesComeFromTheLabels_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::newRow("result") << "editMean"
                                << "Mean:";
        // The expected name is one line, with a space where the label breaks.
        QTest::newRow("two-line label") << "editSkewnessStdErr"
                                        << "Skewness standard error:";
        QTest::newRow("precision") << "PrecisionComboBox"
                                   << "Precision";
        QTest::newRow("input") << "EditN1F5"
                               << "Sample size #1 (n1)";
        QTest::newRow("z score") << "EditZScoreF4"
                                 << "z score";
        QTest::newRow("grid of levels") << "EditOneTailConfF6"
                                        << "Confidence level, one tail";
        // Here the digits in the object name run the other way round from the text: in _10 the 1
        // is sample 2's code and the 0 is sample 1's.
        QTest::newRow("matched table") << "EditSample_10"
                                       << "Sample 1 code 0, sample 2 code 1";
        QTest::newRow("sample size needed") << "EditSampleSizeNeeded"
                                            << "Sample size needed (n)";
        QTest::newRow("data list") << "Memo1"
                                   << "Data values";
        QTest::newRow("display") << "editDisplay"
                                 << "Calculator display";
        QTest::newRow("radio") << "Rb95_2"
                               << "95%";
        QTest::newRow("key") << "ImageSqrt"
                             << "Square root";
    }
    void namesComeFromTheLabels()
    {
        QFETCH(QString, control);
        QFETCH(QString, name);
        auto w = harness::OpenWindow();
        QWidget* widget = harness::Find<QWidget>(w.get(), control);
        QVERIFY(widget);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        // Qt 6.4 names a combo box by its present choice; its label comes
        // as the labelled-by relation, which screen readers announce.
        if (iface->role() == QAccessible::ComboBox) {
            // Any one matching label is enough. The return below then skips the comparison of the
            // name itself, which for a combo box would be the current choice.
            QStringList labels;
            for (const auto& [related, relation] : iface->relations(QAccessible::Label))
                labels << related->text(QAccessible::Name);
            QVERIFY2(labels.contains(name), qPrintable(labels.join(", ")));
            return;
        }
        QCOMPARE(iface->text(QAccessible::Name), name);
    }

    // Tells keys from other pictures by the picture's name, then presses some keys using only
    // their accessible action.
    void keysArePressableButtonsAndFormulasDescribed()
    {
        auto w = harness::OpenWindow();
        for (ImageControl* picture : w->findChildren<ImageControl*>()) {
            QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(picture);
            QVERIFY2(!iface->text(QAccessible::Name).isEmpty(), qPrintable(picture->objectName()));
            QVERIFY2(!iface->text(QAccessible::Description).isEmpty(), qPrintable(picture->objectName()));
            // A key must report the button role and the press action as its sole action; any other
            // picture must stay a graphic.
            if (picture->picture().contains("calc-")) {
                QCOMPARE(iface->role(), QAccessible::Button);
                // Stops the test here on null, since the next line dereferences the action
                // interface.
                QVERIFY(iface->actionInterface());
                QCOMPARE(iface->actionInterface()->actionNames(),
                         QStringList{QAccessibleActionInterface::pressAction()});
            } else {
                QCOMPARE(iface->role(), QAccessible::Graphic);
            }
        }
        // Beyond not being empty, this description must spell out a symbol of the formula.
        QVERIFY(QAccessible::queryAccessibleInterface(harness::Find<ImageControl>(w.get(), "Image4"))
                    ->text(QAccessible::Description)
                    .contains("p11"));

        // Pressing keys through the interface works the calculator.
        harness::Reveal(harness::Find<QWidget>(w.get(), "Panel1"));
        // The presses run in list order and the test sends no mouse event, so the display changes
        // only if the action itself works the key.
        for (const char* key : {"Image16", "ImageAdd", "Image8", "ImageEquals"})
            QAccessible::queryAccessibleInterface(harness::Find<QWidget>(w.get(), key))
                ->actionInterface()
                ->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(harness::TextOf(harness::Find<QLineEdit>(w.get(), "editDisplay")), "8");
    }
};

QTEST_MAIN(AccessibleTest)
#include "tst_accessible.moc"
