// What the window does with errors that escape a handler, floating-point
// faults and math-library errors: the boxes the user sees, and that the
// program goes on afterwards.
#include "Harness.h"

#include "app/Platform.h"
#include "numeric/FloatingPoint.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <stdexcept>

class PlatformTest : public QObject {
    Q_OBJECT

private slots:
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
