// A window that reaches past app into the engine.
#include "engine/transfer_questions.h"
