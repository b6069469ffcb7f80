/*
 * The process entry point; its exit code is what RunDesktopApp returns.
 */
#include "frame/DesktopApp.h"

int main(int argc, char** argv) { return RunDesktopApp(argc, argv); }
