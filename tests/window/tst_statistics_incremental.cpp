// The data list worked through line by line must show exactly what the
// from-scratch functions of the list text give: the window and a reference
// get the same random user actions (typing, deleting, pasting, marking,
// unmarking, sorting, precision) and must agree after each one in every
// output, the grid, both clipboard reports, the message boxes and the
// list's text. The reference is a bare text box that gets the same keys and,
// after each change, its whole text validated at once; its outputs are the
// pure computations of that text.
#include "Harness.h"

#include "app/Platform.h"
#include "datalist/DataListEdit.h"
#include "datalist/ListText.h"
#include "numeric/Numeric.h"
#include "stats/DataList.h"
#include "stats/Frequency.h"
#include "stats/ListSync.h"
#include "stats/Sorting.h"
#include "stats/Statistics.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>

#include <optional>
#include <random>

using harness::kStatisticsFields;
using harness::Memo;
using harness::TextOf;

namespace {

// The lengths of the common start and the common end of two texts, the end
// not overlapping the start: only the span between them differs.
std::pair<std::size_t, std::size_t> CommonEnds(std::u16string_view before, std::u16string_view after)
{
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix])
        ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    return {prefix, suffix};
}

// The captions of kStatisticsFields, in the order of the statistics report.
const QStringList kCaptions
    = {"LblSum",         "LblNoOfItems",      "LblNoOfDistinctValues", "LblMean",          "LblStdDev",  "LblStdErr",
       "Lbl1stQuartile", "LblMedian",         "Lbl3rdQuartile",        "LblMinimum",       "LblMaximum", "LblMode",
       "LblSkewness",    "LblSkewnessStdErr", "LblKurtosis",           "LblKurtosisStdErr"};
using Texts = stats::StatisticsTexts;
std::string Texts::*const kTexts[] = {&Texts::sum,
                                      &Texts::numberOfItems,
                                      &Texts::numberOfValues,
                                      &Texts::mean,
                                      &Texts::standardDeviation,
                                      &Texts::standardError,
                                      &Texts::firstQuartile,
                                      &Texts::median,
                                      &Texts::thirdQuartile,
                                      &Texts::minimum,
                                      &Texts::maximum,
                                      &Texts::mode,
                                      &Texts::skewness,
                                      &Texts::skewnessStdErr,
                                      &Texts::kurtosis,
                                      &Texts::kurtosisStdErr};
const std::string kMarker = "* ";

// Replaces the text between two positions, which reads `before`, by
// `after`, touching only the span between their common start and end (as
// the window's rewrite does), so the caret stays where it is.
void RewriteSpan(QTextDocument* document, int from, int to, const QString& before, const QString& after)
{
    const auto utf16 = [](const QString& text) {
        return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                   static_cast<std::size_t>(text.size()));
    };
    const auto [prefix, suffix] = CommonEnds(utf16(before), utf16(after));
    if (prefix == static_cast<std::size_t>(before.size()) && prefix == static_cast<std::size_t>(after.size()))
        return;
    QTextCursor cursor(document);
    cursor.setPosition(from + static_cast<int>(prefix));
    cursor.setPosition(to - static_cast<int>(suffix), QTextCursor::KeepAnchor);
    cursor.insertText(
        after.mid(static_cast<qsizetype>(prefix), after.size() - static_cast<qsizetype>(suffix + prefix)));
}

// Everything the user can see or copy of the statistics tab.
QStringList Outputs(QWidget* w)
{
    QStringList out;
    out << "memo:" + TextOf(Memo(w));
    for (const QString& name : kStatisticsFields)
        out << name + ":" + harness::Field(w, name);
    auto* sort = harness::Find<QPushButton>(w, "btnSort");
    auto* copy = harness::Find<QPushButton>(w, "btnCopyResultsToClipboard");
    out << QString("sort:%1 copy:%2").arg(sort->isEnabled()).arg(copy->isEnabled());
    auto* view = harness::Find<QTableView>(w, "StringGrid1");
    QAbstractItemModel* model = view->model();
    out << QString("rows:%1 header rows:%2").arg(model->rowCount()).arg(view->verticalHeader()->count());
    for (int c = 0; c < model->columnCount(); ++c)
        out << model->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < model->columnCount(); ++c)
            row << model->data(model->index(r, c)).toString();
        out << row.join('|');
    }
    if (copy->isEnabled()) {
        copy->click();
        out << "statistics report:" + QApplication::clipboard()->text();
    }
    harness::Find<QPushButton>(w, "BtnCopyFreqToClip")->click();
    out << "frequency report:" + QApplication::clipboard()->text();
    return out;
}

