// The data list's text as the computing code reads it: UTF-8, except that a
// lone surrogate (which UTF-8 cannot carry, and which a paste can bring) is
// kept as the three bytes of its code unit. A line the validation rewrites
// then comes back with every character the user gave it.
#pragma once

#include <QString>
#include <QStringView>
#include <string>
#include <string_view>

std::string ListBytes(QStringView text);
QString ListText(std::string_view bytes);
