// A window that deciphers a secured attachment itself.
#include "secure/enciphered_file.h"
