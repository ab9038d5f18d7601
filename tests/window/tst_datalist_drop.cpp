// Files dropped on the data list: their values go in as a paste of them
// would, at the line under the drop point, and the list's usual change
// handling runs (validation, message, statistics). Never a file address.
#include "Harness.h"

#include "datalist/DataListEdit.h"

#include <QDropEvent>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

using harness::OpenWindow;
using harness::TextOf;

namespace {

enum class At { Start, MiddleOfFirstLine, End };

// A point of the list's viewport over the text position.
QPoint PointAt(DataListEdit* list, At at)
{
    if (at == At::End)
        return QPoint(20, list->viewport()->height() - 5);
    return list->CursorRectAt(at == At::Start ? 0 : 1).center();
}

// Drags the addresses over the list as a file manager would (address list
// and the addresses as text) and drops them. True when the list took the
// drag and the drop.
bool DropUrls(DataListEdit* list, const QList<QUrl>& urls, QPoint point)
{
    QMimeData mime;
    mime.setUrls(urls);
    QStringList texts;
    for (const QUrl& url : urls)
        texts << url.toString();
    mime.setText(texts.join(u'\n'));
    QWidget* viewport = list->viewport();
    QDragEnterEvent enter(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(point, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent drop(QPointF(point), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(viewport, &drop);
    return drop.isAccepted();
}

}  // namespace

class DataListDropTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QUrl File(const QString& name, const QByteArray& bytes)
    {
        QFile file(dir_.filePath(name));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
            qFatal("cannot write %s", qPrintable(file.fileName()));
        return QUrl::fromLocalFile(file.fileName());
    }

private slots:
    void droppedFileGivesItsValues_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("items");

        const QByteArray csv = "12,34\r\n7.5,19\r\n\"3\",\"a, b\"\r\n";
        QTest::newRow("csv on empty list") << "" << int(At::End) << "survey.csv" << csv << "12\n7.5\n3"
                                           << "3";
        QTest::newRow("csv after the list") << "1\n2" << int(At::End) << "survey.csv" << csv << "1\n2\n12\n7.5\n3"
                                            << "5";
        QTest::newRow("csv at the start") << "1\n2" << int(At::Start) << "survey.csv" << csv << "12\n7.5\n3\n1\n2"
                                          << "5";
        QTest::newRow("csv inside a line goes after it")
            << "10\n20" << int(At::MiddleOfFirstLine) << "survey.csv" << csv << "10\n12\n7.5\n3\n20"
            << "5";
        // A spreadsheet's export: its header row is left out, so no box comes.
        QTest::newRow("csv with a header row")
            << "1" << int(At::End) << "survey.csv" << QByteArray("\xEF\xBB\xBFScore,Age\r\n12,34\r\n7.5,19\r\n")
            << "1\n12\n7.5"
            << "3";
        QTest::newRow("plain list") << "" << int(At::End) << "values.txt" << QByteArray("4\n5\n6\n") << "4\n5\n6"
                                    << "3";
        // A spreadsheet's "Unicode text": UTF-16 with a byte-order mark, tab-separated.
        QByteArray utf16("\xFF\xFE", 2);
        for (QChar c : QStringLiteral("8\tx\r\n9\ty\r\n"))
            utf16 += QByteArray(reinterpret_cast<const char*>(&c), 2);
        QTest::newRow("UTF-16 tab-separated") << "" << int(At::End) << "export.txt" << utf16 << "8\n9"
                                              << "2";
    }
    void droppedFileGivesItsValues()
    {
        QFETCH(QString, before);
        QFETCH(int, at);
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, after);
        QFETCH(QString, items);
        auto w = OpenWindow();
        auto* list = harness::Memo(w.get());
        if (!before.isEmpty())
            harness::Paste(list, before);
        QVERIFY(DropUrls(list, {File(name, bytes)}, PointAt(list, At(at))));
        QCOMPARE(TextOf(list), after);
        QVERIFY(!TextOf(list).contains("file:"));
        QCOMPARE(harness::Field(w.get(), "editNumberOfItems"), items);
        QVERIFY(harness::TakeBoxes().isEmpty());

        // One undo takes the whole drop back.
        harness::Reveal(list);
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(TextOf(list), before);
    }

    // Below the header, text is validated as a paste of it would be; a
    // header line pasted (not dropped) is marked as before.
    void textIsValidatedAsAPasteWouldBe()
    {
        auto w = OpenWindow();
        auto* list = harness::Memo(w.get());
        QVERIFY(DropUrls(list, {File("survey.csv", "score,age\n12,34\nn/a,19\n")}, PointAt(list, At::End)));
        QCOMPARE(TextOf(list), "12\n* n/a");
        QList<harness::BoxRecord> boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, harness::kInvalidValuesMessage);
        QCOMPARE(harness::Field(w.get(), "editNumberOfItems"), "1");

        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        harness::Paste(list, "\nscore\n13");
        QCOMPARE(TextOf(list), "12\n* n/a\n* score\n13");
        boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, harness::kInvalidValuesMessage);
    }

    void severalFilesGoInInOrder()
    {
        auto w = OpenWindow();
        auto* list = harness::Memo(w.get());
        QVERIFY(DropUrls(list, {File("a.csv", "1,x\n2,y"), File("b.txt", "3\n")}, PointAt(list, At::End)));
        QCOMPARE(TextOf(list), "1\n2\n3");
    }

    void addressesThatAreNotFilesAreRefused()
    {
        auto w = OpenWindow();
        auto* list = harness::Memo(w.get());
        harness::Paste(list, "1");
        QVERIFY(!DropUrls(list, {QUrl("https://www.example.com/survey.csv")}, PointAt(list, At::End)));
        QCOMPARE(TextOf(list), "1");
        // A folder or a missing file gives nothing either.
        DropUrls(list, {QUrl::fromLocalFile(dir_.path()), QUrl::fromLocalFile(dir_.filePath("none.csv"))},
                 PointAt(list, At::End));
        QCOMPARE(TextOf(list), "1");
        QVERIFY(harness::TakeBoxes().isEmpty());
    }
};

QTEST_MAIN(DataListDropTest)
#include "tst_datalist_drop.moc"
