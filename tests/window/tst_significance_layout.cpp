// The seven significance test pages as designed: every control in its
// place with its caption and font, inputs empty and editable, results
// read-only on grey, the formula pictures, and the keyboard focus order.
#include "Harness.h"
#include "significance_pages.h"

#include "app/ImageControl.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>

using harness::OpenWindow;

namespace {

// kind: "label", "text" (a long label that wraps within its place),
// "input" (empty, editable), "result" (read-only on grey) or "picture".
void Control(const QString& name, const QString& kind, bool rightAligned = false, int pixels = 13)
{
    // The values go in the order in which the _data slot adds its columns, so the two must change
    // together. The control's name is also the row's name, so a failure points to the control.
    QTest::addRow("%s", qPrintable(name)) << name << kind << rightAligned << pixels;
}

void Label(const QString& name)
{
    Control(name, "label");
}

void RightLabel(const QString& name)
{
    Control(name, "label", true);
}

// Unlike the other kinds, the caller gives the size, since the long labels come in 12 and 13
// pixels.
void Text(const QString& name, int pixels)
{
    Control(name, "text", false, pixels);
}

void Input(const QString& name)
{
    Control(name, "input");
}

void Result(const QString& name)
{
    Control(name, "result");
}

// Alignment and size keep their defaults for pictures and fields; the checks for those kinds do
// not read them.
void Picture(const QString& name)
{
    Control(name, "picture");
}

// z and the four levels.
void ResultBlock(const QString& id)
{
    // Each page repeats these five names with its id at the end, such as "EditZScoreF1".
    for (const char* field : {"EditZScore", "EditTwoTailSig", "EditOneTailSig", "EditTwoTailConf", "EditOneTailConf"})
        Result(field + id);
}

// A label of the table: its text whole, in Verdana of its size; `kind`
// "text" for the long ones, which wrap within their place.
void CompareLabel(QWidget* control, const QString& kind, int pixels, bool rightAligned)
{
    // The checks in this helper return from the helper only, so the cast is verified before the
    // label is used.
    auto* label = qobject_cast<QLabel*>(control);
    QVERIFY(label);
    const QRect place = label->geometry();
    QCOMPARE(label->textFormat(), Qt::PlainText);  // runs of blanks are kept
    // This is the family asked for, not the font the system found in its place, so it also holds
    // where Verdana is not installed. The width and height checks below do depend on the font
    // really used.
    QCOMPARE(label->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(label->font().pixelSize(), pixels);
    if (rightAligned)
        QVERIFY(label->alignment() & Qt::AlignRight);
    // The whole text shows: nothing clipped.
    if (kind == QLatin1String("text")) {
        // A long label may do without wrapping only if its place is a single line, at most 16
        // pixels high.
        QVERIFY(label->wordWrap() || place.height() <= 16);
        // A wrapping label is measured by the height its text needs at the width it has; the
        // message gives that height. A label that does not wrap is measured by its width instead,
        // further down.
        QVERIFY2(label->heightForWidth(place.width()) <= place.height() || !label->wordWrap(),
                 qPrintable(QString::number(label->heightForWidth(place.width()))));
    }
    if (!label->wordWrap())
        QVERIFY2(label->sizeHint().width() <= place.width(), qPrintable(QString::number(label->sizeHint().width())));
}

// An input (empty, editable) or a result (read-only on grey).
void CompareField(QWidget* control, bool result)
{
    auto* edit = qobject_cast<QLineEdit*>(control);
    QVERIFY(edit);
    QVERIFY(edit->text().isEmpty());
    QCOMPARE(edit->isReadOnly(), result);
    // This is the default of QLineEdit.
    QCOMPARE(edit->maxLength(), 32767);  // no limit of its own
    const QPalette palette = edit->palette();
    // The grey is checked as a relation, not as a fixed colour: a result has the background of a
    // button and an input must not, under whatever palette is in use.
    QCOMPARE(palette.color(QPalette::Base) == palette.color(QPalette::Button), result);
    QCOMPARE(edit->font().pixelSize(), 13);
}

}  // namespace

class SignificanceLayoutTest : public QObject {
    Q_OBJECT

private:
    // Opened by the first row that needs it and shared by the rows of the placement table. The
    // other slots type or move the focus, so they open windows of their own.
    std::unique_ptr<TDuzurIzevoForm> m_window;

private slots:
    // Runs once after the last slot, so the shared window stays open until then.
    void cleanupTestCase() { m_window.reset(); }

