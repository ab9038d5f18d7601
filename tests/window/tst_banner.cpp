// The banner's links, driven through the real window: the pointer is moved
// over the banner picture (which also moves the screen cursor) and clicks
// land on it. Opening an address is recorded, never handed to a browser.
#include "Harness.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

#include "app/BannerLinks.h"
#include "app/ImageControl.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QUrl>

using harness::OpenWindow;

namespace {

const QString kAddress[] = {QString(), "https://www.facebook.com/pelmora", "https://x.com/pelmora",
                            "https://www.linkedin.com/company/pelmora", "https://www.pelmora.com/"};
const QString kHint[] = {QString(), " facebook.com", " x.com", " linkedin.com", " pelmora.com"};

// A banner spot outside every link, well away from the link areas' edges.
const QPoint kNoLink(300, 90);

// Where the hint last appeared is remembered for the whole process, so each
// test shows its first hint at a screen spot no other test uses.

// Records where the pointer last moved over the banner.
class MoveWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseMove)
            watched->setProperty("lastMove", static_cast<QMouseEvent*>(event)->position().toPoint());
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace

class BannerTest : public QObject {
    Q_OBJECT

    QStringList opened;

    static ImageControl* Banner(QWidget* w) { return harness::Find<ImageControl>(w, "ImgSplash"); }
    // The hint exists only while shown: a probe, not a control to drive.
    static QLabel* Hint(QWidget* w) { return w->findChild<QLabel*>("LinkHintWindow"); }

    // A real pointer move onto a banner pixel. On an X server the pointer is
    // warped and the server sends the move when it gets to it: wait until
    // the banner has seen it.
    static void MoveTo(QWidget* w, QPoint point)
    {
        ImageControl* banner = Banner(w);
        if (!banner->property("moveWatched").toBool()) {
            banner->setProperty("moveWatched", true);
            banner->installEventFilter(new MoveWatcher(banner));
        }
        // A pointer already there does not move, and nothing is sent.
        const bool moves = QCursor::pos() != banner->mapToGlobal(point);
        banner->setProperty("lastMove", QPoint(-1, -1));
        QTest::mouseMove(banner, point);
        if (moves)
            QTRY_COMPARE_WITH_TIMEOUT(banner->property("lastMove").toPoint(), point, 5000);
    }

    static bool HintShown(QWidget* w)
    {
        QLabel* hint = Hint(w);
        return hint && hint->isVisible();
    }

    static bool HandOver(QWidget* w)
    {
        return Banner(w)->testAttribute(Qt::WA_SetCursor) && Banner(w)->cursor().shape() == Qt::PointingHandCursor;
    }

