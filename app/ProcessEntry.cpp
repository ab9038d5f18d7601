// Process entry: floating-point environment, application object, the one
// window, the event loop. The exit code is always 0. A first argument of
// exactly --help or --version prints and exits without opening the window.
#include "app/Main.h"
#include "app/Platform.h"
#include "numeric/FloatingPoint.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QStyle>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Last line of defence: an exception escaping any event is shown in the
// error box and the event loop goes on.
class Application : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override
    {
        bool handled = false;
        platform::Guarded([&] { handled = QApplication::notify(receiver, event); });
        return handled;
    }
};

constexpr const char* kUsage = "Usage: pelmora-quick-tools [TAB]\n"
                               "       pelmora-quick-tools --help | --version\n"
                               "\n"
                               "Significance tests, descriptive statistics, sample sizes and a desk calculator.\n"
                               "\n"
                               "  TAB        the tab the window opens on: 2 Significance Testing,\n"
                               "             3 Sample Size Calculator, anything else (or nothing)\n"
                               "             Statistics and Frequency; only the first argument counts\n"
                               "  --help     print this help and exit\n"
                               "  --version  print the version and exit\n"
                               "\n"
                               "Qt's own options (-platform, -style, ...) are also understood.\n";

// Only the first argument counts, as for the opening tab, and only these
// exact texts: anything else is left to the tab rule.
bool PrintedInformation(int argc, char* argv[])
{
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--help") == 0)
        std::fputs(kUsage, stdout);
    else if (std::strcmp(argv[1], "--version") == 0)
        std::fputs("Pelmora Quick Tools " PQT_VERSION "\n", stdout);
    else
        return false;
    std::fflush(stdout);
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (PrintedInformation(argc, argv))
        return 0;
    numeric::InitFloatingPoint();
    // The window is laid out in logical pixels at 96 dpi and follows the
    // desktop's scale, fractional ones (125 %, 150 %) as given, not rounded.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    platform::Guarded([&] {
        Application app(argc, argv);
        platform::NameApplication();
        QApplication::setApplicationVersion(QStringLiteral(PQT_VERSION));
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.svg")));

        TDuzurIzevoForm window;
        window.FormCreate(QApplication::arguments().mid(1));
        // Centred with its title bar, and never above or left of the area.
        if (const QScreen* screen = window.screen()) {
            const QRect area = screen->availableGeometry();
            const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight);
            const QPoint centred = area.center() - QPoint(window.width() / 2, (window.height() + title) / 2);
            window.move(std::max(centred.x(), area.left()), std::max(centred.y(), area.top()));
        }
        window.show();
        QApplication::exec();
    });
    return 0;
}