    void controlsPlacedWithDesignFontsAndAlignment_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("rightAligned");
        QTest::addColumn<int>("pixels");

        // F1 to F3 share one layout: the inputs' labels, z, Two tail, One
        // tail, the rows' labels, then the two "%".
        const QList<QStringList> percentLabels{
            {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label113", "Label114"},
            {"Label9", "Label10", "Label11", "Label12", "Label13", "Label14", "Label15", "Label16", "Label17",
             "Label104", "Label105"},
            {"Label18", "Label19", "Label20", "Label21", "Label22", "Label23", "Label24", "Label25", "Label115",
             "Label116"},
        };
        // Relies on F1, F2 and F3 being the first three entries of SignificancePages(), in the
        // order of percentLabels.
        for (int p = 0; p < 3; ++p) {
            const SignificancePage& page = SignificancePages()[p];
            const QStringList& labels = percentLabels[p];
            const qsizetype n = page.inputs.size();
            // Each list holds n labels for the inputs and seven more. For F1, n is 3: Label1 to
            // Label3 belong to the inputs, labels[3] is Label4, and the last two, Label113 and
            // Label114, are labels[8] and labels[9].
            for (qsizetype i = 0; i < n; ++i) {
                Input(page.inputs[i]);
                RightLabel(labels[i]);
            }
            Label(labels[n + 5]);
            Label(labels[n + 6]);
            RightLabel(labels[n]);
            Label(labels[n + 1]);
            Label(labels[n + 2]);
            RightLabel(labels[n + 3]);
            RightLabel(labels[n + 4]);
            ResultBlock(page.id);
        }
        Text("Label73", 13);
        Text("Label74", 13);
        Picture("Image1");
        Text("Label75", 13);
        Text("Label77", 13);
        Picture("Image2");
        Text("Label76", 13);
        Text("Label78", 13);
        Picture("Image3");
        Text("Label79", 13);

        // F4: the 2 x 2 table and its derived outputs.
        for (const char* label : {"Label36", "Label39", "Label40", "Label41", "Label35", "Label37", "Label38"})
            Label(label);
        // The names come from the shared page table, so a field added there is checked here as
        // well.
        for (const QString& input : SignificancePageById("F4").inputs)
            Input(input);
        for (const char* result : {"Editp1F4", "Editp2F4", "EditNF4", "EditCorrelationF4"})
            Result(result);
        for (const char* label : {"Label31", "Label32", "Label34", "Label33"})
            RightLabel(label);
        for (const char* label : {"Label117", "Label118", "Label26", "Label27", "Label28", "Label30", "Label29"})
            Label(label);
        ResultBlock("F4");
        Text("Label80", 12);
        Text("Label81", 12);
        Text("Label82", 12);
        Picture("Image4");
        Text("Label84", 12);
        Text("Label83", 12);

        // F5 to F7 share the result block; their inputs differ.
        const auto averagesPage
            = [](const QString& id, const QStringList& inputLabels, const QStringList& resultLabels) {
                  // The input labels must be as many as the page's inputs and in their order,
                  // since both are read with one index. The five result labels are told apart by
                  // position: the first and the last two are right-aligned, the second and third
                  // are not.
                  const QStringList& inputs = SignificancePageById(id).inputs;
                  for (qsizetype i = 0; i < inputs.size(); ++i) {
                      Input(inputs[i]);
                      RightLabel(inputLabels[i]);
                  }
                  RightLabel(resultLabels[0]);
                  Label(resultLabels[1]);
                  Label(resultLabels[2]);
                  RightLabel(resultLabels[3]);
                  RightLabel(resultLabels[4]);
                  ResultBlock(id);
              };
        averagesPage("F5", {"Label42", "Label43", "Label44", "Label45", "Label46", "Label47"},
                     {"Label48", "Label49", "Label50", "Label51", "Label52"});
        averagesPage("F6", {"Label53", "Label54", "Label55", "Label56"},
                     {"Label57", "Label58", "Label59", "Label60", "Label61"});
        averagesPage("F7", {"Label62", "Label63", "Label64", "Label65", "Label66", "Label67"},
                     {"Label68", "Label69", "Label70", "Label71", "Label72"});
        Text("Label86", 12);
        Text("Label87", 13);
        Picture("Image5");
        Text("Label85", 12);
        Text("Label88", 12);
        Picture("Image6");
        Text("Label89", 12);
        Text("Label91", 12);
        Text("Label92", 13);
        Picture("Image7");
        Text("Label90", 12);
    }
    void controlsPlacedWithDesignFontsAndAlignment()
    {
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(bool, rightAligned);
        QFETCH(int, pixels);
        // One window for the whole table: nothing here changes it.
        if (!m_window)
            m_window = OpenWindow({"2"});
        TDuzurIzevoForm* w = m_window.get();

        // If the place is wrong the row ends here, before the control is looked up and used.
        if (!harness::CheckPlace(w, name))
            return;
        QWidget* control = harness::Find<QWidget>(w, name);
        if (kind == QLatin1String("label") || kind == QLatin1String("text")) {
            CompareLabel(control, kind, pixels, rightAligned);
        } else if (kind == QLatin1String("picture")) {
            auto* picture = qobject_cast<ImageControl*>(control);
            QVERIFY(picture);
            // A path that names no file would leave the control in its place with nothing to show.
            QVERIFY(QFile::exists(picture->picture()));
        } else {
            // Any kind not named above arrives here, and all but "result" are checked as an input,
            // so a new kind needs its own branch.
            CompareField(control, kind == QLatin1String("result"));
        }
    }

