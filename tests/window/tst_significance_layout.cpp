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

const QString kNote = QStringLiteral(
    "This tool reports the significance level and confidence level for both the two-tailed and one-tailed "
    "tests of significance of p1 from p2.");
const QString kGivenBy = QStringLiteral("The z statistic for testing this hypothesis is given by");

// left / right: the control's left edge or the end of a right-aligned
// label (-1: not fixed); size: invalid where the label sizes to its text.
void Control(const QString& name, const QString& sheet, const QString& kind, int left, int right, int top, QSize size,
             const QString& text = {}, int pixels = 13)
{
    QTest::addRow("%s", qPrintable(name)) << name << sheet << kind << left << right << top << size << text << pixels;
}

void Label(const QString& name, const QString& sheet, int left, int top, const QString& text)
{
    Control(name, sheet, "label", left, -1, top, QSize(), text);
}

void RightLabel(const QString& name, const QString& sheet, int right, int top, const QString& text)
{
    Control(name, sheet, "label", -1, right, top, QSize(), text);
}

void Text(const QString& name, const QString& sheet, QRect place, const QString& text, int pixels)
{
    Control(name, sheet, "text", place.x(), -1, place.y(), place.size(), text, pixels);
}

void Input(const QString& name, const QString& sheet, int left, int top, QSize size = QSize(121, 24))
{
    Control(name, sheet, "input", left, -1, top, size);
}

void Result(const QString& name, const QString& sheet, int left, int top, QSize size = QSize(121, 24))
{
    Control(name, sheet, "result", left, -1, top, size);
}

void Picture(const QString& name, const QString& sheet, QRect place, const QString& picture)
{
    Control(name, sheet, "picture", place.x(), -1, place.y(), place.size(), picture);
}

// z and the four levels: the fields' left edges, the tops of z and of the
// two rows, and the labels' names (z, two tail, one tail, rows).
void ResultBlock(const QString& id, const QString& sheet, int zLeft, int zTop, int twoLeft, int oneLeft, int sigTop,
                 int confTop)
{
    Result("EditZScore" + id, sheet, zLeft, zTop);
    Result("EditTwoTailSig" + id, sheet, twoLeft, sigTop, QSize(70, 24));
    Result("EditOneTailSig" + id, sheet, oneLeft, sigTop, QSize(70, 24));
    Result("EditTwoTailConf" + id, sheet, twoLeft, confTop, QSize(70, 24));
    Result("EditOneTailConf" + id, sheet, oneLeft, confTop, QSize(70, 24));
}

struct PercentPage {
    QString id, sheet;
    QStringList inputs, captions, labels;  // labels: inputs', z, Two tail, One tail, rows, then the two "%"
    int percentLeft;
    QString zCaption;
};

// A label of the table: its text whole, in Verdana of its size; `kind`
// "text" for the long ones, which wrap within their place.
void CompareLabel(QWidget* control, const QString& kind, const QString& text, int pixels, bool rightAligned, QSize size,
                  QRect place)
{
    auto* label = qobject_cast<QLabel*>(control);
    QVERIFY(label);
    QCOMPARE(label->text(), text);
    QCOMPARE(label->textFormat(), Qt::PlainText);  // runs of blanks are kept
    QCOMPARE(label->font().family(), QStringLiteral("Verdana"));
    QCOMPARE(label->font().pixelSize(), pixels);
    if (rightAligned)
        QVERIFY(label->alignment() & Qt::AlignRight);
    // The whole text shows: nothing clipped.
    if (kind == QLatin1String("text")) {
        QVERIFY(label->wordWrap() || size.height() <= 16);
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
    QCOMPARE(edit->maxLength(), 32767);  // no limit of its own
    const QPalette palette = edit->palette();
    QCOMPARE(palette.color(QPalette::Base) == palette.color(QPalette::Button), result);
    QCOMPARE(edit->font().pixelSize(), 13);
}

}  // namespace

class SignificanceLayoutTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TDuzurIzevoForm> m_window;

