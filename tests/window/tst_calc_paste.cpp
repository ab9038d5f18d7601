// The copy buttons' HTML, and a test page's Copy Results, as LibreOffice
// Calc reads it; and the other way, a sheet as Calc copies it (its HTML and
// its text) pasted into the crosstab's memo. Calc itself (headless, its HTML import, the one a paste
// runs) turns each copied table into a flat spreadsheet, under an English and a German locale, and every
// cell is compared with what the window put on the clipboard: texts as
// texts, numbers as numbers with their values, shown with the window's
// decimals wherever Calc can keep them.
//
// Calc's HTML import makes a cell's format in a scratch number formatter of
// its own, so only the formats built into every formatter reach the sheet:
// whole numbers and two decimals. Other decimals arrive as the value in the
// general format; Excel reads them all (mso-number-format).
#include "Harness.h"

#include "datalist/DataListEdit.h"
#include "numeric/Numeric.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>
#include <cmath>
#include <utility>

namespace {

struct Cell {
    QString type;  // office:value-type: "float", "string", or empty
    QString value;
    QString shown;
};

// The rows of the first sheet that hold something, cells as stored.
QList<QList<Cell>> ReadFlatSpreadsheet(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QXmlStreamReader xml(&file);
    QList<QList<Cell>> rows;
    int tables = 0;
    while (!xml.atEnd() && tables < 2) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.qualifiedName() == u"table:table") {
            ++tables;
        } else if (xml.qualifiedName() == u"table:table-row") {
            rows.append(QList<Cell>());
        } else if (xml.qualifiedName() == u"table:table-cell" && !rows.isEmpty()) {
            const auto attributes = xml.attributes();
            Cell cell{
                attributes.value("office:value-type").toString(), attributes.value("office:value").toString(), {}};
            const int repeated = std::max(1, attributes.value("table:number-columns-repeated").toInt());
            // The shown text is the paragraph's; the rest is the file's indentation.
            while (!(xml.isEndElement() && xml.qualifiedName() == u"table:table-cell") && !xml.atEnd()) {
                xml.readNext();
                if (xml.isStartElement() && xml.qualifiedName() == u"text:p")
                    cell.shown += xml.readElementText(QXmlStreamReader::IncludeChildElements);
            }
            if (!cell.type.isEmpty())
                for (int i = 0; i < repeated; ++i)
                    rows.last().append(cell);
        }
    }
    rows.removeIf([](const QList<Cell>& row) { return row.isEmpty(); });
    return rows;
}

// UCB admissions by gender with its totals, as a flat spreadsheet in the
// given language whose counts show thousands separators (#,##0).
QString UcbSheet(const QString& language, const QString& country)
{
    const QStringList rows[] = {{"", "Male", "Female", "Total"},
                                {"Admitted", "1198", "557", "1755"},
                                {"Rejected", "1493", "1278", "2771"},
                                {"Total", "2691", "1835", "4526"}};
    QString table;
    for (const QStringList& row : rows) {
        table += "<table:table-row>";
        for (const QString& cell : row) {
            bool number = false;
            cell.toInt(&number);
            if (number)
                table += QStringLiteral("<table:table-cell table:style-name=\"ce1\" office:value-type=\"float\" "
                                        "office:value=\"%1\"/>")
                             .arg(cell);
            else if (cell.isEmpty())
                table += "<table:table-cell/>";
            else
                table += QStringLiteral(
                             "<table:table-cell office:value-type=\"string\"><text:p>%1</text:p></table:table-cell>")
                             .arg(cell);
        }
        table += "</table:table-row>\n";
    }
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<office:document xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
               "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
               "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
               "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
               "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
               "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" office:version=\"1.3\" "
               "office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\">\n"
               "<office:styles><style:default-style style:family=\"table-cell\"><style:text-properties "
               "fo:language=\"%1\" fo:country=\"%2\"/></style:default-style></office:styles>\n"
               "<office:automatic-styles><number:number-style style:name=\"N3\" number:language=\"%1\" "
               "number:country=\"%2\"><number:number number:decimal-places=\"0\" number:min-decimal-places=\"0\" "
               "number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>"
               "<style:style style:name=\"ce1\" style:family=\"table-cell\" style:data-style-name=\"N3\"/>"
               "</office:automatic-styles>\n"
               "<office:body><office:spreadsheet><table:table table:name=\"Sheet1\">\n%3"
               "</table:table></office:spreadsheet></office:body></office:document>\n")
        .arg(language, country, table);
}