    void resultsCannotBeTypedInto()
    {
        auto w = OpenWindow({"2"});
        for (const SignificancePage& page : SignificancePages())
            for (const QString& name : page.outputs) {
                auto* edit = harness::Find<QLineEdit>(w.get(), name);
                QVERIFY2(edit, qPrintable(name));
                // With the inputs empty the page computes nothing, so any text found afterwards
                // could only come from these keys.
                harness::Type(edit, "12");
                QVERIFY2(edit->text().isEmpty(), qPrintable(name));
            }
    }

    void focusFollowsTheDesignedOrder_data()
    {
        QTest::addColumn<QStringList>("order");
        for (const SignificancePage& page : SignificancePages()) {
            // The expected order is the inputs, then the results. F4 has four more outputs between
            // its inputs and z, which makes 13 stops instead of the inputs plus five.
            QStringList order = page.inputs;
            if (page.id == QLatin1String("F4"))
                order += {"Editp1F4", "Editp2F4", "EditNF4", "EditCorrelationF4"};
            order += {"EditZScore" + page.id, "EditTwoTailSig" + page.id, "EditOneTailSig" + page.id,
                      "EditTwoTailConf" + page.id, "EditOneTailConf" + page.id};
            QTest::newRow(qPrintable(page.id)) << order;
        }
    }
    void focusFollowsTheDesignedOrder()
    {
        QFETCH(QStringList, order);
        auto w = OpenWindow({"2"});
        // Revealing the first field also gives it the focus, which is where the tabbing starts.
        harness::Reveal(harness::Find<QWidget>(w.get(), order.first()));
        for (qsizetype i = 1; i < order.size(); ++i) {
            // The key goes to whichever control has the focus now, not to the expected one, so
            // each step depends on the one before and the first wrong stop ends the test.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // Checked first, because both the name below and the next key press need a control
            // that has the focus.
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
    }
};

QTEST_MAIN(SignificanceLayoutTest)
#include "tst_significance_layout.moc"
