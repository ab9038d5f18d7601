// Drives the real window headless, as a user would: controls are found by
// their object names, typed into key by key, clicked and pasted into.
// Every modal message box is answered and recorded, so a test can check
// what the user would have seen without blocking.
#pragma once

#include "app/Main.h"

#include <QMessageBox>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTest>
#include <memory>
#include <source_location>

class DataListEdit;

namespace harness {

struct BoxRecord {
    QString caption;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Constructor, then FormCreate with the given arguments, then shown.
std::unique_ptr<TDuzurIzevoForm> OpenWindow(const QStringList& arguments = {});

// The message boxes shown since the last call (answered with their default
// or OK button as soon as they appeared).
QList<BoxRecord> TakeBoxes();

// The control named `name` below `root`. When there is none of that kind
// the running test fails at the caller's line (and null comes back).
template <typename T>
T* Find(QWidget* root, const QString& name, std::source_location at = std::source_location::current())
{
    T* found = root->findChild<T*>(name);
    if (!found)
        QTest::qFail(qPrintable(QStringLiteral("no control %1 of the expected kind").arg(name)), at.file_name(),
                     static_cast<int>(at.line()));
    return found;
}

// The statistics tab's data list.
DataListEdit* Memo(QWidget* window, std::source_location at = std::source_location::current());
// The text of the line edit named `name`.
QString Field(QWidget* window, const QString& name, std::source_location at = std::source_location::current());

// The statistics tab's output fields in the order of the statistics report.
inline const QStringList kStatisticsFields
    = {"editSum",           "editNumberOfItems", "editNumberOfValues", "editMean",           "editStandardDeviation",
       "editStandardError", "edit1stQuartile",   "editMedian",         "edit3rdQuartile",    "editMinimum",
       "editMaximum",       "editMode",          "editSkewness",       "editSkewnessStdErr", "editKurtosis",
       "editKurtosisStdErr"};

// What the data list tells the user when a change leaves values it marks as
// invalid (the box's text).
inline const QString kInvalidValuesMessage = QStringLiteral(
    "One or more invalid values were detected among the data. These values have been marked and are being "
    "ignored during computation.");

// A control's designed place: its parent's name, its geometry in the parent
// (logical pixels) and the text it shows when the window opens (see TextOf).
struct Place {
    QString name;
    QString parent;
    QRect geometry;
    QString text;
};

// Every control whose place a test checks, listed once (DesignedPlaces.cpp).
const QList<Place>& DesignedPlaces();

// Checks the control `name` against its row in DesignedPlaces(): parent,
// geometry and text. A mismatch, or a name without a row, fails the running
// test at the caller's line; false then.
bool CheckPlace(QWidget* window, const QString& name, std::source_location at = std::source_location::current());

// Makes the control reachable as a user would: its tab pages in front,
// the window active, the control focused.
void Reveal(QWidget* control);

// Key by key, each a separate change of the control's text.
void Type(QWidget* control, const QString& text);
// Puts the text on the clipboard and presses Ctrl+V in the control.
void Paste(QWidget* control, const QString& text);
// The same with HTML offered beside the plain text, as spreadsheets copy.
void PasteWithHtml(QWidget* control, const QString& plain, const QString& html);
// A left click in the middle of the control (or at a point of it).
void Click(QWidget* control);
void ClickAt(QWidget* control, QPoint point);
// Selects all of a line edit's or text box's text and deletes it.
void Clear(QWidget* control);

// The control Tab moves to from `control`.
QWidget* NextTabStop(QWidget* control);

// A dark palette as desktops set it (for the theme tests and pictures).
QPalette DarkPalette();

// The control's text: line edits, text boxes, labels, buttons, combo boxes,
// a group box's title, a picture's resource.
QString TextOf(QWidget* control);

}  // namespace harness
