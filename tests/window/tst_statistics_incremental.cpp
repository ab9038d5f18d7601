// The data list worked through line by line must show exactly what a
// recompute of the whole list shows: two windows, one of them forced to
// recompute everything on every change, get the same random user actions
// (typing, deleting, pasting, marking, unmarking, sorting, precision) and
// must agree after each one in every output, the grid, both clipboard
// reports, the message boxes and the list's text.
#include "Harness.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QTextCursor>

#include <random>

using harness::TextOf;

namespace {

const QStringList kFields = {"editSum", "editNumberOfItems", "editNumberOfValues", "editMean",
                             "editStandardDeviation", "editStandardError", "edit1stQuartile", "editMedian",
                             "edit3rdQuartile", "editMinimum", "editMaximum", "editMode", "editSkewness",
                             "editSkewnessStdErr", "editKurtosis", "editKurtosisStdErr"};

QPlainTextEdit* Memo(QWidget* w) { return harness::Find<QPlainTextEdit>(w, "Memo1"); }

// Everything the user can see or copy of the statistics tab.
QStringList Outputs(QWidget* w)
{
    QStringList out;
    out << "memo:" + TextOf(Memo(w));
    for (const QString& name : kFields)
        out << name + ":" + TextOf(harness::Find<QLineEdit>(w, name));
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

QString RandomLines(std::mt19937& rng, int count)
{
    // Among them a value whose fourth power overflows: the statistics then
    // fail with the error box and the grid keeps the list before the change.
    static const QString odd[] = {"-", ".", "+", "0", "-0", "007", "1.50", "x", "* y", " 5 ", "", "  ",
                                  "3\t4", "1\t\tz", "1,5", "2.5.1", "1" + QString(200, '0')};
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

void PlaceCursor(QPlainTextEdit* memo, int from, int to)
{
    QTextCursor c = memo->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    memo->setTextCursor(c);
}

}  // namespace

class IncrementalTest : public QObject {
    Q_OBJECT

private slots:
    void randomActionsAgreeWithAFullRecompute_data()
    {
        QTest::addColumn<unsigned>("seed");
        for (unsigned seed : {1u, 2u, 3u, 4u})
            QTest::newRow(qPrintable(QString("seed %1").arg(seed))) << seed;
    }
    void randomActionsAgreeWithAFullRecompute()
    {
        QFETCH(unsigned, seed);
        auto live = harness::OpenWindow();
        qputenv("PQT_STATS_FULL_RECOMPUTE", "1");
        auto full = harness::OpenWindow();
        qunsetenv("PQT_STATS_FULL_RECOMPUTE");
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> pick(0, 99);

        for (int step = 0; step < 300; ++step) {
            const QString text = TextOf(Memo(live.get()));
            const int length = static_cast<int>(text.size());
            const int p = length == 0 ? 0 : pick(rng) * (length + 1) / 100;
            const int q = std::min(length, p + pick(rng) % 12);
            const int what = pick(rng);
            QString pasted;
            if (what >= 40 && what < 60)
                pasted = RandomLines(rng, 1 + pick(rng) % (what < 55 ? 6 : 90));
            static const char* const keys[] = {"5", "\n", "-", ".", "x", "\t", " ", "12", "0", "*", "\n\n"};
            const QString typed = keys[pick(rng) % (sizeof keys / sizeof *keys)];
            const int precision = pick(rng) % 9;
            // The line a mark goes to or comes from.
            const QTextBlock line = Memo(live.get())->document()->findBlock(p);
            const int lineStart = line.position();
            const bool marked = line.text().startsWith("* ");

            QList<QStringList> boxes;
            QString action;
            for (QWidget* w : {static_cast<QWidget*>(live.get()), static_cast<QWidget*>(full.get())}) {
                QPlainTextEdit* memo = Memo(w);
                harness::Reveal(memo);
                if (what < 25) {
                    action = "type " + typed;
                    PlaceCursor(memo, p, p);
                    harness::Type(memo, typed);
                } else if (what < 35) {
                    action = "delete";
                    PlaceCursor(memo, p, q);
                    QTest::keyClick(memo, Qt::Key_Delete);
                } else if (what < 40) {
                    action = "backspace";
                    PlaceCursor(memo, p, p);
                    QTest::keyClick(memo, Qt::Key_Backspace);
                } else if (what < 60) {
                    action = "paste " + pasted;
                    PlaceCursor(memo, p, what < 50 ? p : q);
                    QApplication::clipboard()->setText(pasted);
                    QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
                } else if (what < 70) {
                    action = "mark";
                    PlaceCursor(memo, lineStart, lineStart);
                    harness::Type(memo, "* ");
                } else if (what < 80) {
                    action = "unmark";
                    if (marked) {
                        PlaceCursor(memo, lineStart, lineStart + 2);
                        QTest::keyClick(memo, Qt::Key_Delete);
                    }
                } else if (what < 88) {
                    action = "sort";
                    auto* sort = harness::Find<QPushButton>(w, "btnSort");
                    if (sort->isEnabled())
                        sort->click();
                } else if (what < 92) {
                    action = "precision";
                    harness::Find<QComboBox>(w, "PrecisionComboBox")->setCurrentIndex(precision);
                } else if (what < 96) {
                    action = "select all, delete";
                    memo->selectAll();
                    QTest::keyClick(memo, Qt::Key_Delete);
                } else {
                    action = "undo";
                    QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
                    if (w == full.get()) {
                        // Undo steps differ with the way each rewrote the
                        // list: the full window takes the live one's text.
                        memo->selectAll();
                        QApplication::clipboard()->setText(TextOf(Memo(live.get())));
                        QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
                    }
                }
                QStringList texts;
                for (const harness::BoxRecord& box : harness::TakeBoxes())
                    texts << box.caption + ":" + box.text;
                boxes << texts;
            }
            const QStringList a = Outputs(live.get()), b = Outputs(full.get());
            if (a != b || (boxes[0] != boxes[1] && !action.startsWith("undo"))) {
                for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i)
                    if (a.value(i) != b.value(i)) {
                        qWarning("step %d (%s): first difference at %lld:\n  live: %s\n  full: %s", step,
                                 qPrintable(action), static_cast<long long>(i), qPrintable(a.value(i)),
                                 qPrintable(b.value(i)));
                        break;
                    }
                QCOMPARE(boxes[0], boxes[1]);
                QCOMPARE(a, b);
            }
        }
    }

    // A long list is sorted without an undo record, by emptying the text
    // box first: the outputs still agree, and the list is whole.
    void longListSortsAgree()
    {
        auto live = harness::OpenWindow();
        qputenv("PQT_STATS_FULL_RECOMPUTE", "1");
        auto full = harness::OpenWindow();
        qunsetenv("PQT_STATS_FULL_RECOMPUTE");
        std::mt19937 rng(5);
        QStringList lines;
        for (int i = 0; i < 101000; ++i)
            lines << (i % 1000 == 7 ? QStringLiteral("n/a") : QString::number(rng() % 1000 / 10.0));
        const QString text = lines.join('\n');
        for (QWidget* w : {static_cast<QWidget*>(live.get()), static_cast<QWidget*>(full.get())}) {
            harness::Paste(Memo(w), text);
            QCOMPARE(harness::TakeBoxes().size(), 1);
        }
        QCOMPARE(Outputs(live.get()), Outputs(full.get()));
        for (int click = 0; click < 2; ++click) {
            for (QWidget* w : {static_cast<QWidget*>(live.get()), static_cast<QWidget*>(full.get())})
                harness::Click(harness::Find<QPushButton>(w, "btnSort"));
            QCOMPARE(Outputs(live.get()), Outputs(full.get()));
            QCOMPARE(Memo(live.get())->document()->blockCount(), 100899);
        }
        QVERIFY(harness::TakeBoxes().isEmpty());
    }
};

QTEST_MAIN(IncrementalTest)
#include "tst_statistics_incremental.moc"
