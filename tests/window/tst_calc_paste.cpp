// The copy buttons' HTML, and a test page's Copy Results, as LibreOffice
// Calc reads it. Calc itself (headless, its HTML import, the one a paste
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
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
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
        QProcess calc;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("LC_ALL", locale);
        environment.insert("LANG", locale);
        calc.setProcessEnvironment(environment);
        calc.setProcessChannelMode(QProcess::MergedChannels);
        calc.start("soffice", arguments);
        QVERIFY2(calc.waitForFinished(180000), "soffice did not finish in 3 minutes");
        QVERIFY2(calc.exitCode() == 0, calc.readAll().constData());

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
};

QTEST_MAIN(CalcPasteTest)
#include "tst_calc_paste.moc"
