// The window at the desktop's scale: 100 %, 150 % and 200 % (and a screen
// too small for the window). A scale is fixed when the application starts,
// so each runs in a child process of this test with QT_SCALE_FACTOR set;
// the child's checks are the slots ending in "AtThisScale".
#include "Harness.h"

#include "app/WindowFit.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>

namespace {

bool InChild()
{
    return qEnvironmentVariableIsSet("PQT_SCALE_CHILD");
}

// Runs one slot of this program in a child process at the given scale.
void RunAtScale(const QString& scale, const QString& slot)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_SCALE_FACTOR", scale);
    environment.insert("PQT_SCALE_CHILD", "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {slot});
    QVERIFY(child.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(child.readAll());
    QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(output));
    QVERIFY2(output.contains("PASS   : ScaleTest::" + slot + "()"), qPrintable(output));
}

// The window's own controls: those the window description names.
bool Designed(const QWidget* w)
{
    return !w->objectName().isEmpty() && !w->objectName().startsWith("qt_") && !w->isWindow()
           && !qobject_cast<const QScrollBar*>(w) && !qobject_cast<const QTabBar*>(w->parentWidget());
}

// The tab controls whose tabs scroll or whose captions are cut off.
QStringList TabFaults(QWidget* window)
{
    QStringList faults;
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        QTabBar* bar = tabs->tabBar();
        if (bar->sizeHint().width() > tabs->width())
            faults << tabs->objectName() + " tabs scroll";
        for (int i = 0; i < tabs->count(); ++i)
            if (bar->fontMetrics().horizontalAdvance(tabs->tabText(i)) > bar->tabRect(i).width())
                faults << tabs->objectName() + " tab " + tabs->tabText(i);
    }
    return faults;
}

// The control's text, or a combo box's items, where they are cut off.
QStringList ClippedTexts(QWidget* control)
{
    QStringList faults;
    const int room = control->contentsRect().width();
    const QFontMetrics metrics = control->fontMetrics();
    if (auto* label = qobject_cast<QLabel*>(control); label && !label->text().isEmpty()) {
        if (label->wordWrap() ? label->heightForWidth(room) > label->contentsRect().height()
                              : metrics.horizontalAdvance(label->text()) > room)
            faults << label->objectName() + " clipped";
    } else if (auto* radio = qobject_cast<QRadioButton*>(control)) {
        const int indicator = radio->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, radio)
                              + radio->style()->pixelMetric(QStyle::PM_RadioButtonLabelSpacing, nullptr, radio);
        if (indicator + metrics.horizontalAdvance(radio->text()) > room)
            faults << radio->objectName() + " clipped";
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        if (metrics.horizontalAdvance(button->text()) > room)
            faults << button->objectName() + " clipped";
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        if (metrics.horizontalAdvance(box->title()) > room)
            faults << box->objectName() + " clipped";
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        QStyleOptionComboBox option;
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        const QRect field
            = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        for (int i = 0; i < combo->count(); ++i)
            if (metrics.horizontalAdvance(combo->itemText(i)) > field.width())
                faults << combo->objectName() + " clips " + combo->itemText(i);
    }
    return faults;
}

}  // namespace

class ScaleTest : public QObject {
    Q_OBJECT

private slots:
    void atScale_data()
    {
        QTest::addColumn<QString>("scale");
        QTest::newRow("100 %") << "1";
        QTest::newRow("150 %") << "1.5";
        QTest::newRow("200 %") << "2";
    }
    void atScale()
    {
        QFETCH(QString, scale);
        RunAtScale(scale, "controlsFitAtThisScale");
    }

    // 250 % of a 1920 x 1080 screen leaves 768 x 432 logical pixels.
    void smallScreen() { RunAtScale("2.5", "windowFitsAndScrollsAtThisScale"); }

    void controlsFitAtThisScale()
    {
        if (!InChild())
            QSKIP("run by atScale in a child process");
        auto w = harness::OpenWindow();
        const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        QCOMPARE(w->devicePixelRatioF(), scale);

        // Every tab control shows each tab whole, without scroll buttons.
        QStringList faults = TabFaults(w.get());
        // Visit every page, so that each is laid out as the user sees it.
        for (QWidget* control : w->findChildren<QWidget*>()) {
            if (!Designed(control))
                continue;
            harness::Reveal(control);
            QWidget* parent = control->parentWidget();
            // The window's own children in its design, whatever is scrolled.
            const bool top = parent == w.get();
            const QRect area = top ? QRect(0, 0, 879, 687) : QRect(QPoint(0, 0), parent->size());
            const QRect place = top ? control->geometry().translated(w->Fit()->Offset()) : control->geometry();
            if (!area.contains(place))
                faults << QStringLiteral("%1 outside %2").arg(control->objectName(), parent->objectName());
            faults << ClippedTexts(control);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
    }

    void windowFitsAndScrollsAtThisScale()
    {
        if (!InChild())
            QSKIP("run by smallScreen in a child process");
        auto w = harness::OpenWindow();
        const QRect area = w->screen()->availableGeometry();
        QVERIFY2(area.width() < 879 && area.height() < 687, "the screen is not small");
        QVERIFY(w->width() <= area.width());
        QVERIFY(w->height() < area.height());
        WindowFit* fit = w->Fit();
        QVERIFY(fit->HorizontalBar()->isVisible());
        QVERIFY(fit->VerticalBar()->isVisible());
        // The whole design can be scrolled to, and not beyond.
        QCOMPARE(fit->HorizontalBar()->maximum(), 879 - fit->VerticalBar()->x());
        QCOMPARE(fit->VerticalBar()->maximum(), 687 - fit->HorizontalBar()->y());

        // A control reached with the keyboard far down or far right is
        // scrolled into view, and so is one back at the start.
        const QRect view(0, 0, fit->VerticalBar()->x(), fit->HorizontalBar()->y());
        for (const char* name : {"PrecisionComboBox", "MemoCalcShortcutKeys", "Memo1"}) {
            QWidget* control = harness::Find<QWidget>(w.get(), name);
            harness::Reveal(control);
            QCOMPARE(QApplication::focusWidget(), control);
            // Whole, or from its start when it is larger than the view.
            const QRect place(control->mapTo(w.get(), QPoint(0, 0)), control->size());
            QVERIFY2(view.contains(place.topLeft()), name);
            QVERIFY2(view.contains(place) || place.height() > view.height() || place.width() > view.width(), name);
        }

        // The wheel scrolls the window where no control takes it.
        fit->VerticalBar()->setValue(0);
        QWheelEvent wheel(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w.get(), &wheel);
        QVERIFY(fit->VerticalBar()->value() > 0);
    }
};

QTEST_MAIN(ScaleTest)
#include "tst_scale.moc"
