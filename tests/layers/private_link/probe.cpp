// A user of the configuration that takes text's headers for granted.
#include "config/settings.h"
#include "text/cp1252.h"
