// The statistics and frequency tab driven as a user would: typing and
// pasting into the data list, choosing the precision, copying reports,
// sorting; checked through the fields, the grid, the clipboard and the
// message boxes.
#include "Harness.h"

#include "datalist/DataListEdit.h"
#include "stats/HtmlTable.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>

using harness::Field;
using harness::kInvalidValuesMessage;
using harness::kStatisticsFields;
using harness::Memo;
using harness::OpenWindow;
using harness::TextOf;

namespace {

// Reads the result fields in the order of kStatisticsFields, which the expected lists below rely
// on: index 0 is the sum, 1 the number of items, 2 the distinct values, 3 the mean, and so on to
// the kurtosis standard error at 15. Reordering that list means reordering each expected row.
QStringList Fields(QWidget* w)
{
    QStringList texts;
    for (const QString& name : kStatisticsFields)
        texts << Field(w, name);
    return texts;
}

// Works by keyboard: Home goes to the first entry, then one Down for each step. This lands on the
// wanted precision because entry i reads i, which startsEmpty checks. The range is 0 to 8; a
// larger number would just stop at the last entry.
void SelectPrecision(QWidget* w, int precision)
{
    auto* combo = harness::Find<QComboBox>(w, "PrecisionComboBox");
    harness::Reveal(combo);
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < precision; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
}

// The grid as the user sees it: row 0 is the header.
QList<QStringList> Grid(QWidget* w)
{
    // Reads the model, not the painted cells, so the texts keep their padding blanks.
    auto* model = harness::Find<QTableView>(w, "StringGrid1")->model();
    QList<QStringList> rows;
    QStringList header;
    for (int c = 0; c < model->columnCount(); ++c)
        header << model->headerData(c, Qt::Horizontal).toString();
    // With the header in front, model row r is found at index r + 1 of the result.
    rows << header;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->data(model->index(r, c)).toString();
        rows << row;
    }
    return rows;
}

// Returns the data lines of a reference set, or an empty list if it cannot be opened; the caller
// has to check for that, as nothing is reported here.
QStringList ReferenceValues(const QString& name)
{
    QFile file(QStringLiteral(PQT_TEST_DATA "/nist/") + name + ".dat");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    // The data begin below the first line that starts with five dashes. A pattern passed to
    // indexOf must match the whole line, hence the trailing ".*". Without such a line the result
    // is -1 + 1 = 0, and the heading text would be returned as values.
    const qsizetype start = lines.indexOf(QRegularExpression("^-----.*")) + 1;
    QStringList values = lines.mid(start);
    // Drops the empty string that split leaves after a final line break, so that the size of the
    // list is the number of values the window should count.
    values.removeAll(QString());
    return values;
}

// Records, the moment a message box appears, what the window then shows.
class BoxWitness : public QObject {
public:
    // A filter on the application object sees events bound for any widget, so it catches a message
    // box that the test has no pointer to. Create the witness before the edit that is expected to
    // raise the box.
    BoxWitness(QWidget* window) : m_window(window) { qApp->installEventFilter(this); }
    ~BoxWitness() override { qApp->removeEventFilter(this); }
    // One entry per box shown, in step with each other; itemCounts holds "items|sum", so "|" means
    // both fields were blank.
    QStringList memoTexts, itemCounts;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Show is delivered while the box is opening, before it is answered, so the texts read
        // here are what a user would see behind it.
        if (event->type() == QEvent::Show && qobject_cast<QMessageBox*>(watched)) {
            memoTexts << TextOf(Memo(m_window));
            itemCounts << Field(m_window, "editNumberOfItems") + "|" + Field(m_window, "editSum");
        }
        // False lets the event travel on; true would swallow it and the box would not get its Show
        // event.
        return false;
    }

private:
    // Not owned. The window has to outlive the witness, which holds when the witness is declared
    // after it in the same scope.
    QWidget* m_window;
};

}  // namespace

