// Files dropped on the data list give their values, as a paste of them
// would (stats/DroppedFile.h), never the files' addresses. Other drops
// (text dragged from elsewhere) are the list widget's own.
#pragma once

class DataListEdit;

// Takes over the drops of files on the list's viewport.
void AcceptFileDrops(DataListEdit* list);
