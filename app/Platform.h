// The small platform layer: what the window expects of its forms library,
// done with Qt. Message boxes, error boxes, the beep, the clipboard, opening
// web addresses, and the guard that turns an exception escaping an event
// handler into the error box while the event loop goes on.
#pragma once

#include "numeric/FloatingPoint.h"

#include <QString>
#include <exception>

class QWidget;

namespace platform {

// The error box's caption (kept as it always was); the product's name is
// kProductName.
inline const QString kApplicationTitle = QStringLiteral("Pelmora Quick Significance Test");
inline const QString kProductName = QStringLiteral("Pelmora Quick Tools");

// Names the application as the desktop reads it: the accessibility bus and
// the class part of WM_CLASS read the application name, the desktop entry is
// found by the desktop file name (the program's id). No display name is
// set: the X and Wayland title would append it to every caption.
void NameApplication();

// Thrown to leave a handler silently.
class AbortError : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Modal box with one OK button and no icon (the program's own "Error" boxes).
void ShowMessage(const QString& text, const QString& caption = QStringLiteral("Error"));

// The box for an escaped error: error icon, OK, caption the application
// title; a full stop is appended when the last character sorts after ".".
void ShowErrorBox(const QString& message);
QString WithFullStop(const QString& message);

// The math-library error box ("sqrt: DOMAIN error"): error icon, caption
// the program's file name.
void ShowMathErrorBox(const QString& message);

void Beep();

QString ClipboardText();
void SetClipboardText(const QString& text);
// The plain text and, beside it, the same as HTML (text/html) for
// programs that paste rich text, such as spreadsheets.
void SetClipboardTextAndHtml(const QString& text, const QString& html);

// Asks the desktop to open the address; the outcome is not looked at.
void OpenUrl(const QString& address);

// What a computation reported besides its results, shown in the order the
// user expects: first its math-library error boxes (before the results are
// written), then, once the caller has written what was computed, its
// fault, which ends the handler with the error box.
void ShowMathErrors(const numeric::ComputationFaults& faults);
void EndOnFault(const numeric::ComputationFaults& faults);

// Runs a handler body; an escaping exception shows the error box instead.
template <typename Body>
void Guarded(Body&& body)
{
    try {
        body();
    } catch (const AbortError&) {
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorBox(QString());
    }
}

}  // namespace platform
