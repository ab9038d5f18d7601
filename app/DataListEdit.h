// The window description names this header for the data list's widget,
// which lives in its own library now.
#pragma once

#include "datalist/DataListEdit.h"
