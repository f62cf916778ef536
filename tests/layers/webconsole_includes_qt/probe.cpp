// Never built: no Qt below the windows.
#include <QString>
