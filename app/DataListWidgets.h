// Plumbing of the data list's widget: the wait pointer, the key-down
// hook, a flag set for a scope, and the handler timing of the benchmark.
#pragma once

#include "app/Platform.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QKeySequence>
#include <functional>

// Adds the time of the outermost list handler to the benchmark's total.
// `depth` counts the handlers running; only with `on` set.
class HandlerTimer {
public:
    HandlerTimer(bool on, int& depth) : m_on(on), m_depth(depth)
    {
        if (m_on && m_depth++ == 0)
            m_timer.start();
    }
    ~HandlerTimer()
    {
        if (m_on && --m_depth == 0)
            AddElapsed("pqtStatisticsHandlerNs", m_timer);
    }
    HandlerTimer(const HandlerTimer&) = delete;
    HandlerTimer& operator=(const HandlerTimer&) = delete;

    // Adds the time since `timer` started to the application's property.
    static void AddElapsed(const char* name, const QElapsedTimer& timer)
    {
        qApp->setProperty(name, qApp->property(name).toLongLong() + timer.nsecsElapsed());
    }

private:
    bool m_on;
    int& m_depth;
    QElapsedTimer m_timer;
};

inline constexpr qsizetype kBusyPasteCharacters = 1000000;

// The wait pointer while a long list is worked through.
class BusyCursor {
public:
    explicit BusyCursor(bool on) : m_on(on)
    {
        if (m_on)
            QApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~BusyCursor()
    {
        if (m_on)
            QApplication::restoreOverrideCursor();
    }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

private:
    bool m_on;
};

// Hands the list's key presses to Memo1KeyDown before the widget sees them.
class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QObject* parent, std::function<void(int&, Qt::KeyboardModifiers)> handler)
        : QObject(parent), m_handler(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            int key = static_cast<QKeyEvent*>(event)->key();
            m_handler(key, static_cast<QKeyEvent*>(event)->modifiers());
            if (key == 0)
                return true;
            // A long column takes a moment to be worked through: the wait
            // pointer shows while it is.
            if (!m_pasting && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)
                && platform::ClipboardText().size() > kBusyPasteCharacters) {
                BusyCursor busy(true);
                m_pasting = true;
                QCoreApplication::sendEvent(watched, event);
                m_pasting = false;
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int&, Qt::KeyboardModifiers)> m_handler;
    bool m_pasting = false;
};

// Sets a flag for as long as it lives.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : m_flag(flag) { m_flag = true; }
    ~FlagScope() { m_flag = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& m_flag;
};
