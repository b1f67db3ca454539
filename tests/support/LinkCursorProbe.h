#pragma once
// Which way a read of LinkFile::forEachRow went: whether the cursor's row is
// held in memory (a table read whole, or through a temporary file) or read
// from the file's own row as it is asked for. Only tests ask.

#include "linkfile/LinkCursor.h"

struct LinkCursorProbe {
    static bool held(const LinkCursor& cursor) { return cursor.held(); }
};