// The statistics tab as the from-scratch functions of the list text make
// it. Its boxes go through the same platform calls as the window's, so the
// harness records them alike.
class Reference {
public:
    Reference()
    {
        memo.setLineWrapMode(QPlainTextEdit::NoWrap);
        memo.resize(215, 442);
        memo.show();
        QObject::connect(&memo, &QPlainTextEdit::textChanged, &memo,
                         [this] { platform::Guarded([this] { Change(); }); });
        // A blank line held for the caret goes when the caret leaves it (a
        // move that is part of an edit waits for the edit's change). Select
        // all tells of its move as a change of the selection only.
        const auto moved = [this] {
            if (!updating && held && memo.toPlainText() == validated && !stats::HoldsBlankLine(Caret(), *held))
                platform::Guarded([this] { Change(); });
        };
        QObject::connect(&memo, &QPlainTextEdit::cursorPositionChanged, &memo, moved);
        QObject::connect(&memo, &QPlainTextEdit::selectionChanged, &memo, moved);
    }

    QPlainTextEdit memo;

    void Sort()
    {
        if (!sortEnabled)
            return;
        sorting = true;
        platform::Guarded([this] {
            const auto sorted = stats::SortDataList(Lines(), kMarker, ascending);
            if (!sorted) {
                platform::ShowMessage(QStringLiteral("No values appear in the data set."));
                return;
            }
            QTextCursor cursor(memo.document());
            cursor.select(QTextCursor::Document);
            cursor.insertText(ListText(stats::JoinLines(*sorted, false)));
        });
        sorting = false;
        ascending = !ascending;
    }

    void SetPrecision(int p)
    {
        if (p == precision)
            return;
        precision = p;
        platform::Guarded([this] { Show(Compute()); });
    }

    // The text and the caret of the window's list, as a change.
    void TakeText(const QString& text, int anchor, int position)
    {
        const bool same = text == memo.toPlainText();
        updating = true;
        QTextCursor cursor(memo.document());
        cursor.select(QTextCursor::Document);
        cursor.insertText(text);
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        memo.setTextCursor(cursor);
        updating = false;
        if (same)
            validated = text;
        if (!same || (held && !stats::HoldsBlankLine(Caret(), *held)))
            platform::Guarded([this] { Change(); });
    }

    stats::CaretLine Caret() const
    {
        const QTextCursor c = memo.textCursor();
        return {static_cast<std::size_t>(c.blockNumber()), c.atBlockStart()};
    }

    QStringList Outputs(QWidget* window) const
    {
        QStringList out;
        out << "memo:" + memo.toPlainText();
        for (qsizetype i = 0; i < kStatisticsFields.size(); ++i)
            out << kStatisticsFields[i] + ":" + fields[i];
        out << QString("sort:%1 copy:%2").arg(sortEnabled).arg(copyEnabled);
        const int rows = table ? static_cast<int>(table->RowCount()) : 1;
        out << QString("rows:%1 header rows:%2").arg(rows).arg(rows);
        for (const char* header : {" Value", " Frequency", " Percent", " Cumulative Percent"})
            out << (table ? QString::fromLatin1(header) : QString());
        for (int r = 0; r < rows; ++r) {
            QStringList row;
            for (int c = 0; c < 4; ++c)
                row << (table ? QString::fromStdString(table->Cell(static_cast<std::size_t>(r), c)) : QString());
            out << row.join('|');
        }
        if (copyEnabled) {
            std::vector<std::pair<std::string, std::string>> report;
            for (qsizetype i = 0; i < kStatisticsFields.size(); ++i)
                report.emplace_back(harness::Find<QLabel>(window, kCaptions[i])->text().toStdString(),
                                    fields[i].toStdString());
            out << "statistics report:" + QString::fromStdString(stats::BuildStatisticsReport(report));
        }
        out << "frequency report:" + frequencyReport;
        return out;
    }

private:
    struct Computed {
        std::vector<stats::DataEntry> entries;
        Texts texts;
        numeric::ComputationFaults faults;
    };

    std::vector<std::string> Lines() const { return stats::SplitLines(ListBytes(memo.toPlainText())); }