// Runs Calc headless under a locale; its output, or empty when it failed.
QByteArray RunCalc(const QStringList& arguments, const QString& locale)
{
    QProcess calc;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LC_ALL", locale);
    environment.insert("LANG", locale);
    calc.setProcessEnvironment(environment);
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.start("soffice", arguments);
    if (!calc.waitForFinished(180000) || calc.exitCode() != 0)
        return {};
    const QByteArray output = calc.readAll();
    return output.isEmpty() ? QByteArray("done") : output;
}

QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The crosstab as the window shows it: the grid (header first), the
// results and the three lines.
QStringList CrosstabShown(QWidget* w)
{
    QStringList shown;
    auto* grid = harness::Find<QTableWidget>(w, "GridCT");
    QStringList header;
    for (int c = 0; c < grid->columnCount(); ++c)
        header << grid->horizontalHeaderItem(c)->text();
    shown << header.join('\t');
    for (int r = 0; r < grid->rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->item(r, c)->text();
        shown << cells.join('\t');
    }
    for (const char* name : {"EditChiSqCT", "EditDfCT", "EditPCT", "EditYatesCT", "EditYatesPCT", "EditFisherPCT",
                             "EditVCT", "LblNoteCT", "LblLegendCT", "LblWarnCT"})
        shown << QStringLiteral("%1=%2").arg(name, harness::TextOf(harness::Find<QWidget>(w, name)));
    return shown;
}

struct Copied {
    QString name;
    QString text;
};

}  // namespace

class CalcPasteTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QList<Copied> copied_;

    void Copy(QWidget* w, const char* button, const QString& name)
    {
        harness::Click(harness::Find<QPushButton>(w, button));
        Keep(name);
    }
    // What the clipboard holds, as the file Calc converts.
    void Keep(const QString& name)
    {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        QFile file(dir_.filePath(name + ".html"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(data->html().toUtf8());
        copied_.append({name, data->text()});
    }

private slots:
    void initTestCase()
    {
        QVERIFY2(!QStandardPaths::findExecutable("soffice").isEmpty(),
                 "needs LibreOffice Calc (soffice; scripts/dev.sh installs libreoffice-calc)");
        auto w = harness::OpenWindow();
        harness::Paste(harness::Memo(w.get()), "5\n7\n5\n2.5\n10\n-3");
        auto* precision = harness::Find<QComboBox>(w.get(), "PrecisionComboBox");
        for (int decimals : {0, 2, 3}) {
            harness::Reveal(precision);
            QTest::keyClick(precision, Qt::Key_Home);
            for (int i = 0; i < decimals; ++i)
                QTest::keyClick(precision, Qt::Key_Down);
            QCOMPARE(precision->currentIndex(), decimals);
            Copy(w.get(), "btnCopyResultsToClipboard", QStringLiteral("statistics-%1").arg(decimals));
        }
        Copy(w.get(), "BtnCopyFreqToClip", "frequency");
        // A test page's Copy Results.
        for (const auto& [field, text] :
             {std::pair{"EditP1F2", "52"}, {"EditP2F2", "45"}, {"EditN1F2", "400"}, {"EditN2F2", "380"}})
            harness::Type(harness::Find<QLineEdit>(w.get(), field), text);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        Keep("test-page");
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void cellsAsTheWindowShowedThem_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QChar>("point");
        QTest::newRow("en") << "C.UTF-8" << QChar('.');
        QTest::newRow("de") << "de_DE.UTF-8" << QChar(',');
    }
    void cellsAsTheWindowShowedThem()
    {
        QFETCH(QString, locale);
        QFETCH(QChar, point);
        const QString out = dir_.filePath("out-" + locale);
        QStringList arguments{"-env:UserInstallation=" + QUrl::fromLocalFile(dir_.filePath("profile")).toString(),
                              "--headless",
                              "--norestore",
                              "--infilter=HTML (StarCalc)",
                              "--convert-to",
                              "fods",
                              "--outdir",
                              out};
        for (const Copied& c : copied_)
            arguments << dir_.filePath(c.name + ".html");
        QVERIFY2(!RunCalc(arguments, locale).isEmpty(), "soffice failed or did not finish in 3 minutes");

        for (const Copied& c : copied_) {
            int kept = 0;
            const QList<QList<Cell>> rows = ReadFlatSpreadsheet(out + "/" + c.name + ".fods");
            const QStringList lines = c.text.split('\n', Qt::SkipEmptyParts);
            QCOMPARE(rows.size(), lines.size());
            for (qsizetype r = 0; r < lines.size(); ++r) {
                const QStringList fields = lines[r].split('\t');
                QStringList nonEmpty;
                for (const QString& f : fields)
                    if (!f.trimmed().isEmpty())
                        nonEmpty << f.trimmed();
                QCOMPARE(rows[r].size(), nonEmpty.size());
                for (qsizetype k = 0; k < nonEmpty.size(); ++k) {
                    const QString& text = nonEmpty[k];
                    const Cell& cell = rows[r][k];
                    const QString where = QStringLiteral("%1, row %2: [%3] as %4 %5 [%6]")
                                              .arg(c.name)
                                              .arg(r + 1)
                                              .arg(text, cell.type, cell.value, cell.shown);
                    if (!numeric::IsNumericText(text.toStdString())) {
                        QVERIFY2(cell.type == "string" && cell.shown == text, qPrintable(where));
                        continue;
                    }
                    const double expected = numeric::PrefixToDouble(text.toStdString());
                    QVERIFY2(cell.type == "float", qPrintable(where));
                    QVERIFY2(std::fabs(cell.value.toDouble() - expected) <= 1e-12 * std::fabs(expected),
                             qPrintable(where));
                    const qsizetype at = text.indexOf('.');
                    const qsizetype decimals = at < 0 ? 0 : text.size() - at - 1;
                    if (decimals == 0 || decimals == 2) {
                        QString shown = text;
                        shown.replace('.', point);
                        QVERIFY2(cell.shown == shown, qPrintable(where));
                        ++kept;
                    }
                }
            }
            // Whole numbers and two decimals are shown as copied; at three
            // decimals only the counts are whole (the test page's inputs).
            QVERIFY2(kept >= (c.name == "statistics-3" ? 2
                              : c.name == "test-page"  ? 4
                                                       : 10),
                     qPrintable(QStringLiteral("%1: %2").arg(c.name).arg(kept)));
        }
    }

    // A sheet with totals and thousands separators, as Calc itself copies
    // it (its HTML, with each cell's value, and its text as shown), pasted
    // into the crosstab's memo: the same grid and results as the plain
    // table of counts, whatever the sheet's language.
    void crosstabFromCalcSheets_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("country");
        QTest::addColumn<QString>("shown");  // how the sheet shows 1198
        QTest::newRow("en-US") << "C.UTF-8"
                               << "en"
                               << "US"
                               << "1,198";
        QTest::newRow("de-DE") << "de_DE.UTF-8"
                               << "de"
                               << "DE"
                               << "1.198";
    }
    void crosstabFromCalcSheets()
    {
        QFETCH(QString, locale);
        QFETCH(QString, language);
        QFETCH(QString, country);
        QFETCH(QString, shown);

        const QString sheet = dir_.filePath("ucb-" + language + ".fods");
        {
            QFile file(sheet);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(UcbSheet(language, country).toUtf8());
        }
        const QString out = dir_.filePath("ucb-out-" + language);
        const QString profile = "-env:UserInstallation=" + QUrl::fromLocalFile(dir_.filePath("profile")).toString();
        // Tab-separated, UTF-8, cells as shown: the plain text of a copy.
        for (const QString& to :
             {QStringLiteral("html"), QStringLiteral("txt:Text - txt - csv (StarCalc):9,34,76,1,,0,false,true,true")})
            QVERIFY2(
                !RunCalc({profile, "--headless", "--norestore", "--convert-to", to, "--outdir", out, sheet}, locale)
                     .isEmpty(),
                "soffice failed");
        const QString html = ReadText(out + "/ucb-" + language + ".html");
        const QString plain = ReadText(out + "/ucb-" + language + ".txt");
        QVERIFY2(html.contains(QStringLiteral("sdval=\"1198\"")), qPrintable(html));
        QVERIFY2(plain.contains('\t' + shown + '\t'), qPrintable(plain));

        const QString counts = QStringLiteral("\tMale\tFemale\tTotal\nAdmitted\t1198\t557\t1755\n"
                                              "Rejected\t1493\t1278\t2771\nTotal\t2691\t1835\t4526\n");
        auto typed = harness::OpenWindow();
        harness::Paste(harness::Find<QPlainTextEdit>(typed.get(), "MemoCT"), counts);
        const QStringList expected = CrosstabShown(typed.get());
        QCOMPARE(expected.mid(0, 5),
                 (QStringList{"\tMale (A)\tFemale (B)\tTotal", "Admitted\t44.5 B\t30.4\t38.8",
                              "Rejected\t55.5\t69.6 A\t61.2", "Base\t2691\t1835\t4526", "EditChiSqCT=92.205"}));
        typed.reset();

        auto w = harness::OpenWindow();
        auto* memo = harness::Find<QPlainTextEdit>(w.get(), "MemoCT");
        harness::PasteWithHtml(memo, plain, html);
        QCOMPARE(memo->toPlainText(), counts);
        QCOMPARE(CrosstabShown(w.get()), expected);
        QVERIFY(harness::TakeBoxes().isEmpty());
    }
};

QTEST_MAIN(CalcPasteTest)
#include "tst_calc_paste.moc"