// Each slot opens its own window, edits the data list through the harness, and then reads back
// what the window made of it. An edit passes through validation, which marks bad lines with "* "
// and raises one box, and then through the calculation that fills the fields and the grid.
// TakeBoxes empties the record of boxes as it returns it, so a test takes the expected ones first
// and can then require that no further box came.
class StatisticsTest : public QObject {
    Q_OBJECT

private slots:
    void controlsPlacedAlignedAndReadOnly_data()
    {
        QTest::addColumn<QString>("name");
        const char* const names[] = {
            "Memo1",
            "btnSort",
            "editSum",
            "LblSum",
            "editNumberOfItems",
            "LblNoOfItems",
            "editMean",
            "LblMean",
            "editStandardDeviation",
            "LblStdDev",
            "editStandardError",
            "LblStdErr",
            "edit1stQuartile",
            "Lbl1stQuartile",
            "editMedian",
            "LblMedian",
            "edit3rdQuartile",
            "Lbl3rdQuartile",
            "editNumberOfValues",
            "LblNoOfDistinctValues",
            "editMinimum",
            "LblMinimum",
            "editMaximum",
            "LblMaximum",
            "editMode",
            "LblMode",
            "editSkewness",
            "LblSkewness",
            "editSkewnessStdErr",
            "LblSkewnessStdErr",
            "editKurtosis",
            "LblKurtosis",
            "editKurtosisStdErr",
            "LblKurtosisStdErr",
            "Label110",
            "PrecisionComboBox",
            "btnCopyResultsToClipboard",
            "StringGrid1",
            "BtnCopyFreqToClip",
        };
        for (const char* name : names)
            QTest::newRow(name) << QString(name);
    }
    // Runs once per name, and the casts pick the extra checks that suit the kind of control;
    // buttons, the list and the grid are checked for place alone.
    void controlsPlacedAlignedAndReadOnly()
    {
        QFETCH(QString, name);
        auto w = OpenWindow();
        if (!harness::CheckPlace(w.get(), name))
            return;
        QWidget* control = harness::Find<QWidget>(w.get(), name);
        if (auto* edit = qobject_cast<QLineEdit*>(control)) {
            QVERIFY(edit->isReadOnly());
            QVERIFY(edit->alignment() & Qt::AlignRight);
            // The background equals the button colour, so a result field does not look like one
            // that takes input.
            QCOMPARE(edit->palette().color(QPalette::Base), edit->palette().color(QPalette::Button));
        }
        if (auto* label = qobject_cast<QLabel*>(control)) {
            // Captions stand to the left of their fields and are aligned towards them; Label110 is
            // the one exception.
            QCOMPARE(bool(label->alignment() & Qt::AlignRight), name != "Label110");
            // The two-line captions wrap; the others keep to one line.
            QCOMPARE(label->wordWrap(), label->height() == 32);
        }
    }