    Computed Compute() const
    {
        Computed c;
        c.entries = stats::ReadDataEntries(Lines(), kMarker);
        c.faults
            = stats::ComputeStatisticsFromEntries(c.entries, precision, numeric::LocaleDecimalSeparator(), c.texts);
        return c;
    }

    // As the window writes computed statistics.
    void Show(const Computed& c)
    {
        platform::ShowMathErrors(c.faults);
        const std::size_t n = c.entries.size();
        fields[1] = QString::number(n);
        sortEnabled = n > 1;
        if (n > 0) {
            for (qsizetype i = 0; i < kStatisticsFields.size(); ++i)
                fields[i] = QString::fromStdString(c.texts.*kTexts[i]);
            copyEnabled = !c.faults.Failed();
        }
        platform::EndOnFault(c.faults);
    }

    void Change()
    {
        if (updating)
            return;
        const auto validate = [this] {
            const QString before = memo.toPlainText();
            std::string text = ListBytes(before);
            const bool marked = stats::ValidateListText(text, kMarker, Caret(), &held);
            updating = true;
            QTextCursor cursor(memo.document());
            cursor.joinPreviousEditBlock();
            RewriteSpan(memo.document(), 0, static_cast<int>(before.size()), before, ListText(text));
            cursor.endEditBlock();
            validated = memo.toPlainText();
            updating = false;
            return marked;
        };
        const bool marked = validate();
        // The rewrite moved the caret off the blank line it held: it goes.
        if (held && !stats::HoldsBlankLine(Caret(), *held))
            validate();

        for (QString& field : fields)
            field.clear();
        copyEnabled = false;
        const Computed c = Compute();
        if (marked)
            platform::ShowMessage(harness::kInvalidValuesMessage);
        if (c.faults.Failed()) {
            // The grid keeps the list before the change; after a sort, which
            // the window's index learns without a record, the sorted list.
            if (sorting && gridFollows)
                ShowTable(c);
            gridFollows = false;
        } else {
            ShowTable(c);
            gridFollows = true;
        }
        Show(c);
    }

    void ShowTable(const Computed& c)
    {
        table = stats::BuildFrequencyTable(c.entries);
        frequencyReport = QString::fromStdString(table->report);
    }

    bool updating = false;
    std::optional<std::size_t> held;
    QString validated;  // the text as last validated
    bool sorting = false;
    bool ascending = true;
    int precision = 3;
    QString fields[16];
    bool sortEnabled = false;
    bool copyEnabled = false;
    // The table on show, and whether it follows the list as it changes.
    std::optional<stats::FrequencyTable> table;
    bool gridFollows = false;
    QString frequencyReport;
};

QString RandomLines(std::mt19937& rng, int count)
{
    // Among them a value whose fourth power overflows: the statistics then
    // fail with the error box and the grid keeps the list before the change.
    static const QString odd[] = {"-",
                                  ".",
                                  "+",
                                  "0",
                                  "-0",
                                  "007",
                                  "1.50",
                                  "x",
                                  "* y",
                                  " 5 ",
                                  "",
                                  "  ",
                                  "3\t4",
                                  "1\t\tz",
                                  "1,5",
                                  "2.5.1",
                                  "1" + QString(200, '0')};
    std::uniform_int_distribution<int> pick(0, 99);
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const int p = pick(rng);
        if (p < 15)
            lines << odd[pick(rng) % (sizeof odd / sizeof *odd)];
        else if (p < 55)
            lines << QString::number(1 + pick(rng) % 10);
        else
            lines << QString::number((pick(rng) * 37 % 1000 - 300) / 8.0, 'f', 1 + pick(rng) % 3);
    }
    QString text = lines.join('\n');
    if (pick(rng) < 30)
        text += '\n';
    return text;
}

// The window's list or the reference's text box.
void PlaceCursor(QWidget* memo, int from, int to)
{
    if (auto* list = qobject_cast<DataListEdit*>(memo)) {
        list->setSelection(from, to);
        return;
    }
    auto* box = static_cast<QPlainTextEdit*>(memo);
    QTextCursor c = box->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
}

void SelectAll(QWidget* memo)
{
    if (auto* list = qobject_cast<DataListEdit*>(memo))
        list->selectAll();
    else
        static_cast<QPlainTextEdit*>(memo)->selectAll();
}

