// Never built: the web console may not reach the windows.
#include "ui/main_window.h"
