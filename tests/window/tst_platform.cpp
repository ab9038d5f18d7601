// What the window does with errors that escape a handler, floating-point
// faults and math-library errors: the boxes the user sees, and that the
// program goes on afterwards.
#include "Harness.h"

#include "app/Platform.h"
#include "numeric/FloatingPoint.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <stdexcept>

class PlatformTest : public QObject {
    Q_OBJECT

    // One X property of a window as xprop prints it.
    static QString XProperty(WId window, const char* name)
    {
        QProcess xprop;
        xprop.start("xprop", {"-id", QString::number(window), name});
        if (!xprop.waitForFinished(30000))
            return {};
        return QString::fromUtf8(xprop.readAllStandardOutput()).trimmed();
    }

private slots:
    // Before any window: X takes WM_CLASS from the name at the first window.
    void initTestCase() { platform::NameApplication(); }

    // The desktop's names for the program: the accessibility bus reads the
    // application name, X the class part of WM_CLASS, the desktop finds the
    // entry by the desktop file name. A title stays the window's own: no
    // display name is appended to a box's caption.
    void applicationIsNamedAsTheProduct()
    {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("Pelmora Quick Tools"));
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("com.pelmora.QuickTools"));
        QAccessibleInterface* application = QAccessible::queryAccessibleInterface(qApp);
        QVERIFY(application);
        QCOMPARE(application->text(QAccessible::Name), QStringLiteral("Pelmora Quick Tools"));
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("WM_CLASS and the X title are checked on the xcb platform");
        auto w = harness::OpenWindow();
        QWidget box;
        box.setWindowTitle(QStringLiteral("Error"));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QString program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
        QCOMPARE(XProperty(w->winId(), "WM_CLASS"),
                 QStringLiteral("WM_CLASS(STRING) = \"%1\", \"Pelmora Quick Tools\"").arg(program));
        QCOMPARE(XProperty(w->winId(), "_NET_WM_NAME"),
                 QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Pelmora Quick Tools\""));
        QCOMPARE(XProperty(box.winId(), "_NET_WM_NAME"), QStringLiteral("_NET_WM_NAME(UTF8_STRING) = \"Error\""));
    }

    void escapedErrorShowsTheErrorBox_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter gets a full stop") << "Something failed"
                                                 << "Something failed.";
        QTest::newRow("full stop kept") << "Done."
                                        << "Done.";
        QTest::newRow("sorts before the point") << "Why!"
                                                << "Why!";
        QTest::newRow("digit") << "Code 7"
                               << "Code 7.";
        QTest::newRow("empty") << ""
                               << "";
    }
    void escapedErrorShowsTheErrorBox()
    {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        auto w = harness::OpenWindow();
        // The handler runs up to its error, and the error goes no further
        // than the guard: the caller (the event loop) goes on.
        bool ran = false;
        bool escaped = false;
        try {
            platform::Guarded([&] {
                ran = true;
                throw std::runtime_error(message.toStdString());
            });
        } catch (...) {
            escaped = true;
        }
        QVERIFY(ran);
        QVERIFY(!escaped);
        const auto boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, QStringLiteral("Pelmora Quick Significance Test"));
        QCOMPARE(boxes[0].text, shown);
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(boxes[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    }

    void silentAbortShowsNothing()
    {
        auto w = harness::OpenWindow();
        platform::Guarded([] { throw platform::AbortError(); });
        QVERIFY(harness::TakeBoxes().isEmpty());
    }

    void floatingPointFaultEndsTheHandler()
    {
        auto w = harness::OpenWindow();
        volatile double big = 1e308;
        bool after = false;
        platform::Guarded([&] {
            numeric::FloatingPointScope scope;
            volatile double r = big * big;
            (void)r;
            numeric::CheckFloatingPoint();
            after = true;
        });
        QVERIFY(!after);
        const auto boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, QStringLiteral("Floating point overflow."));
    }

    void mathErrorIsShownAndTheComputationGoesOn()
    {
        auto w = harness::OpenWindow();
        double r = 0;
        const numeric::ComputationFaults faults = numeric::RunChecked([&] { r = numeric::CheckedSqrt(-1); });
        QVERIFY(std::isnan(r));
        QVERIFY(harness::TakeBoxes().isEmpty());  // nothing shown from inside the computation
        platform::ShowMathErrors(faults);
        const auto boxes = harness::TakeBoxes();
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].caption, QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        QCOMPARE(boxes[0].text, QStringLiteral("sqrt: DOMAIN error"));
        QCOMPARE(boxes[0].icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(PlatformTest)
#include "tst_platform.moc"
