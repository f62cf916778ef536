// plumeroc: the desktop program.
#include "ui/program.h"

int main(int argc, char** argv) { return plumeroc::ui::runPlumeroc(argc, argv); }
