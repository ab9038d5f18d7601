/*
 * Lets tests drive the application's real window through Qt's own event machinery instead of
 * calling its handlers directly. OpenWindow comes first: it starts a process-wide timer that
 * answers message boxes, then builds and shows the form. Input helpers go through Reveal before
 * sending keys or clicks, while lookups go through Find and read values with TextOf. Answered
 * boxes collect in one shared list, which TakeBoxes empties and OpenWindow clears.
 */
#include "Harness.h"

#include "app/ImageControl.h"
#include "app/Platform.h"
#include "datalist/DataListEdit.h"
#include "numeric/FloatingPoint.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <algorithm>

namespace {

// The offscreen platform's own screen is 800 x 800, smaller than the
// window; the tests get a desktop's 1920 x 1080, as on the X server the
// test command starts. Set before the test's application object exists.
const bool kDesktopSizedOffscreenScreen = [] {
    // Only the bare value is extended; another platform, or an offscreen setting that already
    // carries options, stays as given. The macro has to be a string literal, since it is joined to
    // the text before it at compile time.
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" PQT_OFFSCREEN_SCREEN);
    return true;
}();

}  // namespace

namespace harness {
namespace {

QList<BoxRecord>& Records()
{
    static QList<BoxRecord> records;
    return records;
}

// Polls for visible message boxes; inside a box's own event loop the timer
// keeps firing, so a box is answered while the handler waits on it.
void StartBoxWatcher()
{
    // One timer serves the whole process, so opening a second window does not add a second
    // watcher. It is parented to qApp, so the application object must exist by now.
    static QTimer* timer = nullptr;
    if (timer)
        return;
    timer = new QTimer(qApp);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(w);
            if (!box || !box->isVisible() || box->property("answered").toBool())
                continue;
            // Marked before the click, so a later tick that still finds the box visible neither
            // records nor answers it twice.
            box->setProperty("answered", true);
            Records().append({box->windowTitle(), box->text(), box->icon(), box->standardButtons()});
            // An explicitly set default wins, then OK, then reject(). A box offering only Yes and
            // No with no default set is therefore rejected, and neither button is clicked.
            QAbstractButton* button = box->defaultButton();
            if (!button)
                button = box->button(QMessageBox::Ok);
            if (button)
                button->click();
            else
                box->reject();
        }
    });
    timer->start();
}

}  // namespace

std::unique_ptr<TDuzurIzevoForm> OpenWindow(const QStringList& arguments)
{
    // Must run before FormCreate: a modal box opened there would otherwise wait forever for an
    // answer.
    StartBoxWatcher();
    numeric::InitFloatingPoint();
    auto window = std::make_unique<TDuzurIzevoForm>();
    window->FormCreate(arguments);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    // Boxes answered during startup are dropped here, so the first TakeBoxes reports only what the
    // test itself caused.
    Records().clear();
    return window;
}

QList<BoxRecord> TakeBoxes()
{
    QList<BoxRecord> taken;
    taken.swap(Records());
    return taken;
}

DataListEdit* Memo(QWidget* window, std::source_location at)
{
    // Passing `at` on makes a failed lookup point to the test's line; the default argument would
    // name this one.
    return Find<DataListEdit>(window, QStringLiteral("Memo1"), at);
}

QString Field(QWidget* window, const QString& name, std::source_location at)
{
    // If the field is missing, Find has already failed the test and TextOf turns the null into an
    // empty string.
    return TextOf(Find<QLineEdit>(window, name, at));
}

bool CheckPlace(QWidget* window, const QString& name, std::source_location at)
{
    const char* file = at.file_name();
    const int line = static_cast<int>(at.line());
    const QList<Place>& places = DesignedPlaces();
    const auto place = std::find_if(places.begin(), places.end(), [&](const Place& p) { return p.name == name; });
    if (place == places.end()) {
        QTest::qFail(qPrintable(QStringLiteral("no designed place for %1").arg(name)), file, line);
        return false;
    }
    QWidget* control = Find<QWidget>(window, name, at);
    if (!control)
        return false;
    const QWidget* parent = control->parentWidget();
    // The && chain stops at the first mismatch, so one call reports at most one of the three.
    // Parent comes first because geometry is relative to it.
    return QTest::qCompare(parent ? parent->objectName() : QString(), place->parent,
                           qPrintable(name + QStringLiteral(" parent")), "designed parent", file, line)
           && QTest::qCompare(control->geometry(), place->geometry, qPrintable(name + QStringLiteral(" geometry")),
                              "designed geometry", file, line)
           && QTest::qCompare(TextOf(control), place->text, qPrintable(name + QStringLiteral(" text")), "designed text",
                              file, line);
}