// The draws of one random step, in the order the sequence makes them.
struct Step {
    int from = 0;  // where the caret goes, or where a selection starts
    int to = 0;  // where a selection ends
    int what = 0;  // which action (see kActions)
    QString pasted;
    QString typed;
    int precision = 0;
    // The line a mark goes to or comes from.
    int lineStart = 0;
    bool marked = false;
};

class RandomSteps {
public:
    explicit RandomSteps(unsigned seed) : rng(seed) {}

    // The next step on the list's current text.
    Step Next(const QString& text)
    {
        static const char* const keys[] = {"5", "\n", "-", ".", "x", "\t", " ", "12", "0", "*", "\n\n"};
        Step s;
        const int length = static_cast<int>(text.size());
        s.from = length == 0 ? 0 : pick(rng) * (length + 1) / 100;
        s.to = std::min(length, s.from + pick(rng) % 12);
        s.what = pick(rng);
        if (s.what >= 40 && s.what < 60)
            s.pasted = RandomLines(rng, 1 + pick(rng) % (s.what < 55 ? 6 : 90));
        s.typed = keys[pick(rng) % (sizeof keys / sizeof *keys)];
        s.precision = pick(rng) % 9;
        s.lineStart = s.from == 0 ? 0 : static_cast<int>(text.lastIndexOf('\n', s.from - 1)) + 1;
        s.marked = text.mid(s.lineStart).startsWith("* ");
        return s;
    }

private:
    std::mt19937 rng;
    std::uniform_int_distribution<int> pick{0, 99};
};

// Where an action goes: the window's list or the reference's text box.
struct Target {
    QWidget* memo;
    QWidget* window;  // the live window, whose controls its actions use
    Reference& reference;

    bool IsLive() const { return memo != &reference.memo; }
};

// Each action does its part on the target and gives its name for the log.
QString TypeKeys(const Target& t, const Step& s)
{
    PlaceCursor(t.memo, s.from, s.from);
    harness::Type(t.memo, s.typed);
    return "type " + s.typed;
}

QString DeleteSelection(const Target& t, const Step& s)
{
    PlaceCursor(t.memo, s.from, s.to);
    QTest::keyClick(t.memo, Qt::Key_Delete);
    return "delete";
}

QString Backspace(const Target& t, const Step& s)
{
    PlaceCursor(t.memo, s.from, s.from);
    QTest::keyClick(t.memo, Qt::Key_Backspace);
    return "backspace";
}

// At the caret, or over a selection when the draw is 50 or more.
QString PasteLines(const Target& t, const Step& s)
{
    PlaceCursor(t.memo, s.from, s.what < 50 ? s.from : s.to);
    QApplication::clipboard()->setText(s.pasted);
    QTest::keyClick(t.memo, Qt::Key_V, Qt::ControlModifier);
    return "paste " + s.pasted;
}

QString Mark(const Target& t, const Step& s)
{
    PlaceCursor(t.memo, s.lineStart, s.lineStart);
    harness::Type(t.memo, "* ");
    return "mark";
}

QString Unmark(const Target& t, const Step& s)
{
    if (s.marked) {
        PlaceCursor(t.memo, s.lineStart, s.lineStart + 2);
        QTest::keyClick(t.memo, Qt::Key_Delete);
    }
    return "unmark";
}

QString SortList(const Target& t, const Step&)
{
    auto* sort = harness::Find<QPushButton>(t.window, "btnSort");
    if (!t.IsLive())
        t.reference.Sort();
    else if (sort->isEnabled())
        sort->click();
    return "sort";
}

QString ChoosePrecision(const Target& t, const Step& s)
{
    if (t.IsLive())
        harness::Find<QComboBox>(t.window, "PrecisionComboBox")->setCurrentIndex(s.precision);
    else
        t.reference.SetPrecision(s.precision);
    return "precision";
}

QString DeleteAll(const Target& t, const Step&)
{
    SelectAll(t.memo);
    QTest::keyClick(t.memo, Qt::Key_Delete);
    return "select all, delete";
}

QString Undo(const Target& t, const Step&)
{
    if (t.IsLive()) {
        QTest::keyClick(t.memo, Qt::Key_Z, Qt::ControlModifier);
    } else {
        // The reference keeps no undo steps of the window's kind: it takes
        // the window's text.
        DataListEdit* list = Memo(t.window);
        t.reference.TakeText(TextOf(list), list->anchor(), list->position());
    }
    return "undo";
}

