// A window that reads an mbox file itself.
#include "importers/mbox_reader.h"
