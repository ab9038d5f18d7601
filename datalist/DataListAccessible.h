// What screen readers read of the data list: the whole text, the caret,
// the selection, the text around an offset, and edits through the
// interface. Installed once as a factory for every DataListEdit.
#pragma once

void InstallDataListAccessible();