void Reveal(QWidget* control)
{
    // Climbs to the top so that nested tab controls are all switched, before focus is set: a
    // control on a hidden page could not take it.
    for (QWidget* w = control; w; w = w->parentWidget()) {
        // A tab page sits in a stack widget whose parent is the tab control.
        if (QWidget* stack = w->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget()))
                if (tabs->indexOf(w) >= 0)
                    tabs->setCurrentWidget(w);
    }
    QWidget* top = control->window();
    top->activateWindow();
    QApplication::setActiveWindow(top);
    // Labels and other NoFocus controls are left alone. OtherFocusReason keeps a line edit from
    // selecting its whole text, as arriving by Tab would, so typing does not replace what is
    // there.
    if (control->focusPolicy() != Qt::NoFocus)
        control->setFocus(Qt::OtherFocusReason);
}

void Type(QWidget* control, const QString& text)
{
    Reveal(control);
    // Newline and tab become real key presses: "1\n2" sends 1, Return, 2. Each key is sent to
    // `control` itself, even if an earlier one moved the focus.
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            QTest::keyClick(control, Qt::Key_Return);
        else if (c == QLatin1Char('\t'))
            QTest::keyClick(control, Qt::Key_Tab);
        else
            QTest::keyClicks(control, QString(c));
    }
}

void Paste(QWidget* control, const QString& text)
{
    Reveal(control);
    QApplication::clipboard()->setText(text);
    QTest::keySequence(control, QKeySequence::Paste);
}

void PasteWithHtml(QWidget* control, const QString& plain, const QString& html)
{
    Reveal(control);
    auto* data = new QMimeData;
    data->setText(plain);
    data->setHtml(html);
    // The clipboard takes ownership of `data`, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(data);
    QTest::keySequence(control, QKeySequence::Paste);
}

void Click(QWidget* control)
{
    Reveal(control);
    QTest::mouseClick(control, Qt::LeftButton);
}

void ClickAt(QWidget* control, QPoint point)
{
    Reveal(control);
    // `point` is in the control's own coordinates, with the origin at its top left.
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, point);
}

void Clear(QWidget* control)
{
    Reveal(control);
    QTest::keySequence(control, QKeySequence::SelectAll);
    QTest::keyClick(control, Qt::Key_Delete);
}

// The first matching cast wins, so a subclass of an earlier kind is read as that kind. Null or an
// unlisted kind gives an empty string.
QString TextOf(QWidget* control)
{
    if (auto* e = qobject_cast<QLineEdit*>(control))
        return e->text();
    if (auto* m = qobject_cast<QPlainTextEdit*>(control))
        return m->toPlainText();
    if (auto* list = qobject_cast<DataListEdit*>(control))
        return list->toPlainText();
    if (auto* l = qobject_cast<QLabel*>(control))
        return l->text();
    if (auto* b = qobject_cast<QAbstractButton*>(control))
        return b->text();
    if (auto* c = qobject_cast<QComboBox*>(control))
        return c->currentText();
    if (auto* g = qobject_cast<QGroupBox*>(control))
        return g->title();
    if (auto* i = qobject_cast<ImageControl*>(control))
        return i->picture();
    return {};
}

QWidget* NextTabStop(QWidget* control)
{
    QWidget* next = control->nextInFocusChain();
    // The focus chain is a ring, so the search can come back to `control` itself; it ends only if
    // some widget in it accepts Tab. The bit test passes StrongFocus, which includes TabFocus, and
    // skips ClickFocus.
    while (!(next->focusPolicy() & Qt::TabFocus))
        next = next->nextInFocusChain();
    return next;
}

QPalette DarkPalette()
{
    QPalette p;
    const QColor window(45, 45, 48), base(30, 30, 32), text(232, 232, 232);
    p.setColor(QPalette::Window, window);
    p.setColor(QPalette::WindowText, text);
    p.setColor(QPalette::Base, base);
    p.setColor(QPalette::AlternateBase, window);
    p.setColor(QPalette::Text, text);
    p.setColor(QPalette::Button, QColor(58, 58, 62));
    p.setColor(QPalette::ButtonText, text);
    p.setColor(QPalette::ToolTipBase, window);
    p.setColor(QPalette::ToolTipText, text);
    p.setColor(QPalette::Highlight, QColor(42, 130, 218));
    p.setColor(QPalette::HighlightedText, Qt::black);
    p.setColor(QPalette::Light, QColor(80, 80, 84));
    p.setColor(QPalette::Midlight, QColor(66, 66, 70));
    p.setColor(QPalette::Mid, QColor(40, 40, 42));
    p.setColor(QPalette::Dark, QColor(22, 22, 24));
    p.setColor(QPalette::Shadow, Qt::black);
    // Has to follow the calls above: setColor without a group writes every group, Disabled
    // included, and would overwrite this grey.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(QPalette::Disabled, role, QColor(130, 130, 130));
    return p;
}

}  // namespace harness
