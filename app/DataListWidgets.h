// Plumbing of the data list's widget: the wait pointer, the key-down
// hook, a flag set for a scope, and the handler timing of the benchmark.
#pragma once

#include "app/Platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <functional>

namespace datalist {

// Adds the time of the outermost list handler to the benchmark's total.
// `depth` counts the handlers running; only with `on` set.
class HandlerTimer {
public:
    HandlerTimer(bool on, int& depth) : on_(on), depth_(depth)
    {
        if (on_ && depth_++ == 0)
            timer_.start();
    }
    ~HandlerTimer()
    {
        if (on_ && --depth_ == 0)
            AddElapsed("pqtStatisticsHandlerNs", timer_);
    }
    HandlerTimer(const HandlerTimer&) = delete;
    HandlerTimer& operator=(const HandlerTimer&) = delete;

    // Adds the time since `timer` started to the application's property.
    static void AddElapsed(const char* name, const QElapsedTimer& timer)
    {
        qApp->setProperty(name, qApp->property(name).toLongLong() + timer.nsecsElapsed());
    }

private:
    bool on_;
    int& depth_;
    QElapsedTimer timer_;
};

inline constexpr qsizetype kBusyPasteCharacters = 1000000;

// The wait pointer while a long list is worked through.
class BusyCursor {
public:
    explicit BusyCursor(bool on) : on_(on)
    {
        if (on_)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (on_)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool on_;
};

// Hands the list's key presses to Memo1KeyDown before the widget sees them.
class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QObject* parent, std::function<void(int&, Qt::KeyboardModifiers)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            handler_(key, static_cast<QKeyEvent*>(event)->modifiers());
            if (key == 0)
                return true;
            // A long column takes a moment to be worked through: the wait
            // pointer shows while it is.
            if (!pasting_ && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)
                && platform::ClipboardText().size() > kBusyPasteCharacters) {
                BusyCursor busy(true);
                pasting_ = true;
                QCoreApplication::sendEvent(watched, event);
                pasting_ = false;
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int&, Qt::KeyboardModifiers)> handler_;
    bool pasting_ = false;
};

// Sets a flag for as long as it lives.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};

}  // namespace datalist