    // Clicks where the pointer is and returns what was asked to open.
    QStringList ClickBanner(QWidget* w, QPoint point)
    {
        opened.clear();
        QTest::mouseClick(Banner(w), Qt::LeftButton, Qt::NoModifier, point);
        return opened;
    }

private slots:
    // Each test starts with the pointer away from every window, as the
    // previous test (or program) may have left it over the banner.
    void init()
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QCursor::setPos(screen.bottomRight() - QPoint(2, 2));
        QCoreApplication::processEvents();
    }

    void initTestCase()
    {
        banner::LinkOpener() = [this](const std::string& address) { opened << QString::fromStdString(address); };
    }

    void linksAreHttpsWithDomainHints()
    {
        for (int link = 1; link <= banner::kLinkCount; ++link) {
            const QString address = QString::fromUtf8(banner::LinkNumber(link).address);
            const QString hint = QString::fromUtf8(banner::LinkNumber(link).hint);
            QVERIFY2(address.startsWith("https://"), qPrintable(address));
            QVERIFY(hint.startsWith(' ') && !hint.startsWith("  "));
            // The hint names the domain the address leads to.
            QVERIFY2(QUrl(address).host().endsWith(hint.mid(1)), qPrintable(address + " /" + hint));
        }
    }

    void pointDecidesLink_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("link");
        QTest::newRow("link 1 top-left corner") << QPoint(21, 63) << 1;
        QTest::newRow("link 1 bottom-right corner") << QPoint(50, 94) << 1;
        QTest::newRow("left of link 1") << QPoint(20, 63) << 0;
        QTest::newRow("right of link 1") << QPoint(51, 63) << 0;
        QTest::newRow("below link 1") << QPoint(50, 95) << 0;
        QTest::newRow("above link 1") << QPoint(30, 62) << 0;
        QTest::newRow("between the first two icons") << QPoint(55, 70) << 0;
        QTest::newRow("link 2 top-left") << QPoint(58, 63) << 2;
        QTest::newRow("link 2 bottom-right") << QPoint(88, 94) << 2;
        QTest::newRow("between the last two icons") << QPoint(92, 80) << 0;
        QTest::newRow("link 3 top-left") << QPoint(96, 63) << 3;
        QTest::newRow("link 3 bottom-right") << QPoint(127, 94) << 3;
        QTest::newRow("right of link 3") << QPoint(128, 94) << 0;
        QTest::newRow("site mark top-left") << QPoint(545, 32) << 4;
        QTest::newRow("site mark bottom-right") << QPoint(585, 72) << 4;
        QTest::newRow("right of site mark") << QPoint(586, 50) << 0;
        QTest::newRow("below site mark") << QPoint(560, 73) << 0;
        QTest::newRow("site text top-left") << QPoint(612, 19) << 4;
        QTest::newRow("site text bottom-right") << QPoint(836, 86) << 4;
        QTest::newRow("above site text") << QPoint(700, 18) << 0;
        QTest::newRow("right of site text") << QPoint(837, 86) << 0;
        QTest::newRow("title") << QPoint(100, 30) << 0;
        QTest::newRow("banner corner") << QPoint(857, 104) << 0;
    }
    void pointDecidesLink()
    {
        QFETCH(QPoint, point);
        QFETCH(int, link);
        QCOMPARE(banner::FindLinkNumber(point.x(), point.y()), link);

        auto w = OpenWindow();
        MoveTo(w.get(), point);
        QCOMPARE(HandOver(w.get()), link != 0);
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(HintShown(w.get()), link != 0);
        if (link != 0)
            QCOMPARE(Hint(w.get())->text(), kHint[link]);
        const QStringList expected = link != 0 ? QStringList{kAddress[link]} : QStringList{};
        QCOMPARE(ClickBanner(w.get(), point), expected);
    }

    void hintAppearsTwoTextHeightsBelowThePointer()
    {
        auto w = OpenWindow();
        const QPoint point(30, 70);
        MoveTo(w.get(), point);
        QLabel* hint = Hint(w.get());
        QVERIFY(hint && hint->isVisible());
        const QPoint pointer = Banner(w.get())->mapToGlobal(point);
        QCOMPARE(QCursor::pos(), pointer);
        const QFontMetrics metrics(hint->font());
        const int width = metrics.horizontalAdvance(kHint[1]);
        const int height = metrics.height();
        QVERIFY(height >= 12);
        const QRect expected(pointer.x() + 10, pointer.y() + 2 * height, width + 10, height + 4 + 4);
        QVERIFY2(hint->screen()->availableGeometry().contains(expected), "test needs the hint on screen");
        QCOMPARE(hint->geometry(), expected);
        QCOMPARE(hint->font().family(), QStringLiteral("Verdana"));
        QCOMPARE(hint->palette().color(QPalette::WindowText), QColor(Qt::black));
        // Shown without taking the focus from the window.
        QCOMPARE(QApplication::activeWindow(), w.get());
    }

    void passingStraightIntoAnotherLinkKeepsTheHint()
    {
        auto w = OpenWindow();
        MoveTo(w.get(), QPoint(31, 71));
        QCOMPARE(Hint(w.get())->text(), kHint[1]);
        const QRect shownAt = Hint(w.get())->geometry();
        MoveTo(w.get(), QPoint(70, 70));
        QVERIFY(HintShown(w.get()));
        QCOMPARE(Hint(w.get())->text(), kHint[1]);
        QCOMPARE(Hint(w.get())->geometry(), shownAt);
        QVERIFY(HandOver(w.get()));
        // The click follows the pointer, not the hint.
        QCOMPARE(ClickBanner(w.get(), QPoint(70, 70)), QStringList{kAddress[2]});

        MoveTo(w.get(), QPoint(55, 70));
        QVERIFY(!HintShown(w.get()));
        QVERIFY(!HandOver(w.get()));
        QCOMPARE(ClickBanner(w.get(), QPoint(55, 70)), QStringList{});

        // Both areas of the web-site link: same hint, same address.
        MoveTo(w.get(), QPoint(560, 50));
        QCOMPARE(Hint(w.get())->text(), kHint[4]);
        QCOMPARE(ClickBanner(w.get(), QPoint(560, 50)), QStringList{kAddress[4]});
        MoveTo(w.get(), kNoLink);
        MoveTo(w.get(), QPoint(700, 60));
        QCOMPARE(Hint(w.get())->text(), kHint[4]);
        QCOMPARE(ClickBanner(w.get(), QPoint(700, 60)), QStringList{kAddress[4]});
    }

    void clickReadsTheLastMoveOnly()
    {
        auto w = OpenWindow();
        QCOMPARE(ClickBanner(w.get(), QPoint(30, 70)), QStringList{});  // no move yet
        MoveTo(w.get(), QPoint(100, 70));
        QCOMPARE(ClickBanner(w.get(), QPoint(100, 70)), QStringList{kAddress[3]});
        MoveTo(w.get(), kNoLink);
        QCOMPARE(ClickBanner(w.get(), kNoLink), QStringList{});
    }

    void reenteringWhereTheHintLastAppearedShowsNoHint()
    {
        auto w = OpenWindow();
        const QPoint spot(110, 80);
        MoveTo(w.get(), spot);
        QVERIFY(HintShown(w.get()));
        MoveTo(w.get(), kNoLink);
        QVERIFY(!HintShown(w.get()));

        MoveTo(w.get(), spot);
        QVERIFY(!HintShown(w.get()));
        QVERIFY(HandOver(w.get()));
        QCOMPARE(ClickBanner(w.get(), spot), QStringList{kAddress[3]});
        // Still inside the links: nothing new, wherever the pointer goes.
        MoveTo(w.get(), QPoint(40, 80));
        QVERIFY(!HintShown(w.get()));
        // Out and in again elsewhere: the hint comes back.
        MoveTo(w.get(), kNoLink);
        MoveTo(w.get(), QPoint(40, 80));
        QVERIFY(HintShown(w.get()));
        QCOMPARE(Hint(w.get())->text(), kHint[1]);
    }

    void hintNearTheScreenEdgeIsMovedInside()
    {
        auto w = OpenWindow();
        const QRect screen = w->screen()->availableGeometry();
        // Put the right end of the web-site text a few pixels from the
        // screen's bottom-right corner.
        const QPoint spot(830, 80);
        const QPoint target = screen.bottomRight() - QPoint(6, 6);
        w->move(w->pos() + target - Banner(w.get())->mapToGlobal(spot));
        QTRY_VERIFY(QRect(target - QPoint(4, 4), QSize(9, 9)).contains(Banner(w.get())->mapToGlobal(spot)));

        MoveTo(w.get(), spot);
        QLabel* hint = Hint(w.get());
        QVERIFY(hint && hint->isVisible());
        const QFontMetrics metrics(hint->font());
        QCOMPARE(hint->size(), QSize(metrics.horizontalAdvance(kHint[4]) + 10, metrics.height() + 8));
        QCOMPARE(hint->geometry().right(), screen.right());
        QCOMPARE(hint->geometry().bottom(), screen.bottom());
    }

    void leavingTheBannerRestoresThePointerAndHidesTheHint()
    {
        auto w = OpenWindow();
        MoveTo(w.get(), QPoint(32, 72));
        QVERIFY(HintShown(w.get()));
        auto* tabs = harness::Find<QTabWidget>(w.get(), "MainPageControl");
        QTest::mouseMove(tabs, QPoint(200, 200));
        // On X the leave comes when the server sends it.
        QTRY_VERIFY(!HintShown(w.get()));
        QVERIFY(!HandOver(w.get()));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QCOMPARE(tabs->cursor().shape(), Qt::ArrowCursor);
    }

    void closingWithTheHintShownRemovesIt()
    {
        auto w = OpenWindow();
        MoveTo(w.get(), QPoint(40, 90));
        QPointer<QLabel> hint = Hint(w.get());
        QVERIFY(hint && hint->isVisible());
        QVERIFY(w->close());
        QVERIFY(hint.isNull());
        for (QWidget* top : QApplication::topLevelWidgets())
            QVERIFY(!top->isVisible() || top->objectName() != QLatin1String("LinkHintWindow"));
        // A late move that still reaches the banner shows nothing.
        for (const QPoint point : {kNoLink, QPoint(70, 90)}) {
            QMouseEvent move(QEvent::MouseMove, point, Banner(w.get())->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(Banner(w.get()), &move);
        }
        QVERIFY(!Hint(w.get()));
    }

    void windowShowsTheProgramIconAndTheBanner()
    {
        auto w = OpenWindow();
        QVERIFY(!w->windowIcon().isNull());
        QVERIFY(!w->windowIcon().pixmap(32, 32).isNull());
        const QImage picture = Banner(w.get())->grab().toImage();
        QCOMPARE(picture.size(), QSize(858, 105));
        // Drawn, not left blank: the picture's colours vary.
        QVERIFY(picture.pixelColor(5, 5) != picture.pixelColor(850, 100)
                || picture.pixelColor(5, 5) != picture.pixelColor(35, 78));
    }
};

QTEST_MAIN(BannerTest)
#include "tst_banner.moc"
