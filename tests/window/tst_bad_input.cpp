// Hostile pastes into the data list: nothing freezes, no visible character
// is lost (control characters at a line's ends count as blanks, as in any
// field), and the user sees at most one clear message.
#include "Harness.h"

#include "datalist/DataListEdit.h"

using harness::Field;
using harness::kInvalidValuesMessage;
using harness::TextOf;

class BadInputTest : public QObject {
    Q_OBJECT

private slots:
    void pasteKeepsEveryVisibleCharacterWithOneMessage_data()
    {
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("count");

        // Two values that differ only in their last digit, after 100,000
        // zeros: the frequency table's natural order compares the runs.
        const QString zeros(99999, QLatin1Char('0'));
        const QString tiny1 = "0." + zeros + "1", tiny2 = "0." + zeros + "2";
        QTest::newRow("100,000-digit lines")
            << tiny2 + "\n" + tiny1 + "\n" + tiny2 << tiny2 + "\n" + tiny1 + "\n" + tiny2 << QStringList{} << "3";
        const QString longInteger = "1" + QString(4999, QLatin1Char('0'));
        QTest::newRow("5,000-digit number")
            << "1\n" + longInteger + "\n2"
            << "1\n" + longInteger + "\n2" << QStringList{"Pelmora Quick Significance Test: Floating point overflow."}
            << "3";
        QTest::newRow("control characters") << QString::fromUtf16(u"1\n\u0001\u0002\n2\u0007\n3\u0007x\n\u001b[31m\n4")
                                            << QString::fromUtf16(u"1\n2\u0007\n* 3\u0007x\n* [31m\n4")
                                            << QStringList{"Error: " + kInvalidValuesMessage} << "3";
        // Qt's clipboard and text box end a text at a NUL character; what
        // they pass on is taken as ever.
        QTest::newRow("NUL inside a line")
            << QString::fromUtf16(u"1\n5\u0000x\n2") << QStringLiteral("1\n5") << QStringList{} << "2";
        QTest::newRow("right-to-left text and emoji")
            << QString::fromUtf16(u"\u0661\u0662\u0663\n\u05E9\u05DC\u05D5\u05DD 5\n5\n\U0001F600\n7\n\u202E8")
            << QString::fromUtf16(u"* \u0661\u0662\u0663\n* \u05E9\u05DC\u05D5\u05DD 5\n5\n* \U0001F600\n7\n* \u202E8")
            << QStringList{"Error: " + kInvalidValuesMessage} << "2";
        QTest::newRow("mixed line breaks") << QString::fromUtf16(u"1\r\n2\n3\u2028"
                                                                 u"4\u2029"
                                                                 u"5\r\n")
                                           << QStringLiteral("1\n2\n3\n4\n5\n") << QStringList{} << "5";
    }
    void pasteKeepsEveryVisibleCharacterWithOneMessage()
    {
        QFETCH(QString, pasted);
        QFETCH(QString, list);
        QFETCH(QStringList, boxes);
        QFETCH(QString, count);
        auto w = harness::OpenWindow();
        auto* memo = harness::Memo(w.get());
        harness::Paste(memo, pasted);
        QCOMPARE(TextOf(memo), list);
        QStringList shown;
        for (const harness::BoxRecord& box : harness::TakeBoxes())
            shown << box.caption + ": " + box.text;
        QCOMPARE(shown, boxes);
        QCOMPARE(Field(w.get(), "editNumberOfItems"), count);
        // Typing on after it works as ever.
        QTest::keyClick(memo, Qt::Key_End, Qt::ControlModifier);
        harness::Type(memo, QStringLiteral("\n9"));
        QCOMPARE(TextOf(memo), list + (list.endsWith('\n') ? "" : "\n") + "9");
    }
};

QTEST_MAIN(BadInputTest)
#include "tst_bad_input.moc"
