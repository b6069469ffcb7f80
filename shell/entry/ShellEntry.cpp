#include "frame/MapGeneratorMain.h"

int main(int argc, char** argv) { return RunDesktopApp(argc, argv); }
