/*
 * Wraps Qt's message boxes, clipboard and desktop services in free functions. The boxes share one
 * helper that waits until the user closes the box, so several in a row appear one after another. A
 * computation's faults are handled in two ways: math errors are shown and control returns, while
 * the fault is thrown past the caller.
 */
#include "app/Platform.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QUrl>

namespace platform {
namespace {

void ShowBox(QMessageBox::Icon icon, const QString& caption, const QString& text)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

}  // namespace

void NameApplication()
{
    QCoreApplication::setApplicationName(kProductName);
    QGuiApplication::setApplicationDisplayName(QString());
    QGuiApplication::setDesktopFileName(QStringLiteral(PQT_APP_ID));
}

void ShowMessage(const QString& text, const QString& caption)
{
    ShowBox(QMessageBox::NoIcon, caption, text);
}

QString WithFullStop(const QString& message)
{
    // The empty text is tested first because back() needs a character. The comparison goes by code
    // order: "Failed" gains a stop, "Failed." and "Failed!" stay, as "!" sorts before ".".
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void ShowErrorBox(const QString& message)
{
    ShowBox(QMessageBox::Critical, kApplicationTitle, WithFullStop(message));
}

void ShowMathErrorBox(const QString& message)
{
    const QString file = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    ShowBox(QMessageBox::Critical, file, message);
}

void ShowMathErrors(const numeric::ComputationFaults& faults)
{
    for (const std::string& message : faults.mathErrors)
        ShowMathErrorBox(QString::fromStdString(message));
}

void EndOnFault(const numeric::ComputationFaults& faults)
{
    if (faults.Failed())
        throw numeric::FloatingPointError(faults.fault);
}

void Beep()
{
    QApplication::beep();
}

QString ClipboardText()
{
    return QApplication::clipboard()->text();
}

void SetClipboardText(const QString& text)
{
    QApplication::clipboard()->setText(text);
}

void SetClipboardTextAndHtml(const QString& text, const QString& html)
{
    auto* data = new QMimeData;
    data->setText(text);
    data->setHtml(html);
    // The clipboard takes ownership of the data object, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

void OpenUrl(const QString& address)
{
    QDesktopServices::openUrl(QUrl(address));
}

}  // namespace platform