private slots:
    void cleanupTestCase() { m_window.reset(); }

    void controlsAreAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("top");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("pixels");

        // F1 to F3 share one layout.
        const QList<PercentPage> percentPages{
            {"F1",
             "TabSheet3",
             {"EditP1F1", "EditP2F1", "EditNF1"},
             {"Percent #1 (p1)", "Percent #2 (p2)", "Sample size (n)"},
             {"Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label113", "Label114"},
             304,
             "z score"},
            {"F2",
             "TabSheet4",
             {"EditP1F2", "EditP2F2", "EditN1F2", "EditN2F2"},
             {"Percent #1 (p1)", "Percent #2 (p2)", "Sample size #1 (n1)", "Sample size #2 (n2)"},
             {"Label9", "Label10", "Label11", "Label12", "Label13", "Label14", "Label15", "Label16", "Label17",
              "Label104", "Label105"},
             302,
             "z score"},
            {"F3",
             "TabSheet5",
             {"EditObservedpF3", "EditTheoreticalPF3", "EditNF3"},
             {"Observed p (p)", "Theoretical P (P)", "Sample size (n)"},
             {"Label18", "Label19", "Label20", "Label21", "Label22", "Label23", "Label24", "Label25", "Label115",
              "Label116"},
             305,
             "Z score"},
        };
        for (const PercentPage& p : percentPages) {
            const qsizetype n = p.inputs.size();
            for (qsizetype i = 0; i < n; ++i) {
                Input(p.inputs[i], p.sheet, 176, 32 + 48 * int(i));
                RightLabel(p.labels[i], p.sheet, 155, 35 + 48 * int(i), p.captions[i]);
            }
            Control(p.labels[n + 5], p.sheet, "label", p.percentLeft, -1, 35, QSize(13, 16), "%");
            Control(p.labels[n + 6], p.sheet, "label", p.percentLeft, -1, 83, QSize(13, 16), "%");
            RightLabel(p.labels[n], p.sheet, 155, 300, p.zCaption);
            Label(p.labels[n + 1], p.sheet, 176, 338, "Two tail");
            Label(p.labels[n + 2], p.sheet, 257, 338, "One tail");
            RightLabel(p.labels[n + 3], p.sheet, 155, 366, "Significance level");
            RightLabel(p.labels[n + 4], p.sheet, 155, 398, "Confidence level");
            ResultBlock(p.id, p.sheet, 176, 297, 165, 247, 363, 395);
        }
        Text("Label73", "TabSheet3", {358, 32, 425, 144},
             "The test statistic for testing whether the observed proportions in two categories from a single "
             "sample is used when one wants to know whether the fraction of responses in two stub entries (e.g., "
             "top box and second box on a rating scale, two different income levels) are not significantly "
             "different.  Since these two proportions are correlated (as all the proportions must add to 1, the "
             "higher one proportion is the lower the other one must be) one must take this correlation into "
             "account in determining the test statistic.",
             13);
        Text("Label74", "TabSheet3", {358, 192, 414, 64},
             "Here we test whether p1, an observed proportion in category 1, is significantly different from p2, "
             "an observed proportion in category 2, based on a random sample of size n.  The z statistic for "
             "testing this hypothesis is given by",
             13);
        Picture("Image1", "TabSheet3", {424, 275, 252, 81}, ":/images/formula-f1.svg");
        Text("Label75", "TabSheet3", {358, 368, 398, 48}, kNote, 13);
        Text("Label77", "TabSheet4", {371, 24, 399, 80},
             "Here we test whether an observed proportion p1 based on a random sample of size n1 is significantly "
             "different from an observed proportion p2 based on an independent sample of size n2. The z "
             "statistic for testing this hypothesis is given by",
             13);
        Picture("Image2", "TabSheet4", {458, 114, 202, 78}, ":/images/formula-f2.svg");
        Text("Label76", "TabSheet4", {371, 210, 399, 48}, kNote, 13);
        Text("Label78", "TabSheet5", {371, 24, 386, 64},
             "Here we test whether an observed proportion p based on a random sample of size n is significantly "
             "different from a theoretical proportion P.  The z statistic for testing this hypothesis is given by",
             13);
        Picture("Image3", "TabSheet5", {486, 91, 129, 58}, ":/images/formula-f3.svg");
        Text("Label79", "TabSheet5", {371, 152, 399, 48}, kNote, 13);

        // F4: the 2 x 2 table and its derived outputs.
        const QString f4 = "TabSheet6";
        Label("Label36", f4, 158, 13, "Sample 1");
        Label("Label39", f4, 73, 38, "Code");
        Label("Label40", f4, 149, 38, "1");
        Label("Label41", f4, 221, 38, "0");
        Label("Label35", f4, 8, 77, "Sample 2");
        Label("Label37", f4, 98, 63, "1");
        Label("Label38", f4, 98, 95, "0");
        Input("EditSample_11", f4, 127, 60, QSize(49, 24));
        Input("EditSample_10", f4, 199, 60, QSize(49, 24));
        Input("EditSample_01", f4, 127, 92, QSize(49, 24));
        Input("EditSample_00", f4, 199, 92, QSize(49, 24));
        Result("Editp1F4", f4, 105, 142);
        Result("Editp2F4", f4, 105, 176);
        Result("EditNF4", f4, 105, 211);
        Result("EditCorrelationF4", f4, 105, 245);
        RightLabel("Label31", f4, 84, 145, "p1");
        RightLabel("Label32", f4, 84, 179, "p2");
        RightLabel("Label34", f4, 84, 214, "n");
        RightLabel("Label33", f4, 84, 248, "Correlation");
        Control("Label117", f4, "label", 237, -1, 145, QSize(13, 16), "%");
        Control("Label118", f4, "label", 237, -1, 179, QSize(13, 16), "%");
        Label("Label26", f4, 58, 307, "z score");
        Label("Label27", f4, 140, 339, "Two tail");
        Label("Label28", f4, 221, 339, "One tail");
        Label("Label30", f4, 5, 367, "Significance level");
        Label("Label29", f4, 11, 399, "Confidence level");
        ResultBlock("F4", f4, 127, 304, 129, 211, 364, 396);
        Text("Label80", f4, {303, 11, 480, 70},
             "Here we observe two matched samples (e.g., the same respondents twice, as in a before-after design, "
             "or a husband-wife sample), whose responses are probably correlated, and wish to test whether the "
             "proportions having a particular characteristic in each of the two populations from which the "
             "samples were drawn are significantly different.",
             12);
        Text("Label81", f4, {303, 89, 487, 98},
             "To perform this test one needs more than just the two sample proportions; one needs information on "
             "the correlation between the proportions in the two samples. The easiest way to perform this test is "
             "to input the frequencies of the joint occurrences in the matched samples of the characteristics (or "
             "lack thereof). Put simply, if the presence of the characteristic is coded 1 and the absence of the "
             "characteristic is coded 0, then one must record the frequency of (1,1),(1,0),(0,1) and (0,0) in the "
             "two samples.",
             12);
        Text("Label82", f4, {303, 197, 487, 70},
             "This tool calculates the two sample proportions (p1 and p2) as well as the sample size of each of "
             "the two matched samples (n) from the four table entries. It also calculates the correlation between "
             "the two sample proportions. The z statistic for testing the hypothesis that p1 and p2 are not "
             "significantly different is given by",
             12);
        Picture("Image4", f4, {384, 270, 311, 76}, ":/images/formula-f4.svg");
        Text("Label84", f4, {303, 348, 462, 28},
             "where p11 is the fraction of the n matched observations who responded with a 1 in both samples. ", 12);
        Text("Label83", f4, {303, 386, 452, 28}, kNote, 12);

        // F5 to F7 share the result block; their inputs differ.
        struct AveragesInput {
            QString name, label, caption;
            int top;
        };
        const auto averagesPage = [](const QString& id, const QString& sheet, int fieldLeft,
                                     const QList<AveragesInput>& inputs, const QStringList& resultLabels) {
            for (const AveragesInput& input : inputs) {
                Input(input.name, sheet, fieldLeft, input.top);
                RightLabel(input.label, sheet, fieldLeft - 21, input.top + 3, input.caption);
            }
            RightLabel(resultLabels[0], sheet, 163, 300, "z score");
            Label(resultLabels[1], sheet, 184, 338, "Two tail");
            Label(resultLabels[2], sheet, 265, 338, "One tail");
            RightLabel(resultLabels[3], sheet, 163, 366, "Significance level");
            RightLabel(resultLabels[4], sheet, 163, 398, "Confidence level");
            ResultBlock(id, sheet, 184, 297, 173, 255, 363, 395);
        };
        averagesPage("F5", "TabSheet7", 224,
                     {{"EditMean1F5", "Label42", "Mean #1 (x1)", 32},
                      {"EditStdDev1F5", "Label43", "Standard deviation #1 (s1)", 67},
                      {"EditN1F5", "Label44", "Sample size #1 (n1)", 102},
                      {"EditMean2F5", "Label45", "Mean #2 (x2)", 168},
                      {"EditStdDev2F5", "Label46", "Standard deviation #2 (s2)", 203},
                      {"EditN2F5", "Label47", "Sample size #2 (n2)", 238}},
                     {"Label48", "Label49", "Label50", "Label51", "Label52"});
        averagesPage("F6", "TabSheet8", 184,
                     {{"EditXF6", "Label53", "Observed mean (x)", 32},
                      {"EditMF6", "Label54", "Theoretical mean (m)", 80},
                      {"EditSF6", "Label55", "Standard deviation (s)", 128},
                      {"EditNF6", "Label56", "Sample size (n)", 176}},
                     {"Label57", "Label58", "Label59", "Label60", "Label61"});
        averagesPage("F7", "TabSheet9", 224,
                     {{"Editx1F7", "Label62", "Mean #1 (x1)", 32},
                      {"Edits1F7", "Label63", "Standard deviation #1 (s1)", 67},
                      {"Editx2F7", "Label64", "Mean #2 (x2)", 114},
                      {"Edits2F7", "Label65", "Standard deviation #2 (s2)", 149},
                      {"EditrF7", "Label66", "Correlation (r)", 196},
                      {"EditnF7", "Label67", "Sample size (n)", 231}},
                     {"Label68", "Label69", "Label70", "Label71", "Label72"});
        Text("Label86", "TabSheet7", {392, 27, 389, 70},
             "Here we test whether an observed mean x1 based on a random sample of size n1 is significantly "
             "different from an observed mean x2 based on an independent sample of size n2.  To perform this test "
             "one needs additionally the standard deviations s1 and s2 from samples 1 and  2.",
             12);
        Text("Label87", "TabSheet7", {392, 109, 351, 16}, kGivenBy, 13);
        Picture("Image5", "TabSheet7", {453, 137, 253, 93}, ":/images/formula-f5.svg");
        Text("Label85", "TabSheet7", {384, 239, 394, 42}, kNote, 12);
        Text("Label88", "TabSheet8", {392, 27, 362, 70},
             "Here we test whether an observed mean x based on a random sample of size n is significantly "
             "different from a theoretical mean m.  To perform this test one also needs the value of the standard "
             "deviation s.  The z statistic for testing this hypothesis is given by",
             12);
        Picture("Image6", "TabSheet8", {487, 107, 147, 64}, ":/images/formula-f6.svg");
        Text("Label89", "TabSheet8", {392, 181, 373, 42}, kNote, 12);
        Text("Label91", "TabSheet9", {392, 27, 380, 84},
             "Here we test whether an observed mean x1 is significantly different from an observed mean x2 when "
             "these means are based on a matched pair of samples of size n.   To perform this test one needs "
             "additionally the standard deviations s1 and s2 from samples 1 and  2, as well as the correlation (r) "
             "between the scores in samples 1 and 2.",
             12);
        Text("Label92", "TabSheet9", {392, 121, 351, 16}, kGivenBy, 13);
        Picture("Image7", "TabSheet9", {436, 143, 266, 94}, ":/images/formula-f7.svg");
        Text("Label90", "TabSheet9", {392, 242, 373, 42}, kNote, 12);
    }
    void controlsAreAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, sheet);
        QFETCH(QString, kind);
        QFETCH(int, left);
        QFETCH(int, right);
        QFETCH(int, top);
        QFETCH(QSize, size);
        QFETCH(QString, text);
        QFETCH(int, pixels);
        // One window for the whole table: nothing here changes it.
        if (!m_window)
            m_window = OpenWindow({"2"});
        TDuzurIzevoForm* w = m_window.get();

        QWidget* control = harness::Find<QWidget>(w, name);
        QVERIFY2(control, qPrintable(name));
        QCOMPARE(control->parentWidget()->objectName(), sheet);
        const QRect place = control->geometry();
        if (left >= 0)
            QCOMPARE(place.x(), left);
        if (right >= 0)
            QCOMPARE(place.x() + place.width(), right);
        QCOMPARE(place.y(), top);
        if (size.isValid())
            QCOMPARE(place.size(), size);

        if (kind == QLatin1String("label") || kind == QLatin1String("text")) {
            CompareLabel(control, kind, text, pixels, right >= 0, size, place);
        } else if (kind == QLatin1String("picture")) {
            auto* picture = qobject_cast<ImageControl*>(control);
            QVERIFY(picture);
            QCOMPARE(picture->picture(), text);
            QVERIFY(QFile::exists(text));
        } else {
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
                harness::Type(edit, "12");
                QVERIFY2(edit->text().isEmpty(), qPrintable(name));
            }
    }

    void focusFollowsTheDesignedOrder_data()
    {
        QTest::addColumn<QStringList>("order");
        for (const SignificancePage& page : SignificancePages()) {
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
        harness::Reveal(harness::Find<QWidget>(w.get(), order.first()));
        for (qsizetype i = 1; i < order.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget());
            QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
        }
    }
};

QTEST_MAIN(SignificanceLayoutTest)
#include "tst_significance_layout.moc"
