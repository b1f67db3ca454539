// app may use linkfile, but only through its open headers: the layering
// check must refuse this one.
#include "linkfile/LinkFileBackend.h"
