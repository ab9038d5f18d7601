// A computation's floating-point faults are its own: whatever the window
// system does while a handler runs (painting, fonts, the event loop of a
// modal box) may leave status flags raised, and that must change nothing
// the user sees. Each flow runs twice, in a plain window and with every
// event raising the overflow, division-by-zero and invalid flags; the
// boxes, every field and the frequency grid must come out the same.
#include "Harness.h"

#include "datalist/DataListEdit.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QTableView>
#include <cfenv>
#include <functional>

namespace {

// Raises the fault flags on every event of the application.
class HostileWindowSystem : public QObject {
protected:
    // Installed on the application object, the filter sees an event before its receiver does.
    // Returning false lets the event go on, so the hostile run handles the same events as the
    // plain one and differs only in the flags.
    bool eventFilter(QObject*, QEvent*) override
    {
        // This sets sticky status bits and no more. They stay set until somebody clears them, so a
        // later flag check in a handler would meet them.
        std::feraiseexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
        return false;
    }
};

struct Seen {
    QStringList boxes;
    QStringList fields;
    QStringList grid;
};

using Flow = std::function<void(QWidget*)>;

// Plays a flow in a fresh window and records what it left behind. The plain and the hostile run
// share this path, so a difference between their records comes from the raised flags.
Seen Run(const Flow& flow, bool hostile)
{
    auto w = harness::OpenWindow();
    HostileWindowSystem filter;
    if (hostile)
        qApp->installEventFilter(&filter);
    flow(w.get());
    // Removing a filter that was not installed does nothing, so the plain run can pass here too.
    // From here on reading the results raises no more flags.
    qApp->removeEventFilter(&filter);
    // The flags belong to the thread, not to the window; left set, they would carry over into the
    // next run.
    std::feclearexcept(FE_ALL_EXCEPT);
    Seen seen;
    for (const harness::BoxRecord& box : harness::TakeBoxes())
        seen.boxes << box.caption + QLatin1String(": ") + box.text;
    for (QLineEdit* edit : w->findChildren<QLineEdit*>())
        seen.fields << edit->objectName() + QLatin1Char('=') + edit->text();
    const QAbstractItemModel* model = harness::Find<QTableView>(w.get(), QStringLiteral("StringGrid1"))->model();
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < model->columnCount(); ++c)
            seen.grid << model->data(model->index(r, c)).toString();
    return seen;
}

QString FieldOf(const Seen& seen, const QString& name)
{
    for (const QString& f : seen.fields)
        if (f.startsWith(name + QLatin1Char('=')))
            return f.mid(name.size() + 1);
    return QStringLiteral("<none>");
}

void Enter(QWidget* w, const char* name, const QString& text)
{
    auto* edit = harness::Find<QLineEdit>(w, QString::fromLatin1(name));
    QVERIFY(edit);
    harness::Clear(edit);
    harness::Type(edit, text);
}

}  // namespace

// Flow travels through the test table as a QVariant, which needs the type declared, and the macro
// must stand outside any namespace.
Q_DECLARE_METATYPE(Flow)

class FaultsTest : public QObject {
    Q_OBJECT

private slots:
    void flowsLookTheSameWhateverTheWindowSystemRaises_data()
    {
        QTest::addColumn<Flow>("flow");
        QTest::addColumn<QStringList>("boxes");
        QTest::addColumn<QString>("field");  // name=text, a result that must be on show
        const QString invalid = "Error: " + harness::kInvalidValuesMessage;
        // The line "abc" does not count: the eight numbers add up to 55.5, and 55.5 / 8 = 6.9375
        // shows as 6.938.
        QTest::newRow("pasted column with a header line") << Flow([](QWidget* w) {
            harness::Paste(harness::Memo(w), QStringLiteral("3\n5\n7\n7\n9\n12\n4.5\nabc\n8"));
        }) << QStringList{invalid} << QStringLiteral("editMean=6.938");
        const QString overflow = QStringLiteral("Pelmora Quick Significance Test: Floating point overflow.");
        // This is 1e100. Its square still fits a double, whose limit is about 1.8e308, but its
        // fourth power does not.
        const QString huge = QStringLiteral("1") + QString(100, QLatin1Char('0'));
        QTest::newRow("overflowing statistics, then Sort: one box each") << Flow([huge](QWidget* w) {
            harness::Paste(harness::Memo(w), huge + QStringLiteral("\n0\n5"));
            harness::Click(harness::Find<QWidget>(w, QStringLiteral("btnSort")));
        }) << QStringList{overflow, overflow} << QStringLiteral("editNumberOfItems=3");
        QTest::newRow("margin of error with a percentage outside 0-100")
            << Flow([](QWidget* w) {
                   Enter(w, "EditSampleSize2", QStringLiteral("400"));
                   // The keystrokes pass through 1 and 15, both in range, so only the full 150
                   // brings up the box.
                   Enter(w, "EditSSPercentage2", QStringLiteral("150"));
               })
            << QStringList{QStringLiteral("%1: sqrt: DOMAIN error")
                               .arg(QFileInfo(QCoreApplication::applicationFilePath()).fileName())}
            << QStringLiteral("EditResultingConfidenceInterval=+NAN");
        QTest::newRow("sample size") << Flow([](QWidget* w) {
            Enter(w, "EditConfidenceInterval1", QStringLiteral("5"));
        }) << QStringList{} << QStringLiteral("EditSampleSizeNeeded=385");
        QTest::newRow("significance test with a percentage above 100") << Flow([](QWidget* w) {
            Enter(w, "EditNF1", QStringLiteral("200"));
            Enter(w, "EditP2F1", QStringLiteral("30"));
            // 140 gives the one box, then 40 replaces it, so the row also shows that a result
            // follows a refused input.
            Enter(w, "EditP1F1", QStringLiteral("140"));
            Enter(w, "EditP1F1", QStringLiteral("40"));
        }) << QStringList{QStringLiteral("Error: The value for Percent #1 cannot exceed 100.")}
                                                                       << QStringLiteral("EditZScoreF1=1.703");
        QTest::newRow("calculator") << Flow([](QWidget* w) {
            for (const char* key : {"Image12", "ImageDivide", "Image14", "ImageEquals"})
                harness::Click(harness::Find<QWidget>(w, QString::fromLatin1(key)));
        }) << QStringList{} << QStringLiteral("editDisplay=0.6");
    }
    void flowsLookTheSameWhateverTheWindowSystemRaises()
    {
        QFETCH(Flow, flow);
        QFETCH(QStringList, boxes);
        QFETCH(QString, field);
        // The plain run is held to the table first and the hostile run to the plain one, so a
        // wrong expectation fails before the flags come into question.
        const Seen plain = Run(flow, false);
        const Seen hostile = Run(flow, true);
        QCOMPARE(plain.boxes, boxes);
        const QString name = field.section(QLatin1Char('='), 0, 0);
        QCOMPARE(name + QLatin1Char('=') + FieldOf(plain, name), field);
        QCOMPARE(hostile.boxes, plain.boxes);
        QCOMPARE(hostile.fields, plain.fields);
        QCOMPARE(hostile.grid, plain.grid);
    }
};

QTEST_MAIN(FaultsTest)
#include "tst_faults.moc"