    void startsEmpty()
    {
        auto w = OpenWindow();
        // Sixteen blanks, the count included: a list that has not been edited shows no "0", unlike
        // one that was emptied, see countFollowsTyping.
        QCOMPARE(Fields(w.get()), QStringList(16, QString()));
        QVERIFY(!harness::Find<QPushButton>(w.get(), "btnSort")->isEnabled());
        QVERIFY(!harness::Find<QPushButton>(w.get(), "btnCopyResultsToClipboard")->isEnabled());
        auto* combo = harness::Find<QComboBox>(w.get(), "PrecisionComboBox");
        QCOMPARE(combo->count(), 9);
        // Entry text equals entry index, which SelectPrecision depends on when it counts key
        // presses.
        for (int i = 0; i < 9; ++i)
            QCOMPARE(combo->itemText(i), QString::number(i));
        QVERIFY(!combo->isEditable());
        QCOMPARE(combo->maxVisibleItems(), 9);
        // Before any input the grid has four columns with blank headings and one blank row, rather
        // than no rows.
        QCOMPARE(Grid(w.get()), (QList<QStringList>{{"", "", "", ""}, {"", "", "", ""}}));
        auto* grid = harness::Find<QTableView>(w.get(), "StringGrid1");
        for (int c = 0; c < 4; ++c)
            QCOMPARE(grid->columnWidth(c), (QList<int>{101, 96, 86, 212}[c]));
        QVERIFY(grid->verticalHeader()->isHidden());
        // Copying from the blank grid must leave the clipboard without text, not with a bare
        // heading line.
        harness::Click(harness::Find<QPushButton>(w.get(), "BtnCopyFreqToClip"));
        QCOMPARE(QApplication::clipboard()->text(), QString());
        // No wrapping: a line wider than the list stays one row.
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, QString(200, u'1'));
        // Position 200 is behind the last digit and 0 is before the first, so equal tops mean a
        // single row. The next check makes sure the two positions really lie apart, since equal
        // rectangles would pass this one as well.
        QCOMPARE(memo->CursorRectAt(200).top(), memo->CursorRectAt(0).top());
        QVERIFY(memo->CursorRectAt(200).left() > memo->viewport()->width() / 2);
    }

    void countFollowsTyping()
    {
        auto w = OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Type(memo, "12");
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "1");
        // The line break opens an empty last line, which must not count as an item.
        harness::Type(memo, "\n");
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "1");
        harness::Type(memo, "7");
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "2");
        QCOMPARE(TextOf(memo), "12\n7");
        // A blank line vanishes the moment it is made; blanks around a value stay.
        harness::Type(memo, "\n ");
        QCOMPARE(TextOf(memo), "12\n7\n");
        // The blanks ahead of the 3 stand on a line that is still blank and vanish with it, while
        // those after the 3 belong to a value and stay. The sum is then 12 + 7 + 3 = 22.
        harness::Type(memo, "  3  ");
        QCOMPARE(TextOf(memo), "12\n7\n3  ");
        QCOMPARE(Field(w.get(), "editSum"), "22");
        // Deleting every value leaves only the count.
        harness::Clear(memo);
        QStringList onlyCount(16);
        // Index 1 is the number of items, the one field that shows a value for an emptied list.
        onlyCount[1] = "0";
        QCOMPARE(Fields(w.get()), onlyCount);
        QVERIFY(!harness::Find<QPushButton>(w.get(), "btnSort")->isEnabled());
        QVERIFY(!harness::Find<QPushButton>(w.get(), "btnCopyResultsToClipboard")->isEnabled());
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // The same list at several precisions shows which fields follow the setting. Standard
    // deviation, skewness and their errors are padded to the precision; the mean is rounded but
    // not padded, and quartiles, extremes and mode ignore it.
    void fieldsOfExampleLists_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<int>("precision");
        QTest::addColumn<QStringList>("fields");
        // Worked through: the squared deviations from 2.4 add up to 5.2, and 5.2 / 4 = 1.3, whose
        // root is 1.140. Divided by the root of 5 that gives 0.510. The divisor is n - 1, not n.
        QTest::newRow("small p3") << "1\n2\n2\n3\n4" << 3
                                  << QStringList{"12", "5", "4", "2.4", "1.140", "0.510", "2",      "2",
                                                 "3",  "1", "4", "2",   "0.405", "0.913", "-0.178", "2.000"};
        // Precision 0 rounds the kurtosis of -0.178 to "-0": the sign is kept, and the expected
        // text says so on purpose.
        QTest::newRow("small p0") << "1\n2\n2\n3\n4" << 0 << QStringList{"12", "5", "4", "2", "1", "1", "2",  "2",
                                                                         "3",  "1", "4", "2", "0", "1", "-0", "2"};
        QTest::newRow("small p8") << "1\n2\n2\n3\n4" << 8
                                  << QStringList{"12",         "5",          "4",           "2.4",
                                                 "1.14017543", "0.50990195", "2",           "2",
                                                 "3",          "1",          "4",           "2",
                                                 "0.40479601", "0.91287093", "-0.17751479", "2.00000000"};
        // A whole mean still shows one decimal, "4.0", and the mode is "None" because no value
        // occurs twice.
        QTest::newRow("one to seven") << "1\n2\n3\n4\n5\n6\n7" << 3
                                      << QStringList{"28",  "7", "7", "4.0",  "2.160", "0.816", "1.5",    "4",
                                                     "5.5", "1", "7", "None", "0.000", "0.794", "-1.200", "1.587"};
        // Sorted, the list is 2 4 8 8 15 16 23 42. The first quartile is (4 + 8) / 2 = 6, the
        // median (8 + 15) / 2 = 11.5 and the third quartile (16 + 23) / 2 = 19.5.
        QTest::newRow("eight p8") << "4\n8\n15\n16\n23\n42\n8\n2" << 8
                                  << QStringList{"118",         "8",          "7",          "14.75",
                                                 "12.99175563", "4.59327925", "6",          "11.5",
                                                 "19.5",        "2",          "42",         "8",
                                                 "1.46523470",  "0.75210143", "2.32053382", "1.48088048"};
        // With one value there is no n - 1 to divide by, so deviation and error read "None",
        // whereas the shape figures read zero. The mode is the value itself.
        QTest::newRow("single") << "7" << 3 << QStringList{"7", "1", "1", "7.0", "None",  "None",  "7",     "7",
                                                           "7", "7", "7", "7",   "0.000", "0.000", "0.000", "0.000"};
        // Without spread, deviation and skewness are zero, but the standard errors of the shape
        // figures depend on the count alone: 0.913 and 2.000, as for the other five-value list at
        // precision 3.
        QTest::newRow("constant") << "5\n5\n5\n5\n5" << 3
                                  << QStringList{"25", "5", "1", "5.0", "0.000", "0.000", "5",     "5",
                                                 "5",  "5", "5", "5",   "0.000", "0.913", "0.000", "2.000"};
        // A lone "-" is a valid line worth zero. It counts as the third item, pulls the mean to 30
        // / 3 = 10, and appears as typed in the minimum field.
        QTest::newRow("lone minus") << "10\n-\n20" << 3
                                    << QStringList{"30", "3", "3",  "10.0", "10.000", "5.774", "5",     "10",
                                                   "15", "-", "20", "None", "0.000",  "1.225", "0.000", "0.000"};
        // Minimum and maximum show the user's own spelling, here that of the first of two equal
        // values: "1.50" and "3". Distinct values are compared as numbers, which leaves 2, and
        // since both occur twice there is no mode. The quartiles stay at 1.5 and 2.25 even with
        // precision 0.
        QTest::newRow("typed extremes") << "1.50\n3\n1.5\n+3" << 0
                                        << QStringList{"9", "4",    "2", "2",    "1", "0", "1.5", "2.25",
                                                       "3", "1.50", "3", "None", "0", "1", "-6",  "3"};
    }
    void fieldsOfExampleLists()
    {
        QFETCH(QString, list);
        QFETCH(int, precision);
        QFETCH(QStringList, fields);
        auto w = OpenWindow();
        // The precision is set before the paste, so this covers results calculated under it;
        // precisionReformatsWithoutClearing covers a change afterwards.
        SelectPrecision(w.get(), precision);
        QCOMPARE(TextOf(harness::Find<QComboBox>(w.get(), "PrecisionComboBox")), QString::number(precision));
        harness::Paste(Memo(w.get()), list);
        QCOMPARE(Fields(w.get()), fields);
        QVERIFY(harness::Find<QPushButton>(w.get(), "btnCopyResultsToClipboard")->isEnabled());
        // fields[1] is the number of items, and one value leaves nothing to sort.
        QCOMPARE(harness::Find<QPushButton>(w.get(), "btnSort")->isEnabled(), fields[1] != "1");
    }

    void precisionReformatsWithoutClearing()
    {
        auto w = OpenWindow();
        harness::Paste(Memo(w.get()), "2.5\n3");
        QCOMPARE(Field(w.get(), "editMean"), "2.75");
        SelectPrecision(w.get(), 0);
        QCOMPARE(Field(w.get(), "editMean"), "3");
        QCOMPARE(Field(w.get(), "editStandardDeviation"), "0");
        // Going from 0 back to 8 brings 2.75 and 0.35355339 back, so the fields must be formatted
        // from unrounded results, not from the text shown before.
        SelectPrecision(w.get(), 8);
        QCOMPARE(Field(w.get(), "editStandardDeviation"), "0.35355339");
        QCOMPARE(Field(w.get(), "editMean"), "2.75");
    }

    // Pins the plain text exactly: caption, colon, tab, value, and a line break after the last
    // line too.
    void statisticsReportByteForByte()
    {
        auto w = OpenWindow();
        harness::Paste(Memo(w.get()), "1\n2\n2\n3\n4\n");
        harness::Click(harness::Find<QPushButton>(w.get(), "btnCopyResultsToClipboard"));
        QCOMPARE(QApplication::clipboard()->text(),
                 "Sum:\t12\nNumber of items:\t5\nNumber of distinct values:\t4\nMean:\t2.4\n"
                 "Standard deviation:\t1.140\nStandard error:\t0.510\n1st Quartile:\t2\nMedian:\t2\n"
                 "3rd Quartile:\t3\nMinimum:\t1\nMaximum:\t4\nMode:\t2\nSkewness:\t0.405\n"
                 "Skewness standard error:\t0.913\nKurtosis:\t-0.178\nKurtosis standard error:\t2.000\n");
        SelectPrecision(w.get(), 1);
        harness::Click(harness::Find<QPushButton>(w.get(), "btnCopyResultsToClipboard"));
        QCOMPARE(QApplication::clipboard()->text().split('\n')[4], "Standard deviation:\t1.1");

        harness::Clear(Memo(w.get()));
        harness::Type(Memo(w.get()), "7");
        harness::Click(harness::Find<QPushButton>(w.get(), "btnCopyResultsToClipboard"));
        const QStringList lines = QApplication::clipboard()->text().split('\n');
        QCOMPARE(lines[4], "Standard deviation:\tNone");
        QCOMPARE(lines[5], "Standard error:\tNone");
    }

    // The table groups by trimmed text, not by number: "5", " 5 " and "5" make a frequency of 3,
    // while "5.0" gets its own row. The marked line "* x" is left out, so percentages are taken of
    // 5 values, 3 / 5 = 60.00. Percentages are padded to six characters; the report keeps that
    // padding but drops the blank in front of the headings.
    void frequencyGridAndReport()
    {
        auto w = OpenWindow();
        harness::Paste(Memo(w.get()), "5\n 5 \n7\n5.0\n* x\n5");
        QCOMPARE(Grid(w.get()), (QList<QStringList>{{" Value", " Frequency", " Percent", " Cumulative Percent"},
                                                    {"5", "3", " 60.00", " 60.00"},
                                                    {"5.0", "1", " 20.00", " 80.00"},
                                                    {"7", "1", " 20.00", "100.00"},
                                                    {"Total", "5", "100.00", "100.00"}}));
        harness::Click(harness::Find<QPushButton>(w.get(), "BtnCopyFreqToClip"));
        QCOMPARE(QApplication::clipboard()->text(),
                 "Value\tFrequency\tPercent\tCumulative Percent\n5\t3\t 60.00\t 60.00\n"
                 "5.0\t1\t 20.00\t 80.00\n7\t1\t 20.00\t100.00\nTotal\t5\t100.00\t100.00\n");

        harness::Clear(Memo(w.get()));
        harness::Paste(Memo(w.get()), "-1\n-10\n-2\n0\n1\n-0.5\n1.5\n1.25\n1.125\n1.05\n1.1\n10\n9\n100\n2");
        QStringList order;
        // mid(1) skips the header. The expected order is the table's own and not numeric: -0.5
        // precedes -10 and 1.5 precedes 1.25, so it cannot be rebuilt by sorting numbers.
        for (const QStringList& row : Grid(w.get()).mid(1))
            order << row[0];
        QCOMPARE(order, (QStringList{"-0.5", "-1", "-2", "-10", "0", "1", "1.05", "1.1", "1.5", "1.25", "1.125", "2",
                                     "9", "10", "100", "Total"}));

        // Nothing valid left: header, then the Total row.
        harness::Clear(Memo(w.get()));
        // An emptied list keeps its headings, unlike the blank grid at the start, and the Total
        // row shows 100.00 even for a count of 0.
        QCOMPARE(Grid(w.get()), (QList<QStringList>{{" Value", " Frequency", " Percent", " Cumulative Percent"},
                                                    {"Total", "0", "100.00", "100.00"}}));
        harness::Click(harness::Find<QPushButton>(w.get(), "BtnCopyFreqToClip"));
        QCOMPARE(QApplication::clipboard()->text(),
                 "Value\tFrequency\tPercent\tCumulative Percent\nTotal\t0\t100.00\t100.00\n");
    }

    // Both copy buttons offer an HTML table beside the unchanged plain
    // text: a spreadsheet pastes it as cells, numbers as values.
    void reportsAlsoGoAsHtmlTables()
    {
        auto w = OpenWindow();
        harness::Paste(Memo(w.get()), "5\n7\n5");
        harness::Click(harness::Find<QPushButton>(w.get(), "btnCopyResultsToClipboard"));
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QVERIFY(data->hasText() && data->hasHtml());
        QVERIFY(data->text().startsWith("Sum:\t17\nNumber of items:\t3\n"));
        QString html = data->html();
        // The expected HTML is built from the plain text on the clipboard, which ties the two
        // formats together. The literal checks below are needed besides, since a fault in the
        // shared function would pass this comparison unseen.
        QCOMPARE(html, QString::fromStdString(stats::ReportAsHtmlTable(data->text().toStdString(), false)));
        // One row for each of the sixteen fields.
        QCOMPARE(html.count("<tr>"), 16);
        // Each number with the decimals the window shows.
        QVERIFY2(html.contains(R"(<tr><td>Mean:</td><td class="d3" align="right" sdval="5.667" sdnum="1033;0;0.000")"),
                 qPrintable(html));
        QVERIFY2(html.contains(R"(<tr><td>Mode:</td><td class="d0" align="right" sdval="5" sdnum="1033;0;0")"),
                 qPrintable(html));

        harness::Click(harness::Find<QPushButton>(w.get(), "BtnCopyFreqToClip"));
        // Fetched again because the click replaced the clipboard's contents, and the earlier
        // pointer must not be used after that.
        data = QApplication::clipboard()->mimeData();
        QCOMPARE(data->text(), "Value\tFrequency\tPercent\tCumulative Percent\n5\t2\t 66.67\t 66.67\n"
                               "7\t1\t 33.33\t100.00\nTotal\t3\t100.00\t100.00\n");
        html = data->html();
        QVERIFY2(html.contains("<tr><th>Value</th><th>Frequency</th><th>Percent</th><th>Cumulative Percent</th></tr>"),
                 qPrintable(html));
        // The flag is true here, and the first line becomes heading cells; the statistics report
        // passes false, as it has no heading line.
        QCOMPARE(html, QString::fromStdString(stats::ReportAsHtmlTable(data->text().toStdString(), true)));
        // The plain text has " 33.33" with its padding, but the cell must hold the bare 33.33 to
        // be taken as a number.
        QVERIFY2(
            html.contains(R"(<tr><td class="d0" align="right" sdval="7" sdnum="1033;0;0" x:num="7">7</td>)"
                          R"(<td class="d0" align="right" sdval="1" sdnum="1033;0;0" x:num="1">1</td>)"
                          R"(<td class="d2" align="right" sdval="33.33" sdnum="1033;0;0.00" x:num="33.33">33.33</td>)"),
            qPrintable(html));
        QVERIFY(html.contains(R"(<tr><td>Total</td>)"));
    }

    // Thousands or decimal commas, exponents and currency signs all make a line invalid. Four bad
    // lines still give a single box, and the six good ones are counted once it is closed.
    void invalidLinesAreMarkedWithOneMessage()
    {
        auto w = OpenWindow();
        DataListEdit* memo = Memo(w.get());
        BoxWitness witness(w.get());
        harness::Paste(memo, "1\nabc\n2\n1,5\n3\n1e3\n4\n$5\n5\n6");
        QCOMPARE(TextOf(memo), "1\n* abc\n2\n* 1,5\n3\n* 1e3\n4\n* $5\n5\n6");
        const QList<harness::BoxRecord> boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, "Error");
        QCOMPARE(boxes[0].text, kInvalidValuesMessage);
        QCOMPARE(boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // When the box appeared the marks were in the list and no result was shown.
        QCOMPARE(witness.memoTexts, QStringList{TextOf(memo)});
        QCOMPARE(witness.itemCounts, QStringList{"|"});
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "6");

        // Marked lines are not marked again; a user's own mark counts as one.
        harness::Type(memo, "\n*5\n-");
        QVERIFY(harness::TakeBoxes().isEmpty());
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "7");
    }

    void removingAMarkRevalidates()
    {
        auto w = OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, "12x");
        // Taking the box here empties the record; otherwise the count after the next edit would be
        // 2.
        QCOMPARE(harness::TakeBoxes().size(), 1);
        QCOMPARE(TextOf(memo), "* 12x");
        // Delete the mark: the line still is no number and is marked again.
        const auto selectAndDelete = [memo](int from, int to) {
            memo->setSelection(from, to);
            QTest::keyClick(memo, Qt::Key_Delete);
        };
        selectAndDelete(0, 2);
        QCOMPARE(TextOf(memo), "* 12x");
        QCOMPARE(harness::TakeBoxes().size(), 1);
        // Drop the x (still marked), then the mark: the line counts at once.
        selectAndDelete(4, 5);
        QCOMPARE(TextOf(memo), "* 12");
        selectAndDelete(0, 2);
        QCOMPARE(TextOf(memo), "12");
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "1");
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void markKeepsTheLinesOwnCharacters()
    {
        auto w = OpenWindow();
        harness::Paste(Memo(w.get()), QStringLiteral("  Größe 5 €  \n3"));
        // Blanks at the ends give way to the mark, but the blanks within and the non-ASCII letters
        // must come through unchanged.
        QCOMPARE(TextOf(Memo(w.get())), QStringLiteral("* Größe 5 €\n3"));
        QCOMPARE(harness::TakeBoxes().size(), 1);
    }

    void tabbedRowsAreSplit()
    {
        auto w = OpenWindow();
        DataListEdit* memo = Memo(w.get());
        // The empty cell between the two tabs yields no line, leaving three values.
        harness::Paste(memo, "3\t4\t\t5");
        QCOMPARE(TextOf(memo), "3\n4\n5");
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "3");
        QVERIFY(harness::TakeBoxes().isEmpty());
        harness::Clear(memo);
        harness::Paste(memo, "3\tx");
        // Cells are validated after the split, so only the bad one is marked and the 3 keeps its
        // place as a value.
        QCOMPARE(TextOf(memo), "3\n* x");
        QCOMPARE(harness::TakeBoxes().size(), 1);
        // A tab typed between two values splits the line as well.
        harness::Clear(memo);
        harness::Type(memo, "1 \t 2");
        QCOMPARE(TextOf(memo), "1 \n 2");
        QCOMPARE(Field(w.get(), "editSum"), "3");
    }

    void windowsLineBreaksArePlainLineBreaks()
    {
        auto w = OpenWindow();
        // The break pair must act as one break, and the blank line between 2 and 3 is removed as
        // usual: three items with the sum 6.
        harness::Paste(Memo(w.get()), "1\r\n2\r\n\r\n3\r\n");
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "3");
        QCOMPARE(Field(w.get(), "editSum"), "6");
        QVERIFY(harness::TakeBoxes().isEmpty());
        QVERIFY(!TextOf(Memo(w.get())).contains("\n\n"));
    }

    void ctrlASelectsAllOnlyWithoutShiftAndAlt()
    {
        auto w = OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Type(memo, "1\n2\n3");
        // With Ctrl held the keyboard sends the control character, not a letter.
        const QString ctrlA(QChar(1));
        // sendKeyEvent takes the text along with the key, which lets the test send what a keyboard
        // sends. The refused combinations must also leave the text alone, as checked below, so the
        // control character must not be inserted.
        QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_A, ctrlA, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!memo->hasSelection());
        QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_A, ctrlA, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(!memo->hasSelection());
        QCOMPARE(TextOf(memo), "1\n2\n3");
        QTest::sendKeyEvent(QTest::Click, memo, Qt::Key_A, ctrlA, Qt::ControlModifier);
        // Three digits and two line breaks make five characters.
        QCOMPARE(memo->selectedText().size(), 5);
    }

    void sortAlternatesDirection()
    {
        auto w = OpenWindow();
        DataListEdit* memo = Memo(w.get());
        auto* sort = harness::Find<QPushButton>(w.get(), "btnSort");
        harness::Paste(memo, "3\n1\n2");
        // Attached after the paste, so it counts the sort's own changes. One signal per sort means
        // the list is swapped in a single step, without passing through half-sorted states.
        QSignalSpy changes(memo, &DataListEdit::textChanged);
        harness::Click(sort);
        QCOMPARE(TextOf(memo), "1\n2\n3");
        QCOMPARE(changes.count(), 1);
        // The direction turns with each click: ascending, descending, ascending again.
        harness::Click(sort);
        QCOMPARE(TextOf(memo), "3\n2\n1");
        harness::Click(sort);
        QCOMPARE(TextOf(memo), "1\n2\n3");
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // Sorting rewrites each value in its shortest form: 2.50 becomes 2.5, 007 becomes 7, +4
    // becomes 4 and the lone "-" becomes 0. Marked lines are removed. Small numbers must not turn
    // into exponent form, which validation would reject.
    void sortNormalisesWithoutChangingValues()
    {
        auto w = OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, "2.50\n007\n-1.0\n 3 \n+4\n0.1234567\n0.0000001\n12345678901\n-2147483648\nabc\n*9\n -\n");
        QCOMPARE(harness::TakeBoxes().size(), 1);
        // A user's own mark after a blank is a marked line too.
        memo->InsertAt(static_cast<int>(TextOf(memo).size()), " *5");
        harness::Click(harness::Find<QPushButton>(w.get(), "btnSort"));
        // The smallest 32-bit integer keeps its plain form, while 12345678901, beyond that range,
        // gets a trailing ".0".
        QCOMPARE(TextOf(memo), "-2147483648\n-1\n0\n0.0000001\n0.1234567\n2.5\n3\n4\n7\n12345678901.0");
        QVERIFY(harness::TakeBoxes().isEmpty());
        // The results describe the sorted list.
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "10");
        QCOMPARE(Field(w.get(), "editMinimum"), "-2147483648");
        QCOMPARE(Field(w.get(), "editMaximum"), "12345678901.0");
        // Ten values plus the header and the Total row.
        QCOMPARE(Grid(w.get()).size(), 12);
        // Index 0 is the header. The first value is -1, not the minimum, because the table has its
        // own order, see frequencyGridAndReport.
        QCOMPARE(Grid(w.get())[1][0], "-1");
    }

    void overflowShowsTheErrorBoxAndKeepsEarlierResults()
    {
        auto w = OpenWindow();
        harness::Paste(Memo(w.get()), "1\n2");
        // 1 followed by 100 zeros is still an ordinary double, but its fourth power, 1e400, is
        // past the largest one, about 1.8e308. The line is therefore valid input, and the failure
        // comes from the calculation.
        harness::Paste(Memo(w.get()), "\n1" + QString(100, '0'));
        const QList<harness::BoxRecord> boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, "Floating point overflow.");
        QCOMPARE(boxes[0].caption, "Pelmora Quick Significance Test");
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        // The fields up to the mode are filled from the new list and those from the skewness on
        // stay blank, so the copy button has to be off: the report would be incomplete.
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "3");
        QCOMPARE(Field(w.get(), "editMode"), "None");
        QCOMPARE(Field(w.get(), "editSkewness"), "");
        QVERIFY(!harness::Find<QPushButton>(w.get(), "btnCopyResultsToClipboard")->isEnabled());
        // The frequency table still describes the list before the change.
        QCOMPARE(Grid(w.get()).last(), (QStringList{"Total", "2", "100.00", "100.00"}));
    }

    // The validation's marks belong to the edit that made them: one Ctrl+Z
    // takes back both, and redo brings both again.
    void undoTakesBackTheEditWithItsMarks_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("paste");
        QTest::addColumn<bool>("selectAll");
        QTest::addColumn<QString>("after");
        QTest::newRow("list replaced") << "10\n20\n30"
                                       << "7\nfoo" << true << "7\n* foo";
        QTest::newRow("appended") << "10\n20"
                                  << "\nbar\n5" << false << "10\n20\n* bar\n5";
        // Splitting at the tab and marking the x are two changes by the program, and both must go
        // back with the one undo.
        QTest::newRow("tabbed row split") << "1"
                                          << "\n2\tx" << false << "1\n2\n* x";
    }
    void undoTakesBackTheEditWithItsMarks()
    {
        QFETCH(QString, before);
        QFETCH(QString, paste);
        QFETCH(bool, selectAll);
        QFETCH(QString, after);
        auto w = OpenWindow();
        DataListEdit* memo = Memo(w.get());
        harness::Paste(memo, before);
        // Taken once the first list is calculated, to show later that undo restores the results as
        // well as the text.
        const QStringList fieldsBefore = Fields(w.get());
        // With everything selected the paste replaces the list; otherwise it goes in at the end,
        // which is why those rows begin with a line break.
        if (selectAll)
            QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        harness::Paste(memo, paste);
        QCOMPARE(TextOf(memo), after);
        // Also clears the record, so the last check covers the undo and the redo: neither may
        // raise the box again.
        QCOMPARE(harness::TakeBoxes().size(), 1);
        QTest::keySequence(memo, QKeySequence::Undo);
        QCOMPARE(TextOf(memo), before);
        QCOMPARE(Fields(w.get()), fieldsBefore);
        QTest::keySequence(memo, QKeySequence::Redo);
        QCOMPARE(TextOf(memo), after);
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    // A line is marked with every UTF-16 unit it holds, lone surrogates too.
    void markKeepsLoneSurrogates()
    {
        auto w = OpenWindow();
        // Built from code units because a lone surrogate cannot be written as a character in a
        // string literal. The complete pair in the last line must stay together too. That leaves 1
        // and 4 as the valid values.
        const QString high(QChar(0xD800)), low(QChar(0xDC00));
        harness::Paste(Memo(w.get()), "1\n" + high + "\n5" + low + "\n4\nx\U0001F600");
        QCOMPARE(TextOf(Memo(w.get())), "1\n* " + high + "\n* 5" + low + "\n4\n* x\U0001F600");
        QCOMPARE(Field(w.get(), "editNumberOfItems"), "2");
    }

    // The certified mean and standard deviation of the reference data sets,
    // pasted at eight decimals.
    void referenceDataSets_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mean");
        QTest::addColumn<QString>("sd");
        QTest::newRow("PiDigits") << "PiDigits"
                                  << "4.5348"
                                  << "2.86733906";
        QTest::newRow("Lottery") << "Lottery"
                                 << "518.9587156"
                                 << "291.69972747";
        QTest::newRow("Lew") << "Lew"
                             << "-177.435"
                             << "277.33216804";
        QTest::newRow("Mavro") << "Mavro"
                               << "2.001856"
                               << "0.00042912";
        QTest::newRow("Michelso") << "Michelso"
                                  << "299.8524"
                                  << "0.07901055";
        QTest::newRow("NumAcc1") << "NumAcc1"
                                 << "10000002.0"
                                 << "1.00000000";
        QTest::newRow("NumAcc2") << "NumAcc2"
                                 << "1.2"
                                 << "0.10000000";
        QTest::newRow("NumAcc3") << "NumAcc3"
                                 << "1000000.2"
                                 << "0.10000000";
        // Certified 10000000.2: the list-order sum of 1001 values near 1e7 in
        // doubles (ulp 2e-6 at 1e10) drifts, so the mean cannot be carried.
        QTest::newRow("NumAcc4") << "NumAcc4"
                                 << "10000000.2000001"
                                 << "0.10000000";
    }
    void referenceDataSets()
    {
        QFETCH(QString, name);
        QFETCH(QString, mean);
        QFETCH(QString, sd);
        const QStringList values = ReferenceValues(name);
        // An unreadable data set must fail here, and not as a puzzling mismatch in the fields.
        QVERIFY(!values.isEmpty());
        auto w = OpenWindow();
        SelectPrecision(w.get(), 8);
        harness::Paste(Memo(w.get()), values.join('\n'));
        // Equal counts show that each line of the data set was accepted as a number.
        QCOMPARE(Field(w.get(), "editNumberOfItems"), QString::number(values.size()));
        QCOMPARE(Field(w.get(), "editMean"), mean);
        QCOMPARE(Field(w.get(), "editStandardDeviation"), sd);
        QVERIFY(harness::TakeBoxes().isEmpty());
    }
};

// Provides main() and the application object; the clipboard and the widgets need the latter to
// exist.
QTEST_MAIN(StatisticsTest)
#include "tst_statistics.moc"
