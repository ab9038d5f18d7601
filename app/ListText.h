// The data list's text as the computing code reads it: UTF-8, except that a
// lone surrogate (which UTF-8 cannot carry, and which a paste can bring) is
// kept as the three bytes of its code unit. A line the validation rewrites
// then comes back with every character the user gave it.
#pragma once

#include "stats/ListSync.h"

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

class QTextDocument;

std::string ListBytes(QStringView text);
QString ListText(std::string_view bytes);

// Blocks [first, last) of the text box's document as the list's lines.
stats::ListBlocks ReadBlocks(QTextDocument* document, int first, int last);

// Replaces the text between two positions, which reads `before`, by
// `after`, touching only the span between their common start and end, so
// the caret and the rest of a long list stay where they are.
void RewriteSpan(QTextDocument* document, int from, int to, const QString& before, const QString& after);
