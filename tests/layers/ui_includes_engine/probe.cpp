// A window that reaches past app into the engine.
#include "engine/worker_hosts.h"
