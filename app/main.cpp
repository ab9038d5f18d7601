// Process entry: floating-point environment, application object, the one
// window, the event loop. The exit code is always 0.
#include "app/Main.h"
#include "app/Platform.h"
#include "numeric/FloatingPoint.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>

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

}  // namespace

int main(int argc, char* argv[])
{
    numeric::InitFloatingPoint();
    // The window is laid out in pixels at 96 dpi and must not be scaled
    // with the desktop's text size.
    if (qEnvironmentVariableIsEmpty("QT_ENABLE_HIGHDPI_SCALING"))
        qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    platform::Guarded([&] {
        Application app(argc, argv);
        QApplication::setApplicationDisplayName(QString());
        QApplication::setApplicationName(platform::kApplicationTitle);
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/icon.svg")));

        TDuzurIzevoForm window;
        DuzurIzevoForm = &window;
        window.FormCreate(QApplication::arguments().mid(1));
        if (const QScreen* screen = window.screen())
            window.move(screen->availableGeometry().center() - window.rect().center());
        window.show();
        QApplication::exec();
        DuzurIzevoForm = nullptr;
    });
    return 0;
}
