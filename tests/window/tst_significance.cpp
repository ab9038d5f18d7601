// The seven significance tests through the real window: typed key by key,
// each page shows all of its results or none, recomputes on every change,
// warns about percentages above 100 on F1 and F2, and leaves the other
// pages alone.
#include "Harness.h"
#include "significance_pages.h"

#include <QLineEdit>

using harness::OpenWindow;

namespace {

// QVERIFY cannot be used here: it returns without a value, and this function must return a field.
// A wrong name therefore ends the whole program through qFatal, and callers may use the result
// without a null check.
QLineEdit* Edit(QWidget* root, const QString& name)
{
    auto* edit = harness::Find<QLineEdit>(root, name);
    if (!edit)
        qFatal("no line edit %s", qPrintable(name));
    return edit;
}

// The texts come in the order of the names, so a whole page is compared with one QCOMPARE against
// a list written in the order of its outputs.
QStringList Texts(QWidget* root, const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names)
        texts << Edit(root, name)->text();
    return texts;
}

// What Texts returns for a page that shows nothing: as many empty strings as the page has outputs,
// not an empty list.
QStringList Empty(qsizetype count)
{
    return QStringList(count, QString());
}

// The outputs of every page but one.
QStringList OtherOutputs(const QString& id)
{
    QStringList names;
    for (const SignificancePage& page : SignificancePages())
        if (page.id != id)
            names += page.outputs;
    return names;
}

// Notes what a field holds each time a message box appears.
class FieldAtBox : public QObject {
public:
    // Installed on the application, the filter sees the events of every widget, so it catches
    // boxes created later without knowing them. The field is not owned and must outlive this
    // object; the test declares the window first, so the filter is destroyed before it.
    explicit FieldAtBox(QLineEdit* field) : m_field(field) { qApp->installEventFilter(this); }
    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The filter runs before the box handles its own Show event, so the text noted is what the
        // field held at the moment the box came up.
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched))
            seen << m_field->text();
        // Returning false passes the event on; true would swallow it and disturb the box.
        return false;
    }

private:
    QLineEdit* m_field;
};

}  // namespace

