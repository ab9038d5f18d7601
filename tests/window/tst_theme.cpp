// Colours under any palette: the design's colours under a light palette;
// under a dark one, at start or switched to while running, every text
// reads against its background and the formulas are drawn in the text
// colour; back to light, the design's colours return.
#include "Harness.h"

#include "app/ImageControl.h"
#include "app/Theme.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>

namespace {

// The colour of a picture's strongest ink against the window behind it.
QColor Ink(QWidget* picture, const QColor& background)
{
    const QImage image = picture->grab().toImage();
    QColor ink = background;
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const double contrast = theme::Contrast(c, background);
            if (contrast > best) {
                best = contrast;
                ink = c;
            }
        }
    return ink;
}

// Every text of the window against what is behind it; `except` keeps its
// design colours whatever they measure.
QStringList Unreadable(QWidget* window, const QString& except = {})
{
    QStringList faults;
    const auto check = [&](QWidget* w, QPalette::ColorRole text, QPalette::ColorRole background) {
        if (w->objectName() == except)
            return;
        const QPalette p = w->palette();
        const double contrast = theme::Contrast(p.color(text), p.color(background));
        if (contrast < theme::kReadableContrast)
            faults << QStringLiteral("%1 %2").arg(w->objectName()).arg(contrast, 0, 'f', 2);
    };
    // Inactive controls are exempt, as in the accessibility guidelines.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>())
        if (edit->isEnabled())
            check(edit, QPalette::Text, QPalette::Base);
    for (QLabel* label : window->findChildren<QLabel*>())
        if (label->isEnabled() && !label->text().isEmpty() && !label->isWindow())
            check(label, QPalette::WindowText, QPalette::Window);
    for (ImageControl* picture : window->findChildren<ImageControl*>()) {
        if (!picture->tinted())
            continue;
        const QColor behind = picture->palette().color(QPalette::Window);
        const double contrast = theme::Contrast(Ink(picture, behind), behind);
        if (contrast < theme::kReadableContrast)
            faults << QStringLiteral("%1 %2").arg(picture->objectName()).arg(contrast, 0, 'f', 2);
    }
    return faults;
}

enum class Switch { AtStart, Palette, DesktopTheme };

// A palette switched to while running: by the program's palette alone, or
// as a desktop's theme does it (style, palette, then the theme change sent
// to every window), with the events that follow handled.
void SwitchTo(const QPalette& palette, Switch how)
{
    if (how == Switch::DesktopTheme)
        QApplication::setStyle(QStyleFactory::create("Fusion"));
    QApplication::setPalette(palette);
    if (how == Switch::DesktopTheme) {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            QEvent change(QEvent::ThemeChange);
            QCoreApplication::sendEvent(top, &change);
        }
    }
    QCoreApplication::processEvents();
}

}  // namespace

class ThemeTest : public QObject {
    Q_OBJECT

    QPalette light;

private slots:
    void initTestCase()
    {
        QApplication::setStyle(QStyleFactory::create("Fusion"));
        light = QApplication::style()->standardPalette();
        QApplication::setPalette(light);
    }
    void cleanup() { QApplication::setPalette(light); }

    void lightPaletteKeepsTheDesignColours()
    {
        auto w = harness::OpenWindow();
        QCOMPARE(w->palette().color(QPalette::Window), QColor(236, 236, 236));
        auto* needed = harness::Find<QLineEdit>(w.get(), "EditSampleSizeNeeded");
        QCOMPARE(needed->palette().color(QPalette::Text), QColor(0, 128, 0));
        auto* mean = harness::Find<QLineEdit>(w.get(), "editMean");
        QCOMPARE(mean->palette().color(QPalette::Base), light.color(QPalette::Button));
        auto* display = harness::Find<QLineEdit>(w.get(), "editDisplay");
        QCOMPARE(display->palette().color(QPalette::Base), QColor(185, 200, 185));
        QCOMPARE(display->palette().color(QPalette::Text), QColor(39, 78, 35));
        // The design's green measures 4.47:1 on a light button face.
        const QStringList faults = Unreadable(w.get(), "EditSampleSizeNeeded");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
    }

    void darkPaletteReadsEverywhere_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("started dark") << int(Switch::AtStart);
        QTest::newRow("switched while running") << int(Switch::Palette);
        QTest::newRow("switched by the desktop's theme") << int(Switch::DesktopTheme);
    }
    void darkPaletteReadsEverywhere()
    {
        QFETCH(int, how);
        if (Switch(how) == Switch::AtStart)
            QApplication::setPalette(harness::DarkPalette());
        auto w = harness::OpenWindow({"3"});
        auto* needed = harness::Find<QLineEdit>(w.get(), "EditSampleSizeNeeded");
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditConfidenceInterval1"), "5");
        QVERIFY(!needed->text().isEmpty());
        if (Switch(how) != Switch::AtStart)
            SwitchTo(harness::DarkPalette(), Switch(how));
        // The sample size needed: a lighter green, as when started dark, and
        // it stays so when the answer changes.
        const QColor startedDark = theme::Readable(QColor(0, 128, 0), harness::DarkPalette().color(QPalette::Button));
        QCOMPARE(needed->palette().color(QPalette::Text), startedDark);
        harness::Type(harness::Find<QLineEdit>(w.get(), "EditConfidenceInterval1"), "\b3");
        QCOMPARE(needed->palette().color(QPalette::Text), startedDark);
        const QColor ink = Ink(needed, needed->palette().color(QPalette::Base));
        QVERIFY2(ink.green() > ink.red() + 40 && ink.green() > ink.blue() + 40, qPrintable(ink.name()));
        QCOMPARE(w->palette().color(QPalette::Window), harness::DarkPalette().color(QPalette::Window));
        auto* mean = harness::Find<QLineEdit>(w.get(), "editMean");
        QCOMPARE(mean->palette().color(QPalette::Base), harness::DarkPalette().color(QPalette::Button));
        QStringList faults = Unreadable(w.get());
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
        // The formulas take the text colour.
        auto* formula = harness::Find<ImageControl>(w.get(), "Image5");
        QVERIFY(theme::Contrast(Ink(formula, harness::DarkPalette().color(QPalette::Window)),
                                harness::DarkPalette().color(QPalette::WindowText))
                < 1.3);
        QVERIFY(startedDark.green() > startedDark.red() && startedDark.green() > startedDark.blue());

        // And back: the design's colours return.
        SwitchTo(light, Switch(how) == Switch::AtStart ? Switch::Palette : Switch(how));
        QCOMPARE(w->palette().color(QPalette::Window), QColor(236, 236, 236));
        QCOMPARE(harness::Find<QLineEdit>(w.get(), "EditSampleSizeNeeded")->palette().color(QPalette::Text),
                 QColor(0, 128, 0));
        QCOMPARE(mean->palette().color(QPalette::Base), light.color(QPalette::Button));
        faults = Unreadable(w.get(), "EditSampleSizeNeeded");
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(", ")));
        QVERIFY(theme::Luminance(Ink(formula, QColor(236, 236, 236))) < 0.05);
    }
};

QTEST_MAIN(ThemeTest)
#include "tst_theme.moc"
