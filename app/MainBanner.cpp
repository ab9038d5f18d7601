// Banner link hot-spots: over a link of the banner picture the pointer is a
// hand and a small pop-up names the site; a click opens the link.
#include "app/BannerLinks.h"
#include "app/HintWindow.h"
#include "app/ImageControl.h"
#include "app/Main.h"
#include "app/Platform.h"
#include "ui_Main.h"

#include <QCursor>
#include <QEvent>
#include <QIcon>
#include <utility>

namespace banner {

std::function<void(const std::string& address)>& LinkOpener()
{
    static std::function<void(const std::string&)> opener
        = [](const std::string& address) { platform::OpenUrl(QString::fromStdString(address)); };
    return opener;
}

}  // namespace banner

namespace {

// Where on the screen the hint last appeared; shared by the whole process.
QPoint LastHintPosition(0, 0);

// Calls back when the pointer leaves the banner.
class LeaveWatcher : public QObject {
public:
    LeaveWatcher(QObject* parent, std::function<void()> onLeave) : QObject(parent), m_onLeave(std::move(onLeave)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Leave)
            m_onLeave();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_onLeave;
};

}  // namespace

void TDuzurIzevoForm::BindBanner()
{
    setWindowIcon(QIcon(QStringLiteral(":/images/icon.svg")));

    ImageControl* banner = ui->ImgSplash;
    connect(banner, &ImageControl::mouseMoved, this, [this, banner](int x, int y, Qt::KeyboardModifiers shift) {
        Run([&] { ImgSplashMouseMove(banner, shift, x, y); });
    });
    connect(banner, &ImageControl::clicked, this, [this, banner] { Run([&] { ImgSplashClick(banner); }); });
    // A pointer that leaves the banner straight from a link would otherwise
    // leave the hint hanging on the screen: leaving counts as a move onto a
    // spot without a link.
    banner->installEventFilter(
        new LeaveWatcher(banner, [this, banner] { Run([&] { ImgSplashMouseMove(banner, Qt::NoModifier, -1, -1); }); }));
}

void TDuzurIzevoForm::ImgSplashMouseMove(QObject*, Qt::KeyboardModifiers, int X, int Y)
{
    HotSpotIndex = banner::FindLinkNumber(X, Y);
    const QString hint = HotSpotIndex != 0 ? QString::fromUtf8(banner::LinkNumber(HotSpotIndex).hint) : QString();

    // The banner's own pointer: a hand exactly over the links, and never
    // outside the banner.
    if (HotSpotIndex != 0)
        ui->ImgSplash->setCursor(Qt::PointingHandCursor);
    else
        ui->ImgSplash->unsetCursor();

    if (HintShowing && HotSpotIndex == 0) {
        HintShowing = false;
        if (LinkHintWindow)
            LinkHintWindow->hide();
    } else if (!HintShowing && HotSpotIndex != 0 && LinkHintWindow) {
        // Passing from one link straight into another keeps the hint as it
        // is; only entering from outside the links shows a new one.
        HintShowing = true;
        const int w = LinkHintWindow->TextWidth(hint);
        const int h = LinkHintWindow->TextHeight(QStringLiteral("Yy"));
        const QPoint pointer = QCursor::pos();
        if (pointer == LastHintPosition)
            return;
        LastHintPosition = pointer;
        const int left = pointer.x() + 10;
        const int top = pointer.y() + 2 * h;
        const int right = pointer.x() + w + 20;
        const int bottom = pointer.y() + 3 * h + 4;
        LinkHintWindow->ActivateHint(QRect(left, top, right - left, bottom - top), hint);
    }
}

void TDuzurIzevoForm::ImgSplashClick(QObject*)
{
    if (HotSpotIndex < 1 || HotSpotIndex > banner::kLinkCount)
        return;
    banner::LinkOpener()(banner::LinkNumber(HotSpotIndex).address);
}