// Slots ending in "_data" supply the rows for the slot of the same name. Each row opens its own
// window, so no typed value reaches the next row.
class SignificanceWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The values stand in the order of the page's inputs and the results in the order of its
    // outputs, also where the fields are filled backwards. Rows without results are inputs for
    // which the statistic does not exist or the page declines to show it.
    void typedExamplesShowTheirResults_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<bool>("backwards");  // fill the fields from the last to the first
        QTest::addColumn<QStringList>("shown");  // empty: nothing shown
        // Shared by the rows whose z is exactly 2. After z, the second and third texts add up to
        // 1, and so do the fourth and fifth.
        const QStringList two{"2.000", "0.045", "0.955", "0.023", "0.977"};
        // z is the difference over its standard error, both percentages coming from one sample:
        // 0.10 / sqrt((0.40 + 0.30 - 0.10 * 0.10) / 200) = 1.703.
        QTest::newRow("F1") << "F1" << QStringList{"40", "30", "200"} << false
                            << QStringList{"1.703", "0.089", "0.911", "0.044", "0.956"};
        QTest::newRow("F1 sum above 100") << "F1" << QStringList{"70", "60", "100"} << true
                                          << QStringList{"0.880", "0.379", "0.621", "0.189", "0.811"};
        // Here the variance is (1 + 0 - 1 * 1) / 50 = 0, so there is no z to show.
        QTest::newRow("F1 100 and 0") << "F1" << QStringList{"100", "0", "50"} << false << QStringList{};
        // Each sample has its own variance, not a pooled one: 0.10 / sqrt(0.25 / 100 + 0.24 / 100)
        // = 1.429.
        QTest::newRow("F2") << "F2" << QStringList{"50", "40", "100", "100"} << false
                            << QStringList{"1.429", "0.153", "0.847", "0.077", "0.923"};
        // A negative percentage is computed like any other: the variances are -0.0525 / 100 and
        // 0.25 / 100, their sum is still positive, and z is -0.55 / 0.0444 = -12.376.
        QTest::newRow("F2 negative percent") << "F2" << QStringList{"-5", "50", "100", "100"} << true
                                             << QStringList{"-12.376", "0.000", "1.000", "0.000", "1.000"};
        QTest::newRow("F3") << "F3" << QStringList{"55", "50", "400"} << false << two;
        QTest::newRow("F3 below") << "F3" << QStringList{"45", "50", "400"} << false
                                  << QStringList{"-2.000", "0.045", "0.955", "0.023", "0.977"};
        // The standard error comes from the theoretical percentage alone, so an observed 120 still
        // gives 0.70 / 0.05 = 14. In the next row the theoretical value is 120, which makes 1.2 *
        // (1 - 1.2) negative, and no root exists.
        QTest::newRow("F3 observed above 100") << "F3" << QStringList{"120", "50", "100"} << true
                                               << QStringList{"14.000", "0.000", "1.000", "0.000", "1.000"};
        QTest::newRow("F3 theoretical 120") << "F3" << QStringList{"55", "120", "100"} << false << QStringList{};
        // The two percentages are (30 + 20) / 100 and (30 + 10) / 100, and the correlation is (30
        // * 40 - 10 * 20) / sqrt(40 * 60 * 50 * 50) = 0.408. It lowers the variance of the
        // difference to 0.0029, so z is 0.10 / 0.05385 = 1.857.
        QTest::newRow("F4") << "F4" << QStringList{"30", "10", "20", "40"} << false
                            << QStringList{"50.0%", "40.0%", "100",   "0.408", "1.857",
                                           "0.063", "0.937", "0.032", "0.968"};
        QTest::newRow("F4 second") << "F4" << QStringList{"40", "5", "15", "40"} << true
                                   << QStringList{"55.0%", "45.0%", "100",   "0.616", "2.294",
                                                  "0.022", "0.978", "0.011", "0.989"};
        // Counts keep their fraction in the calculation: 20.4 / 40.4 is 50.5 %, where rounded
        // counts would give 50.0 %. Only the displayed total, 40.4, is shown as 40.
        QTest::newRow("F4 fractional counts")
            << "F4" << QStringList{"10.4", "10", "10", "10"} << false
            << QStringList{"50.5%", "50.5%", "40", "0.010", "0.000", "1.000", "0.000", "0.500", "0.500"};
        // A count of 0 in the third field leaves the page empty, although the four counts still
        // add up to 80.
        QTest::newRow("F4 empty cell") << "F4" << QStringList{"30", "10", "0", "40"} << false << QStringList{};
        QTest::newRow("F5") << "F5" << QStringList{"10", "2", "50", "9", "2", "50"} << false
                            << QStringList{"2.500", "0.012", "0.988", "0.006", "0.994"};
        // The deviation is squared, so -2 acts as 2, and only the swapped averages turn z
        // negative. On F6 the deviation is a plain divisor, so its sign does reach z.
        QTest::newRow("F5 swapped") << "F5" << QStringList{"9", "-2", "50", "10", "2", "50"} << true
                                    << QStringList{"-2.500", "0.012", "0.988", "0.006", "0.994"};
        QTest::newRow("F6") << "F6" << QStringList{"105", "100", "15", "36"} << false << two;
        QTest::newRow("F6 negative deviation") << "F6" << QStringList{"105", "100", "-15", "36"} << true
                                               << QStringList{"-2.000", "0.045", "0.955", "0.023", "0.977"};
        // The correlation reduces the variance: (4 + 4 - 2 * 0.5 * 2 * 2) / 16 = 0.25, so z is 1 /
        // 0.5 = 2. With r at 1 the variance is 0 and nothing is shown.
        QTest::newRow("F7 r 0.5") << "F7" << QStringList{"10", "2", "9", "2", "0.5", "16"} << false << two;
        QTest::newRow("F7 r 0") << "F7" << QStringList{"10", "2", "9", "2", "0", "16"} << true
                                << QStringList{"1.414", "0.157", "0.843", "0.079", "0.921"};
        QTest::newRow("F7 r -0.5") << "F7" << QStringList{"10", "2", "9", "2", "-0.5", "16"} << false
                                   << QStringList{"1.155", "0.248", "0.752", "0.124", "0.876"};
        QTest::newRow("F7 r 1") << "F7" << QStringList{"10", "2", "9", "2", "1", "16"} << false << QStringList{};
    }
    void typedExamplesShowTheirResults()
    {
        QFETCH(QString, page);
        QFETCH(QStringList, values);
        QFETCH(bool, backwards);
        QFETCH(QStringList, shown);
        const SignificancePage& p = SignificancePageById(page);
        // Checked before the loops index the inputs and values side by side.
        QCOMPARE(values.size(), p.inputs.size());
        const QStringList expected = shown.isEmpty() ? Empty(p.outputs.size()) : shown;
        QCOMPARE(expected.size(), p.outputs.size());
        auto w = OpenWindow({"2"});

        // With three fields the backward order is 2, 1, 0. The results are checked before each
        // field is typed, so the first check sees the untouched page and the last one sees a
        // single field missing.
        for (qsizetype k = 0; k < values.size(); ++k) {
            const qsizetype i = backwards ? values.size() - 1 - k : k;
            // Nothing shows while a field is still empty.
            QCOMPARE(Texts(w.get(), p.outputs), Empty(p.outputs.size()));
            harness::Type(Edit(w.get(), p.inputs[i]), values[i]);
        }
        QCOMPARE(Texts(w.get(), p.outputs), expected);
        QCOMPARE(Texts(w.get(), OtherOutputs(page)), Empty(OtherOutputs(page).size()));
        QVERIFY(harness::TakeBoxes().isEmpty());
        if (shown.isEmpty())
            return;

        // Emptying any input empties every result; typing it back shows
        // them again. A letter or a second point does the same.
        for (qsizetype i = 0; i < p.inputs.size(); ++i) {
            QLineEdit* input = Edit(w.get(), p.inputs[i]);
            harness::Clear(input);
            QCOMPARE(Texts(w.get(), p.outputs), Empty(p.outputs.size()));
            harness::Type(input, values[i]);
            QCOMPARE(Texts(w.get(), p.outputs), expected);
        }
        QLineEdit* first = Edit(w.get(), p.inputs.first());
        // "e5" matters because a plain number parser would read "40e5" as a number; the page must
        // not. A single point could still belong to a number, hence two.
        for (const QString& spoiler : {QStringLiteral("a"), QStringLiteral(".."), QStringLiteral("e5")}) {
            harness::Type(first, spoiler);
            QCOMPARE(Texts(w.get(), p.outputs), Empty(p.outputs.size()));
            // One Backspace for each character restores the first value, so every spoiler starts
            // from a page that shows its results.
            for (qsizetype n = 0; n < spoiler.size(); ++n)
                QTest::keyClick(first, Qt::Key_Backspace);
            QCOMPARE(Texts(w.get(), p.outputs), expected);
        }
        harness::Clear(first);
        // A field that holds only blanks counts as empty.
        harness::Type(first, "  ");
        QCOMPARE(Texts(w.get(), p.outputs), Empty(p.outputs.size()));
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // Each input recomputes its own page only: with every page showing
    // results, clearing an input of one page empties that page and no other.
    void changingOnePageLeavesTheOthersAlone()
    {
        // Every set of values gives results on its page; a set that gave none would fail the check
        // after the filling loop.
        const QMap<QString, QStringList> values{{"F1", {"40", "30", "200"}},
                                                {"F2", {"50", "40", "100", "100"}},
                                                {"F3", {"55", "50", "400"}},
                                                {"F4", {"30", "10", "20", "40"}},
                                                {"F5", {"10", "2", "50", "9", "2", "50"}},
                                                {"F6", {"105", "100", "15", "36"}},
                                                {"F7", {"10", "2", "9", "2", "0.5", "16"}}};
        auto w = OpenWindow({"2"});
        QMap<QString, QStringList> shown;
        for (const SignificancePage& p : SignificancePages()) {
            for (qsizetype i = 0; i < p.inputs.size(); ++i)
                harness::Type(Edit(w.get(), p.inputs[i]), values[p.id][i]);
            shown[p.id] = Texts(w.get(), p.outputs);
            // Without this, a page that never showed anything would pass the comparisons below by
            // matching empty with empty.
            QVERIFY2(!shown[p.id].first().isEmpty(), qPrintable(p.id));
        }
        // Each of the 30 inputs is cleared in turn and all seven pages are compared after each
        // one.
        for (const SignificancePage& p : SignificancePages()) {
            for (const QString& input : p.inputs) {
                harness::Clear(Edit(w.get(), input));
                for (const SignificancePage& other : SignificancePages()) {
                    const QStringList expected = other.id == p.id ? Empty(p.outputs.size()) : shown[other.id];
                    QVERIFY2(Texts(w.get(), other.outputs) == expected,
                             qPrintable(input + " changed the results of " + other.id));
                }
                // The value goes back in before the next input is cleared, so exactly one field is
                // empty at any comparison.
                harness::Type(Edit(w.get(), input), values[p.id][p.inputs.indexOf(input)]);
                QCOMPARE(Texts(w.get(), p.outputs), shown[p.id]);
            }
        }
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void percentAbove100IsReportedAtEachChange_data()
    {
        // Steps are "field=keys"; "field=<" is one Backspace.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("boxes");  // the texts shown, in order
        QTest::addColumn<QStringList>("shownAfter");  // z at the end, "" for none
        const QString p1 = QStringLiteral("The value for Percent #1 cannot exceed 100.");
        const QString p2 = QStringLiteral("The value for Percent #2 cannot exceed 100.");
        QTest::newRow("F1 not before the size is typed")
            << QStringList{"EditP1F1=150", "EditP2F1=30"} << QStringList{} << QStringList{""};
        // The percentage is looked at before the size: a size of 0 can give no result, yet the box
        // still comes up.
        QTest::newRow("F1 as soon as a size is typed, even 0")
            << QStringList{"EditP1F1=150", "EditP2F1=30", "EditNF1=0"} << QStringList{p1} << QStringList{""};
        // "200" is three keys, so the page recomputes at 2, 20 and 200 and reports each time.
        QTest::newRow("F1 once per change")
            << QStringList{"EditP1F1=150", "EditP2F1=30", "EditNF1=200"} << QStringList{p1, p1, p1} << QStringList{""};
        QTest::newRow("F1 exactly 100 is allowed")
            << QStringList{"EditP1F1=100", "EditP2F1=100", "EditNF1=50"} << QStringList{} << QStringList{"0.000"};
        // Typing 300 passes through 3 and 30, which are allowed, so one box appears at the last
        // key. Backspace leaves 30, and the results of 40, 30 and 200 come back.
        QTest::newRow("F1 percent 2, then corrected")
            << QStringList{"EditNF1=200", "EditP1F1=40", "EditP2F1=300", "EditP2F1=<"} << QStringList{p2}
            << QStringList{"1.703"};
        QTest::newRow("F1 both above: percent 1 only")
            << QStringList{"EditP1F1=101", "EditP2F1=102", "EditNF1=5"} << QStringList{p1} << QStringList{""};
        // The 0 is added to the 40 already there and makes it 400.
        QTest::newRow("F1 shown results go when percent 1 passes 100")
            << QStringList{"EditP1F1=40", "EditP2F1=30", "EditNF1=200", "EditP1F1=0"} << QStringList{p1}
            << QStringList{""};
        QTest::newRow("F2 at each key of the last size")
            << QStringList{"EditP1F2=200", "EditP2F2=50", "EditN1F2=100", "EditN2F2=100"} << QStringList{p1, p1, p1}
            << QStringList{""};
        QTest::newRow("F2 percent 2 before a zero size")
            << QStringList{"EditP1F2=50", "EditP2F2=100.5", "EditN1F2=0", "EditN2F2=1"} << QStringList{p2}
            << QStringList{""};
        QTest::newRow("F2 percent 2 typed last")
            << QStringList{"EditP1F2=50", "EditN1F2=100", "EditN2F2=100", "EditP2F2=400"} << QStringList{p2}
            << QStringList{""};
        QTest::newRow("F3 never reports") << QStringList{"EditObservedpF3=150", "EditTheoreticalPF3=200", "EditNF3=100"}
                                          << QStringList{} << QStringList{""};
    }
    void percentAbove100IsReportedAtEachChange()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, boxes);
        QFETCH(QStringList, shownAfter);
        auto w = OpenWindow({"2"});
        // The page's id is the last two characters of the first field's name: "EditP1F1=150" gives
        // "F1". All steps of a row must therefore stay on one page.
        const QString page = steps.first().section('=', 0, 0).right(2);
        // The results are emptied before the box shows, not after.
        FieldAtBox zAtBox(Edit(w.get(), "EditZScore" + page));
        for (const QString& step : steps) {
            const QString field = step.section('=', 0, 0);
            const QString keys = step.section('=', 1);
            if (keys == QLatin1String("<"))
                QTest::keyClick(Edit(w.get(), field), Qt::Key_Backspace);
            else
                harness::Type(Edit(w.get(), field), keys);
        }
        const QList<harness::BoxRecord> taken = harness::TakeBoxes();
        QStringList texts;
        for (const harness::BoxRecord& box : taken) {
            texts << box.text;
            QCOMPARE(box.caption, QStringLiteral("Error"));
            QCOMPARE(box.icon, QMessageBox::NoIcon);
            QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }
        QCOMPARE(texts, boxes);
        // One entry for each box, and each must be empty: no old z may stand behind the message.
        QCOMPARE(zAtBox.seen, Empty(boxes.size()));
        QCOMPARE(Edit(w.get(), "EditZScore" + page)->text(), shownAfter.first());
        // The rows use F1 to F3, which have five outputs each; a row for F4 would need its own
        // count.
        if (shownAfter.first().isEmpty())
            QCOMPARE(Texts(w.get(), SignificancePageById(page).outputs), Empty(5));
    }
};

QTEST_MAIN(SignificanceWindowTest)
#include "tst_significance.moc"