// The actions by the step's draw (0 to 99): each is taken below its bound.
const struct {
    int below;
    QString (*act)(const Target&, const Step&);
} kActions[] = {{25, TypeKeys}, {35, DeleteSelection}, {40, Backspace},       {60, PasteLines}, {70, Mark},
                {80, Unmark},   {88, SortList},        {92, ChoosePrecision}, {96, DeleteAll},  {100, Undo}};

// Does the step's action on the target; its name.
QString Act(const Target& t, const Step& s)
{
    for (const auto& action : kActions)
        if (s.what < action.below)
            return action.act(t, s);
    return {};
}

QStringList BoxTexts()
{
    QStringList texts;
    for (const harness::BoxRecord& box : harness::TakeBoxes())
        texts << box.caption + ":" + box.text;
    return texts;
}

// The window and the reference after a step: every output the same, and
// the same message boxes (undo aside, which the reference only copies).
// Logs the first output that differs.
void CompareWithReference(QWidget* window, const Reference& reference, const QList<QStringList>& boxes, int step,
                          const QString& action)
{
    const QStringList a = Outputs(window), b = reference.Outputs(window);
    if (a == b && (boxes[0] == boxes[1] || action.startsWith("undo")))
        return;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
        if (a.value(i) != b.value(i)) {
            qWarning("step %d (%s): first difference at %lld:\n  window:    %s\n  reference: %s", step,
                     qPrintable(action), static_cast<long long>(i), qPrintable(a.value(i)), qPrintable(b.value(i)));
            break;
        }
    if (boxes[0] != boxes[1])
        qWarning("step %d (%s): boxes differ:\n  window:    %s\n  reference: %s", step, qPrintable(action),
                 qPrintable(boxes[0].join('|')), qPrintable(boxes[1].join('|')));
    QCOMPARE(boxes[0], boxes[1]);
    QCOMPARE(a, b);
}

}  // namespace

class IncrementalTest : public QObject {
    Q_OBJECT

private slots:
    void randomActionsAgreeWithTheWholeListComputations_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }
    void randomActionsAgreeWithTheWholeListComputations()
    {
        QFETCH(unsigned, seed);
        auto live = harness::OpenWindow();
        Reference reference;
        RandomSteps steps(seed);

        for (int step = 0; step < 300; ++step) {
            const Step s = steps.Next(TextOf(Memo(live.get())));
            QList<QStringList> boxes;
            QString action;
            for (QWidget* memo : {static_cast<QWidget*>(Memo(live.get())), static_cast<QWidget*>(&reference.memo)}) {
                harness::Reveal(memo);
                action = Act({memo, live.get(), reference}, s);
                boxes << BoxTexts();
            }
            CompareWithReference(live.get(), reference, boxes, step, action);
            if (QTest::currentTestFailed())
                return;
        }
    }

    // A long list sorted each way: the outputs agree, the list is whole,
    // and one undo takes a sort back.
    void longListSortsAgree()
    {
        auto live = harness::OpenWindow();
        Reference reference;
        std::mt19937 rng(5);
        QStringList lines;
        for (int i = 0; i < 101000; ++i)
            lines << (i % 1000 == 7 ? QStringLiteral("n/a") : QString::number(rng() % 1000 / 10.0));
        const QString text = lines.join('\n');
        for (QWidget* memo : {static_cast<QWidget*>(Memo(live.get())), static_cast<QWidget*>(&reference.memo)}) {
            harness::Paste(memo, text);
            QCOMPARE(harness::TakeBoxes().size(), 1);
        }
        QCOMPARE(Outputs(live.get()), reference.Outputs(live.get()));
        QString ascending;
        for (int click = 0; click < 2; ++click) {
            harness::Click(harness::Find<QPushButton>(live.get(), "btnSort"));
            reference.Sort();
            QCOMPARE(Outputs(live.get()), reference.Outputs(live.get()));
            QCOMPARE(Memo(live.get())->LineCount(), std::size_t{100899});
            if (click == 0)
                ascending = TextOf(Memo(live.get()));
        }
        harness::Reveal(Memo(live.get()));
        QTest::keyClick(Memo(live.get()), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextOf(Memo(live.get())), ascending);
        reference.TakeText(ascending, Memo(live.get())->anchor(), Memo(live.get())->position());
        QCOMPARE(Outputs(live.get()), reference.Outputs(live.get()));
        QVERIFY(harness::TakeBoxes().isEmpty());
    }
};

QTEST_MAIN(IncrementalTest)
#include "tst_statistics_incremental.moc"
